// Saves pictures of every page of the public display, fed by the main window on the demo
// profile against the simulated central unit:
//   display_snapshots OUTPUT_FOLDER
// display-<page>-<width>x<height>.png for the speaker queue, the vote table, the bar graph, the
// vote time, the summary, the hall's seating view and the welcome page, at 1920 × 1080 and
// 1280 × 720; and the display configuration's tabs with the display previewing beside them.
#include "app/demo_profile.h"
#include "app/display_adapter.h"
#include "app/list_table_model.h"
#include "app/main_form.h"
#include "app/prompt_message_sink.h"
#include "common/languages.h"
#include "common/string_table.h"
#include "cusim/embedded_central_unit.h"
#include "link/conference_hooks.h"
#include "rules/display/seat_look.h"
#include "rules/display/seat_views.h"
#include "settings/settings_store.h"
#include "storage/seat_info.h"
#include "wait_until.h"
#include "windows/config/user_prompts.h"
#include "windows/display/configure_main_display_form.h"
#include "windows/display/display_form.h"
#include "windows/display/seating_paint_box.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

namespace {

// Prompts that never wait for anyone: each message is printed to stderr and answered with
// kResultNo, and each text question gets no answer, so the run needs no one at the keyboard.
class QuietPrompts : public murmex::UserPrompts {
 public:
  int ShowMessage(const QString& text, int, int, int) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return kResultNo;
  }
  std::optional<QString> AskText(const QString&, const QString&, const QString&, QChar) override {
    return std::nullopt;
  }
};

// Grabs the widget as it is now painted, writes the image to path and prints whether that worked.
// main folds the result into ok, so one failed picture gives exit code 1 while the other pictures
// are still taken.
bool Save(QWidget& widget, const QString& path) {
  const bool saved = widget.grab().save(path);
  std::printf("%s %s\n", saved ? "saved" : "NOT saved", qPrintable(path));
  return saved;
}

// The vote list of the demo seats with a few results.
std::vector<murmex::showdelegateintable> VoteRows(const murmex::SeatInfoSnapshot& seats) {
  // Each seat gets results[(i * 7 + 1) % 4]. For i = 0, 1, 2, 3 that is 1, 0, 3, 2, and then the
  // pattern repeats, so every block of four seats shows all four texts. The last three texts lose
  // their final character through chopped(1).
  const QString results[4] = {murmex::Str(3360), murmex::Str(3461).chopped(1),
                              murmex::Str(3462).chopped(1), murmex::Str(3463).chopped(1)};
  std::vector<murmex::showdelegateintable> rows;
  int i = 0;
  for (const murmex::SeatInfo& seat : seats.seats) {
    // Each row holds the seat's delegate name and organisation, with an empty third field. The
    // seat's function is set as the vote-list function.
    murmex::showdelegateintable row = murmex::showdelegateintable::Make(
        seat.DelegateName.ToString().toStdString(), seat.Organisation.ToString().toStdString(), "");
    row.SetVoteListFunction(seat.Function.ToString().toStdString());
    row.SetVoteText(results[(i * 7 + 1) % 4].toStdString());
    rows.push_back(row);
    ++i;
  }
  return rows;
}

}  // namespace

