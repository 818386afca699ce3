#pragma once

#include "data/database_catalog.h"
#include "data/message_sink.h"
#include "data/tdm1.h"
#include "settings/settings_store.h"

#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <vector>

namespace murmex::test {

// Qt needs an application object for its plugins (the SQLite driver).
void EnsureCoreApplication();

struct RecordedMessage {
  int id = 0;
  QList<int> args;
  MessageIcon icon = MessageIcon::Information;
  bool question = false;
  MessageButtons buttons = MessageButtons::Ok;
};

// Records every message and answers questions from a queue (Yes when it is empty).
class RecordingSink : public MessageSink {
 public:
  void ShowMessage(int stringId, const QList<int>& args, MessageIcon icon) override;
  int Ask(int stringId, const QList<int>& args, MessageIcon icon, MessageButtons buttons) override;
  bool ProgressOpen() const override { return progressOpen; }
  void OpenProgress(int captionStringId, int maximum) override;
  void SetProgressMaximum(int maximum) override { progressMaximum = maximum; }
  void StepProgress() override { ++progressSteps; }
  void CloseProgress() override { progressOpen = false; }

  std::vector<int> Ids() const;
  void Clear() { messages.clear(); }

  std::vector<RecordedMessage> messages;
  std::deque<int> answers;
  bool progressOpen = false;
  int progressCaption = 0;
  int progressMaximum = 0;
  int progressSteps = 0;
};

// A temporary data root with its settings file, the catalog after start-up and the data module.
class DataFixture {
 public:
  DataFixture();
  ~DataFixture();
  QString Root() const { return dir_.path() + QStringLiteral("/MXDB"); }
  QString Base() const { return dir_.path(); }
  SettingsStore& Settings() { return *settings_; }
  DatabaseCatalog& Catalog() { return *catalog_; }
  TDM1& Dm() { return *dm_; }
  RecordingSink& Sink() { return sink_; }

  // Starts the catalog (creating the data root on the first call) and the data module.
  void Start();
  void Stop();

  // Adds a delegate and answers its DelegateID.
  int AddDelegate(const QString& first, const QString& last, double weight = 1.0,
                  const QString& organisation = {});
  // Adds a seat with the given number and then, in a second post, its unit and delegate.
  int AddSeat(int number, int unit = 0, int delegateID = 0, bool present = false,
              bool voting = true);
  // Adds an agenda matter under its order number.
  void AddMatter(const QString& order, const QString& matter);

 private:
  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<DatabaseCatalog> catalog_;
  RecordingSink sink_;
  std::unique_ptr<TDM1> dm_;
};

}  // namespace murmex::test
