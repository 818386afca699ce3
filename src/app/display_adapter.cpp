/*
 * Keeps the public display's state, its window and its browser display in step with the main
 * window, and decides when and on which screen the window shows. The constructor builds the state
 * first, then the window and the web adapter, which both read that state. It then wires the main
 * window's display commands to them and restores the saved screen by name. Every event that can
 * change whether the window shows updates visibility_ or the state, then calls ApplyVisibility, so
 * showing and hiding is always decided from all the fields together.
 */
#include "app/display_adapter.h"

#include "app/app_logging.h"
#include "app/main_form.h"
#include "app/web_display_adapter.h"
#include "common/string_table.h"
#include "link/conference_hooks.h"
#include "rules/display/seat_views.h"
#include "settings/settings_store.h"
#include "web/web_display_server.h"
#include "windows/config/user_prompts.h"
#include "windows/display/configure_main_display_form.h"
#include "windows/display/display_form.h"
#include "windows/display/seating_paint_box.h"
#include "windows/seating_view_editor/run_seating_view_editor.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace murmex {

namespace {

// Holds the chosen screen's name; an empty value means the display runs as a window.
const QString kScreenSetting = QStringLiteral("DisplayScreen");

}  // namespace

DisplayAdapter::DisplayAdapter(TMainForm& mainForm, SettingsStore& settings, UserPrompts& prompts)
    : mainForm_(mainForm),
      settings_(settings),
      prompts_(prompts),
      state_(std::make_unique<DisplayState>()) {
  ConferenceHooks& hooks = mainForm_.Hooks();
  state_->SetRowSource(DisplayList::Speaker, &hooks.Queues().SpeakerMirror());
  state_->SetRowSource(DisplayList::Reply, &hooks.Queues().ReplyMirror());
  state_->SetRowSource(DisplayList::Vote, &hooks.Votes().VoteListMirror());
  // The reply function starts on only when the controller reports 0.
  state_->SetReplyFunction(mainForm_.Link().controller().GetReplyFunction() == 0);
  state_->SetShowReplyList(mainForm_.Program().ShowReplyList);
  // The window takes the state by reference, so the state must already exist here.
  form_ = std::make_unique<TDisplayForm>(*state_, settings_);
  form_->SetConsoleWindow(&mainForm_);
  connect(form_.get(), &TDisplayForm::GreetingUnreadable, this, [this](const QString& path) {
    prompts_.ShowMessage(Str(22302).arg(QDir::toNativeSeparators(path)), UserPrompts::kIconWarning,
                         0, UserPrompts::kButtonsOk);
  });
  // Created after the window because it is handed both the state and the window.
  web_ = std::make_unique<WebDisplayAdapter>(*state_, *form_, settings_, prompts_);
  connect(form_.get(), &TDisplayForm::ClosedByUser, this, [this] {
    if (menuItem_ != nullptr)
      menuItem_->setChecked(false);
  });

  // A screen that goes away leaves the display as a window on a screen that is still there.
  connect(qGuiApp, &QGuiApplication::screenRemoved, this,
          [this](QScreen* screen) { form_->ScreenRemoved(screen); });
  // With an empty setting nothing matches, and the window keeps its default placement. A saved
  // name that no current screen carries is ignored in the same way.
  const QString screenName = settings_.ReadStringSetting(kScreenSetting, QString());
  for (QScreen* screen : QGuiApplication::screens()) {
    if (!screenName.isEmpty() && screen->name() == screenName)
      form_->PlaceOnScreen(screen);
  }

  MainCommands& commands = mainForm_.Commands();
  // The checkable action becomes the display item. Each non-checkable action (a toolbar button,
  // say) toggles that item, so every path reaches MenuToggled; without a checkable action those
  // buttons do nothing.
  for (QAction* action : commands.Actions(MainCommand::MainDisplay)) {
    if (action->isCheckable()) {
      menuItem_ = action;
      connect(action, &QAction::toggled, this, &DisplayAdapter::MenuToggled);
    } else {
      connect(action, &QAction::triggered, this, [this] {
        if (menuItem_ != nullptr)
          menuItem_->toggle();
      });
    }
  }
  commands.SetAvailable(MainCommand::MainDisplay, true);
  for (QAction* action : commands.Actions(MainCommand::DisplayConfiguration))
    connect(action, &QAction::triggered, this, &DisplayAdapter::ConfigureMainDisplay);
  commands.SetAvailable(MainCommand::DisplayConfiguration, true);
  for (QAction* action : commands.Actions(MainCommand::SeatingViewEditor))
    connect(action, &QAction::triggered, this,
            [this] { EditSeatingViews(&mainForm_, SelectedViewID()); });
  // Decided once, from whether the seating views' data is open at construction.
  commands.SetAvailable(MainCommand::SeatingViewEditor, mainForm_.Views().dm.IsOpen());

  // The screen choice sits under the display item of the View menu.
  if (menuItem_ != nullptr) {
    // Uses the first menu that holds the display item; other owners such as toolbars are skipped.
    for (QObject* owner : menuItem_->associatedObjects()) {
      auto* menu = qobject_cast<QMenu*>(owner);
      if (menu == nullptr)
        continue;
      screenMenu_ = new QMenu(Str(20400), menu);
      screenMenu_->setObjectName(QStringLiteral("DisplayScreenMenu"));
      const QList<QAction*> items = menu->actions();
      const qsizetype at = items.indexOf(menuItem_);
      // When the display item is last in the menu, next is null and insertMenu appends the submenu
      // at the end.
      QAction* next = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
      menu->insertMenu(next, screenMenu_);
      // Refilled on every opening, so screens attached later are listed; the first fill here keeps
      // the submenu from starting empty.
      connect(screenMenu_, &QMenu::aboutToShow, this, &DisplayAdapter::FillScreenMenu);
      FillScreenMenu();
      break;
    }
  }

  // Starts from the item's saved checked state, so a display left open reappears at start-up.
  visibility_.menuChecked = menuItem_ != nullptr && menuItem_->isChecked();
  visibility_.onlyDuringVote = mainForm_.Program().OnlyShowMainDisplayDuringVote;
  ApplyVisibility();
}