// Exits with 2 on a wrong argument count, with 1 when setup fails or any wait, view or save fails,
// and with 0 otherwise.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: display_snapshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // mkpath also creates missing parent folders. Its result is not checked, so a folder that can't
  // be made shows up only as "NOT saved" lines.
  QDir().mkpath(out.path());
  // MURMEX_SNAPSHOT_LANGUAGE=en: an English-speaking council and hall.
  const bool english = qEnvironmentVariable("MURMEX_SNAPSHOT_LANGUAGE") == QLatin1String("en");
  // Any other value of the variable, or none, keeps kSourceLanguage for both the console and the
  // hall.
  const QString language = english ? QStringLiteral("en") : QString(murmex::kSourceLanguage);
  murmex::SetConsoleLanguage(language);
  murmex::SetHallLanguage(language);
  // Returns the English or the source-language wording of a sample text, following the same switch
  // as the language.
  const auto text = [english](const char* en, const char* ru) {
    return QString::fromUtf8(english ? en : ru);
  };
  // The profile and settings.ini live in this temporary folder, which is removed when dir goes out
  // of scope at the end of main.
  QTemporaryDir dir;
  QuietPrompts prompts;
  murmex::PromptMessageSink sink(prompts);
  const QString profile = dir.filePath(QStringLiteral("profile"));
  // A failed profile ends the run with 1 before the simulator is started.
  if (!murmex::CreateDemoProfile(profile, sink, language).ok)
    return 1;

  murmex::SimulatorConfig config;
  // Units 101 to 140 cover every unit that the speak and reply script lines below use.
  config.model.units = *murmex::ParseUnitList("101-140");
  config.wire.pacing = false;
  const auto simulator = murmex::StartEmbeddedCentralUnit(config);
  if (!simulator)
    return 1;
  auto settings = murmex::SettingsStore::OpenFile(dir.filePath(QStringLiteral("settings.ini")));
  // The form is pointed at the simulator by writing its slave path as ComPort. This and the other
  // settings are written before TMainForm is constructed with this store.
  settings->WriteStringSetting(QStringLiteral("ComPort"), simulator->SlavePath());
  settings->WriteIntSetting(QStringLiteral("ReplyFunction"), 0);
  settings->WriteBoolSetting(QStringLiteral("ShowReplyList"), true);

  bool ok = true;
  murmex::MainFormEnvironment environment;
  environment.settings = settings.get();
  environment.prompts = &prompts;
  // The application data base is always the temporary profile.
  environment.applicationDataBase = [profile] { return profile; };
  murmex::TMainForm form(std::move(environment));
  murmex::DisplayAdapter& display = form.Display();
  murmex::DisplayState& state = display.State();
  murmex::TDisplayForm& window = display.Form();
  window.show();

  // A running conference: delegates ask for the floor; the first ones get the channels.
  display.SetMatterText(
      text("3. The city budget for 2027", "3. О бюджете городского округа на 2027 год"));
  form.SetConferenceState(1);
  display.ShowSpeakerListPage();
  // Ten speak requests and two reply requests go to the simulator. The wait then needs the speaker
  // list to hold 7 entries, the reply list 2 and the third free button to be enabled; a timeout
  // clears ok but the pictures are still taken.
  for (int unit : {103, 117, 125, 111, 129, 104, 136, 120, 132, 109})
    simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
  for (int unit : {122, 114})
    simulator->PostScriptLine(QStringLiteral("reply %1").arg(unit));
  ok &= murmex::testing::WaitUntil([&form] {
    return form.ListModel(murmex::ListKind::Speaker)->Count() == 7 &&
           form.ListModel(murmex::ListKind::Reply)->Count() == 2 && form.FreeButton(3)->isEnabled();
  });

  // A vote in progress on the same matter.
  std::vector<murmex::showdelegateintable> voteRows;
  {
    // The reader exists only inside this block, long enough to build the rows.
    const murmex::SeatInformation::Reader seats = form.Seats().Read();
    voteRows = VoteRows(*seats);
  }
  // The vote list mirror gets the rows, and the display state's vote-list count is set to the same
  // number, so the table page has rows to page through.
  form.Hooks().Votes().VoteListMirror().FillBoth(voteRows);
  state.SetListCount(murmex::DisplayList::Vote, static_cast<int>(voteRows.size()));
  state.SetVoteDescriptions(text("Adopt at first reading", "Принять в первом чтении"),
                            text("Reject", "Отклонить"));
  // 21 + 9 + 6 = 36 weighted votes, plus 4 absent, make the total of 40.
  murmex::VoteFigures figures;
  figures.yesWeight = 21;
  figures.noWeight = 9;
  figures.abstainWeight = 6;
  figures.totalWeight = 40;
  figures.absent = 4;
  state.SetVoteFigures(figures);
  state.SetVoteTime(95);

  // The demo hall on the graphic page: the same results by seat, one bad reading blinking.
  for (const murmex::SeatingViewEntry& view : form.Views().views) {
    // Stores the view whose name equals Str(20700); if several match, the last one wins, and if
    // none matches nothing is stored.
    if (view.ViewName == murmex::Str(20700))
      display.StoreSelectedViewID(view.ViewID);
  }
  std::vector<quint32> seatNumbers;
  for (const murmex::SeatInfo& seat : form.Seats().Read()->seats)
    seatNumbers.push_back(static_cast<quint32>(seat.SeatNumber));
  // A failed OpenSeatingView clears ok, but the votes are still applied below.
  ok &= display.OpenSeatingView(seatNumbers);
  const int codes[4] = {murmex::kVrsVoteNone, murmex::kVrsVoteYes, murmex::kVrsVoteNo,
                        murmex::kVrsVoteAbstain};
  for (int i = 0; i < static_cast<int>(seatNumbers.size()); ++i) {
    // Uses the same (i * 7 + 1) % 4 as VoteRows over the same seat order, so seat i gets the same
    // result index as row i of the vote table. Index 0 maps to kVrsVoteNone.
    const int result = (i * 7 + 1) % 4;
    // The third argument is true only for i == 11, the twelfth seat; the fourth is true wherever
    // the result index is 0.
    display.SeatingView().ApplyVote(i, codes[result], i == 11, result == 0);
  }

  // A picture's file-name part and the action that brings its page onto the display. The actions
  // capture main's locals by reference, so they run only inside main.
  struct Shot {
    const char* name;
    std::function<void()> show;
  };
  // The five vote pages are chosen by index 0 to 4, in the order of their file names.
  const Shot shots[] = {
      {"speakers", [&] { state.ShowPage(murmex::DisplayPage::SpeakerQueue); }},
      {"vote-table", [&] { state.SelectVoteResultPage(0); }},
      {"vote-histogram", [&] { state.SelectVoteResultPage(1); }},
      {"vote-time", [&] { state.SelectVoteResultPage(2); }},
      {"vote-summary", [&] { state.SelectVoteResultPage(3); }},
      {"vote-seating", [&] { state.SelectVoteResultPage(4); }},
      {"welcome",
       [&] {
         // The greeting image and the welcome text are set before the page is shown.
         state.LoadGreetingsImage(true);
         state.SetWelcomeText(text("Seat 12: Anne Smith", "Место 12: Смирнова Анна Викторовна"));
         state.ShowPage(murmex::DisplayPage::Welcome);
       }},
  };
  // The hall's sizes, and the window as it first opens.
  for (const QSize size :
       {QSize(1920, 1080), QSize(1280, 720),
        QSize(murmex::TDisplayForm::kDesignWidth, murmex::TDisplayForm::kDesignHeight)}) {
    // Every page is taken at each size in turn; the size goes into the file name as
    // <width>x<height>.
    window.resize(size);
    for (const Shot& shot : shots) {
      shot.show();
      // Handles the pending resize and page change so the grab shows the new layout, not the
      // previous one.
      QApplication::processEvents();
      ok &= Save(window, out.filePath(QStringLiteral("display-%1-%2x%3.png")
                                          .arg(QLatin1String(shot.name))
                                          .arg(size.width())
                                          .arg(size.height())));
    }
  }

  // The configuration with its sample content on the display.
  murmex::TConfigureMainDisplayForm configure(window, display, *settings, prompts);
  // The configuration dialog is built on the same display window, adapter, settings and prompts.
  configure.show();
  window.resize(1280, 720);
  // One picture per tab, numbered from 1 in the file names.
  for (int tab = 0; tab < configure.Tabs()->count(); ++tab) {
    configure.Tabs()->setCurrentIndex(tab);
    QApplication::processEvents();
    ok &= Save(configure, out.filePath(QStringLiteral("display-config-tab-%1.png").arg(tab + 1)));
  }
  // Back on the first tab, the display window itself is saved as the configuration's preview.
  configure.Tabs()->setCurrentIndex(0);
  QApplication::processEvents();
  ok &= Save(window, out.filePath(QStringLiteral("display-config-preview.png")));
  // The dialog is closed with reject, not accepted.
  configure.reject();
  return ok ? 0 : 1;
}
