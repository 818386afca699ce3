#pragma once

#include "app/main_form.h"
#include "app/speaker_operations.h"
#include "cusim/embedded_central_unit.h"
#include "link/controller_hooks.h"
#include "link/list_mirror.h"
#include "settings/settings_store.h"
#include "wait_until.h"
#include "windows/config/user_prompts.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace murmex::testing {

// Records every message and answers from a queue (Yes, or OK for single-button boxes, when the
// queue is empty). An action may run when a given text is shown.
class RecordingPrompts : public UserPrompts {
 public:
  int ShowMessage(const QString& text, int /*icon*/, int /*defaultButton*/,
                  int buttonSet) override {
    messages << text;
    if (onMessage)
      onMessage(text);
    if (!answers.empty()) {
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    }
    return buttonSet == kButtonsYesNo ? kResultYes : kResultOk;
  }
  std::optional<QString> AskText(const QString&, const QString&, const QString&, QChar) override {
    return std::nullopt;
  }

  QStringList messages;
  std::deque<int> answers;
  std::function<void(const QString&)> onMessage;
};

class RecordingOperations : public SpeakerOperations {
 public:
  void TalkFromList(ListKind, int row, int platform) override {
    calls << QStringLiteral("talk %1 %2").arg(row).arg(platform);
  }
  // Recorded, not performed: no list event follows.
  bool MoveRange(ListKind, RangeOperation operation, const std::vector<int>& rows) override {
    calls << QStringLiteral("range %1 %2").arg(static_cast<int>(operation)).arg(rows.size());
    return false;
  }
  void InterruptChannel(int channel) override {
    calls << QStringLiteral("interrupt %1").arg(channel);
  }
  void EndPlatformSpeaker() override { calls << QStringLiteral("end platform"); }
  QStringList calls;
};

// Channel 1 is held by the chairman unit 101.
class ChairmanOnChannelOne : public ControllerHooks {
 public:
  void ChannelInfo(int channel, std::uint32_t& unit, int& kind) override {
    unit = channel == 0 ? 101 : 0;
    kind = channel == 0 ? 1 : 0;
  }
};

// The frames the simulator received from the console, as "TT DD DD" for address 0.
class FrameRecord {
 public:
  void Add(const std::string& line) {
    static const QRegularExpression frame(
        QStringLiteral("<-\\s+(\\d+)\\s+([0-9A-F]{2})\\s.*?((?: [0-9A-F]{2})*)$"));
    const QRegularExpressionMatch match = frame.match(QString::fromStdString(line));
    if (!match.hasMatch() || match.captured(1) != QLatin1String("0"))
      return;
    const std::lock_guard lock(mutex_);
    frames_ << match.captured(2) + match.captured(3);
  }
  QStringList Frames() const {
    const std::lock_guard lock(mutex_);
    return frames_;
  }

 private:
  mutable std::mutex mutex_;
  QStringList frames_;
};

// A main window on a fresh settings file, talking to an in-process simulated central unit.
class MainFormTest : public ::testing::Test {
 protected:
  void StartSimulator(bool silent = false) {
    SimulatorConfig config;
    config.model.units = *ParseUnitList("101-140");
    config.wire.pacing = false;
    config.wire.faults.silent = silent;
    config.trace = [this](const std::string& line) { record.Add(line); };
    simulator = StartEmbeddedCentralUnit(config);
    ASSERT_NE(simulator, nullptr);
    settings->WriteStringSetting(QStringLiteral("ComPort"), simulator->SlavePath());
  }
  void CreateForm(ControllerHooks* hooks = nullptr) {
    MainFormEnvironment environment;
    environment.settings = settings.get();
    environment.prompts = &prompts;
    environment.applicationDataBase = [this] { return dataBase; };
    environment.speakerOperations = recordOperations ? &operations : nullptr;
    environment.controllerHooks = hooks;
    form = std::make_unique<TMainForm>(std::move(environment));
  }
  void TearDown() override {
    form.reset();
    simulator.reset();
  }
  // Fills a list's hidden buffer with rows named by the texts, as the controller does, and
  // delivers its event.
  void FillList(ListKind list, const QStringList& names) {
    std::vector<showdelegateintable> rows;
    for (const QString& name : names)
      rows.push_back(showdelegateintable::Make(name.toStdString(), "Орг", "Член"));
    form->Mirror(list).Fill(rows);
    const int n = static_cast<int>(rows.size());
    if (list == ListKind::Speaker)
      form->SpeakerListAdded(n);
    else
      form->ReplyListAdded(n);
  }
  void FillSpeakerList(int n) {
    QStringList names;
    for (int i = 0; i < n; ++i)
      names << QStringLiteral("Делегат %1").arg(i + 1);
    FillList(ListKind::Speaker, names);
  }

  QTemporaryDir dir;
  std::unique_ptr<SettingsStore> settings =
      SettingsStore::OpenFile(dir.filePath(QStringLiteral("settings.ini")));
  QString dataBase = dir.path();  // the per-user data folder the form uses
  RecordingPrompts prompts;
  RecordingOperations operations;
  bool recordOperations = true;  // false: the buttons reach the controller's speaker work
  FrameRecord record;
  ChairmanOnChannelOne chairmanHooks;  // outlives the form's controller thread
  std::unique_ptr<EmbeddedCentralUnit> simulator;
  std::unique_ptr<TMainForm> form;
};

}  // namespace murmex::testing