DisplayAdapter::~DisplayAdapter() {
  // The readers go before the state they read.
  web_.reset();
  form_.reset();
}

// Any list kind other than Speaker is counted as the reply list.
void DisplayAdapter::ListChanged(ListKind list, int count) {
  state_->SetListCount(list == ListKind::Speaker ? DisplayList::Speaker : DisplayList::Reply,
                       count);
}

void DisplayAdapter::SetCurrentSpeakers(const QString& text) {
  state_->SetCurrentSpeakers(text);
}

void DisplayAdapter::SetChannel(int channel, const QString& speaker, const QString& time) {
  state_->SetChannel(channel, speaker, time);
}

void DisplayAdapter::SetReplyFunction(bool on) {
  state_->SetReplyFunction(on);
}

// The reply list's visibility can change whether the window shows, so visibility is re-applied.
void DisplayAdapter::SetShowReplyList(bool show) {
  state_->SetShowReplyList(show);
  ApplyVisibility();
}

void DisplayAdapter::HallLanguageChanged() {
  form_->ShowHallLanguage();
  web_->Server().HallLanguageChanged();
}

void DisplayAdapter::SetOnlyShowDuringVote(bool on) {
  visibility_.onlyDuringVote = on;
  ApplyVisibility();
}

void DisplayAdapter::SetMatterText(const QString& text) {
  state_->SetMatter(text);
}

void DisplayAdapter::ShowSpeakerListPage() {
  state_->ShowPage(DisplayPage::SpeakerQueue);
}

// A welcome (farewell false) loads the welcome picture but keeps the current page. A farewell
// loads the goodbye picture and switches to the welcome page.
void DisplayAdapter::ShowWelcomePage(bool farewell) {
  state_->LoadGreetingsImage(!farewell);
  if (farewell)
    state_->ShowPage(DisplayPage::Welcome);
}

void DisplayAdapter::SetVoteOpen(bool open) {
  visibility_.voteOpen = open;
  ApplyVisibility();
}

void DisplayAdapter::MenuToggled(bool checked) {
  visibility_.menuChecked = checked;
  // Also stored in the program settings, so the display's open state outlasts this run.
  mainForm_.Program().DisplayFormShown = checked;
  ApplyVisibility();
}

void DisplayAdapter::ApplyVisibility() {
  // Hides only a window that is showing. Showing is requested every time visibility allows it.
  if (visibility_.Visible())
    form_->ShowDisplay();
  else if (form_->isVisible())
    form_->hide();
}

