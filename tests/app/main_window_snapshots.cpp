// Saves pictures of the main window against the simulated central unit:
//   main_window_snapshots OUTPUT_FOLDER
// main-window-idle.png: just started on the demo profile; main-window-speakers.png: speakers on
// the channels and waiting in the speaker and reply lists.
#include "app/demo_profile.h"
#include "app/list_rows.h"
#include "app/main_form.h"
#include "app/prompt_message_sink.h"
#include "cusim/embedded_central_unit.h"
#include "data/seat_info.h"
#include "settings/config/user_prompts.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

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

// The rows of the seats with these units, as the list mirror holds them.
std::vector<murmex::ListRow> RowsOfUnits(murmex::TMainForm& form,
                                         std::initializer_list<int> units) {
  std::vector<murmex::ListRow> rows;
  const murmex::SeatInformation::Reader seats = form.Seats().Read();
  for (int unit : units) {
    if (const auto seat = murmex::SeatInformation::FindSeatByUnit(*seats, unit)) {
      const murmex::SeatInfo& s = seats->seats[static_cast<std::size_t>(*seat)];
      rows.push_back({s.DelegateName.ToString(), s.Organisation.ToString(), s.Function.ToString()});
    }
  }
  return rows;
}

bool Save(QWidget& widget, const QString& path) {
  const bool saved = widget.grab().save(path);
  std::printf("%s %s\n", saved ? "saved" : "NOT saved", qPrintable(path));
  return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: main_window_snapshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  QTemporaryDir dir;
  QuietPrompts prompts;
  murmex::PromptMessageSink sink(prompts);
  const QString profile = dir.filePath(QStringLiteral("profile"));
  if (!murmex::CreateDemoProfile(profile, sink).ok)
    return 1;

  murmex::SimulatorConfig config;
  config.model.units = *murmex::ParseUnitList("101-140");
  const auto simulator = murmex::StartEmbeddedCentralUnit(config);
  if (!simulator)
    return 1;
  auto settings = murmex::SettingsStore::OpenFile(dir.filePath(QStringLiteral("settings.ini")));
  settings->WriteStringSetting(QStringLiteral("ComPort"), simulator->SlavePath());
  settings->WriteIntSetting(QStringLiteral("ReplyFunction"), 0);

  bool ok = true;
  {
    murmex::MainFormEnvironment environment;
    environment.settings = settings.get();
    environment.prompts = &prompts;
    environment.applicationDataBase = [profile] { return profile; };
    murmex::TMainForm form(std::move(environment));
    form.resize(murmex::TMainForm::kDesignWidth, murmex::TMainForm::kDesignHeight);
    form.show();
    QApplication::processEvents();
    ok &= Save(form, out.filePath(QStringLiteral("main-window-idle.png")));

    form.ChannelChanged(1, 103);
    form.ChannelChanged(2, 117);
    form.ChannelChanged(3, 125);
    form.ChannelChanged(4, 108);
    form.SpeakerTimeExpired(2);
    form.SpeakerRows().Hidden() = RowsOfUnits(form, {111, 129, 104, 136, 120, 132, 109});
    form.SpeakerListAdded(7);
    form.ReplyRows().Hidden() = RowsOfUnits(form, {122, 114});
    form.ReplyListAdded(2);
    QApplication::processEvents();
    ok &= Save(form, out.filePath(QStringLiteral("main-window-speakers.png")));
  }
  return ok ? 0 : 1;
}
