#pragma once

// What the picture tools share: a console on the demo profile, connected to the in-process
// simulated central unit, whose questions are answered without a screen.

#include "app/demo_profile.h"
#include "app/main_form.h"
#include "app/prompt_message_sink.h"
#include "app/qt_translations.h"
#include "common/languages.h"
#include "cusim/embedded_central_unit.h"
#include "settings/settings_store.h"
#include "windows/config/user_prompts.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace murmex::testing {

// Prints every message and answers a question with a fixed choice.
class QuietPrompts : public UserPrompts {
 public:
  explicit QuietPrompts(int yesNoAnswer = kResultNo, int otherAnswer = kResultNo)
      : yesNoAnswer_(yesNoAnswer), otherAnswer_(otherAnswer) {}
  int ShowMessage(const QString& text, int, int, int buttons) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return buttons == kButtonsYesNo ? yesNoAnswer_ : otherAnswer_;
  }
  std::optional<QString> AskText(const QString&, const QString&, const QString&, QChar) override {
    return std::nullopt;
  }

 private:
  int yesNoAnswer_;
  int otherAnswer_;
};

// Saves a picture of a widget once its pending paints are done, and says where it went.
inline bool SaveSnapshot(QWidget& widget, const QString& path) {
  QApplication::processEvents();
  const bool saved = widget.grab().save(path);
  std::printf("%s %s\n", saved ? "saved" : "NOT saved", qPrintable(path));
  return saved;
}

// The language of the pictures: MURMEX_SNAPSHOT_LANGUAGE when it names a language with a
// table, else the source language. The console and the hall speak it, Qt's dialogs too.
inline QString UseSnapshotLanguage() {
  QString language = qEnvironmentVariable("MURMEX_SNAPSHOT_LANGUAGE");
  if (!HasTable(language))
    language = QString(kSourceLanguage);
  SetConsoleLanguage(language);
  SetHallLanguage(language);
  QLocale::setDefault(LocaleForLanguage(language, QLocale::system()));
  InstallQtTranslations(*QCoreApplication::instance());
  return language;
}

// The output folder named on the command line, made when missing; nothing when the tool was
// called without exactly one argument. The pictures are in the snapshot language.
inline std::optional<QDir> SnapshotFolder(int argc, char* argv[], const char* tool) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", tool);
    return std::nullopt;
  }
  UseSnapshotLanguage();
  QDir out(QString::fromLocal8Bit(argv[1]));
  QDir().mkpath(out.path());
  return out;
}

// The demo profile in a temporary folder, the simulated central unit with units 101 to 140
// (unpaced) and a settings file whose port is the simulator's.
class SnapshotConsole {
 public:
  explicit SnapshotConsole(UserPrompts& prompts) : prompts_(prompts), sink_(prompts) {}

  bool Start() {
    profile_ = dir_.filePath(QStringLiteral("profile"));
    if (!CreateDemoProfile(profile_, sink_, ConsoleLanguage()).ok)
      return false;
    SimulatorConfig config;
    config.model.units = *ParseUnitList("101-140");
    config.wire.pacing = false;
    simulator_ = StartEmbeddedCentralUnit(config);
    if (!simulator_)
      return false;
    settings_ = SettingsStore::OpenFile(dir_.filePath(QStringLiteral("settings.ini")));
    settings_->WriteStringSetting(QStringLiteral("ComPort"), simulator_->SlavePath());
    return true;
  }

  SettingsStore& Settings() { return *settings_; }
  EmbeddedCentralUnit& Simulator() { return *simulator_; }

  MainFormEnvironment Environment() {
    MainFormEnvironment environment;
    environment.settings = settings_.get();
    environment.prompts = &prompts_;
    environment.applicationDataBase = [profile = profile_] { return profile; };
    return environment;
  }

 private:
  UserPrompts& prompts_;
  PromptMessageSink sink_;
  QTemporaryDir dir_;
  QString profile_;
  std::unique_ptr<EmbeddedCentralUnit> simulator_;
  std::unique_ptr<SettingsStore> settings_;
};

}  // namespace murmex::testing