void DisplayAdapter::ChooseScreen(QScreen* screen) {
  // A null screen stores an empty name, which the constructor skips on the next start.
  settings_.WriteStringSetting(kScreenSetting, screen != nullptr ? screen->name() : QString());
  form_->PlaceOnScreen(screen);
}

void DisplayAdapter::FillScreenMenu() {
  // clear() drops the old items. The previous action groups are children of the menu, so they are
  // deleted explicitly; otherwise one group would pile up per opening.
  screenMenu_->clear();
  qDeleteAll(screenMenu_->findChildren<QActionGroup*>());
  auto* group = new QActionGroup(screenMenu_);
  const auto add = [this, group](const QString& text, QScreen* screen) {
    QAction* item = screenMenu_->addAction(text);
    item->setCheckable(true);
    // The window entry (null screen) is checked when the form has no chosen screen.
    item->setChecked(form_->ChosenScreen() == screen);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, screen] { ChooseScreen(screen); });
  };
  add(Str(20401), nullptr);
  for (QScreen* screen : QGuiApplication::screens()) {
    const QSize size = screen->size();
    // The name, width and height fill the text's first, second and third places in that order.
    add(Str(20402).arg(screen->name()).arg(size.width()).arg(size.height()), screen);
  }
}

void DisplayAdapter::ConfigureMainDisplay() {
  // Lives on the stack: exec() blocks until the dialog closes, and the dialog is freed on return.
  // The observer sees the dialog before exec.
  TConfigureMainDisplayForm dialog(*form_, *this, settings_, prompts_, &mainForm_);
  if (configurationObserver_)
    configurationObserver_(dialog);
  dialog.exec();
}

bool DisplayAdapter::OpenSeatingView(const std::vector<quint32>& seatNumbersByPosition) {
  SeatViews& views = mainForm_.Views();
  // Returns false before touching the seating box when the views' data is closed.
  if (!views.dm.IsOpen())
    return false;
  const bool shown = form_->SeatingBox().Open(views.dm, SelectedViewID(), seatNumbersByPosition);
  // A background that cannot be drawn is named once per file and run; the view shows without it.
  const VrsSeatingPage& page = form_->SeatingBox().Page();
  // Warns only about a view that was shown. Paths are remembered for the adapter's lifetime, so
  // each file is reported at most once.
  if (shown && !page.BackgroundError().isEmpty() &&
      !toldBackgrounds_.contains(page.BackgroundPath())) {
    toldBackgrounds_.insert(page.BackgroundPath());
    qCWarning(lcAppShell) << "seating view background not drawn:" << page.BackgroundPath()
                          << page.BackgroundError();
    prompts_.ShowMessage(
        Str(23237).arg(QFileInfo(page.BackgroundPath()).fileName(), page.BackgroundError()),
        UserPrompts::kIconWarning, 0, UserPrompts::kButtonsOk);
  }
  return shown;
}

void DisplayAdapter::CloseSeatingView() {
  form_->SeatingBox().Close();
}

SeatingPaintBox& DisplayAdapter::SeatingView() {
  return form_->SeatingBox();
}

std::vector<std::pair<int, QString>> DisplayAdapter::SeatingViews() {
  std::vector<std::pair<int, QString>> list;
  // Pairs of view id and name, in the order the views are held.
  for (const SeatingViewEntry& view : mainForm_.Views().views)
    list.emplace_back(view.ViewID, view.ViewName);
  return list;
}

int DisplayAdapter::SelectedViewID() const {
  return mainForm_.Program().SelectedViewID;
}

void DisplayAdapter::StoreSelectedViewID(int id) {
  // Stored both in memory and in the settings, so the choice lasts into the next start.
  mainForm_.Program().SelectedViewID = id;
  settings_.WriteIntSetting(QStringLiteral("SelectedViewID"), id);
}

void DisplayAdapter::EditSeatingViews(QWidget* owner, int id) {
  RunSeatingViewEditor(owner, mainForm_.Views(), settings_, &mainForm_.DataModule(), id);
}

void DisplayAdapter::SetConfiguring(bool configuring) {
  // The configuration window can make the display show or hide while it is open, so visibility is
  // re-applied.
  visibility_.configuring = configuring;
  ApplyVisibility();
}

}  // namespace murmex
