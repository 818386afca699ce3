#pragma once

#include "settings/settings_store.h"
#include "storage/database_catalog.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace murmex::test {

class ScratchServerDatabase;

// Where a data test keeps its delegate database: a folder under the data root (SQLite) or a
// fresh database on the test server (PostgreSQL).
enum class Engine { Local, Server };

// "Local" or "Server", the suffix of a test run on that engine.
std::string EngineName(const ::testing::TestParamInfo<Engine>& info);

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
// On the server engine the catalog also lists a fresh server database, selected as the console's
// current database (in the settings as well, so that a second program finds it).
class DataFixture {
 public:
  DataFixture();
  ~DataFixture();
  QString Root() const { return dir_.path() + QStringLiteral("/MXDB"); }
  QString Base() const { return dir_.path(); }
  SettingsStore& Settings() { return *settings_; }
  DatabaseCatalog& Catalog() { return *catalog_; }
  DelegateDatabase& Dm() { return *dm_; }
  RecordingSink& Sink() { return sink_; }

  // Starts the catalog (creating the data root on the first call) and the data module. The
  // engine is chosen on the first call; later calls keep the database of the first.
  void Start(Engine engine = Engine::Local);
  void Stop();
  bool OnServer() const { return server_ != nullptr; }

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
  std::unique_ptr<DelegateDatabase> dm_;
  std::unique_ptr<ScratchServerDatabase> server_;
};

// A data test that runs once on each engine: instantiate the suite with
//   INSTANTIATE_TEST_SUITE_P(Engines, Suite, test::BothEngines(), test::EngineName);
// SetUp starts the fixture; the server run is skipped when the suite has no test server
// (MURMEX_TEST_PG). A suite's own SetUp calls this one first and returns when IsSkipped().
class EngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override;
  DataFixture f;
};

inline auto BothEngines() {
  return ::testing::Values(Engine::Local, Engine::Server);
}

}  // namespace murmex::test
