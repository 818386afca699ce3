/*
 * Shared scaffolding for the data tests: a Qt application object, a message sink that records
 * instead of showing, and a fixture that builds a catalog and data module on a temporary data
 * root. The fixture opens its settings file when constructed. Start builds the catalog and
 * DelegateDatabase, listing a scratch server database on the first server start. Stop or the
 * destructor tears them down, the data module before the catalog it was built on. The Add helpers
 * insert rows through the data module's tables and check each post with non-fatal expectations.
 */
#include "data_test_support.h"

#include "scratch_server_database.h"
#include "storage/server_address.h"

#include <QCoreApplication>

namespace murmex::test {

std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::Server ? "Server" : "Local";
}

void EnsureCoreApplication() {
  if (QCoreApplication::instance() != nullptr)
    return;
  // QCoreApplication keeps references to argc and argv, so they are static to outlive it; the
  // application itself lives until program exit.
  static int argc = 1;
  static char name[] = "murmex_data_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

void RecordingSink::ShowMessage(int stringId, const QList<int>& args, MessageIcon icon) {
  messages.push_back({stringId, args, icon, false, MessageButtons::Ok});
}

int RecordingSink::Ask(int stringId, const QList<int>& args, MessageIcon icon,
                       MessageButtons buttons) {
  messages.push_back({stringId, args, icon, true, buttons});
  // With nothing queued every question is answered Yes, so tests that script no answers accept all
  // of them.
  if (answers.empty())
    return kResultYes;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

void RecordingSink::OpenProgress(int captionStringId, int maximum) {
  progressOpen = true;
  progressCaption = captionStringId;
  progressMaximum = maximum;
  // Steps count from zero again on each open.
  progressSteps = 0;
}

std::vector<int> RecordingSink::Ids() const {
  std::vector<int> ids;
  for (const RecordedMessage& m : messages)
    ids.push_back(m.id);
  return ids;
}

DataFixture::DataFixture() {
  EnsureCoreApplication();
  settings_ = SettingsStore::OpenFile(dir_.filePath(QStringLiteral("settings.ini")));
}

DataFixture::~DataFixture() {
  // Closing the data module and catalog first lets the scratch server database go last.
  Stop();
  server_.reset();
}

void DataFixture::Start(Engine engine) {
  catalog_ = std::make_unique<DatabaseCatalog>(Root());
  // A failed ASSERT returns from Start at once, leaving dm_ unset.
  ASSERT_TRUE(catalog_->Startup(*settings_, nullptr));
  // Only the first server start creates and lists the scratch database; later calls keep server_
  // as it is.
  if (engine == Engine::Server && server_ == nullptr) {
    server_ = std::make_unique<ScratchServerDatabase>();
    const std::optional<ServerAddress> address = ServerAddress::Parse(server_->Location());
    ASSERT_TRUE(address.has_value()) << "no database on the test server";
    ASSERT_TRUE(catalog_->AddServerDatabase(QStringLiteral("Сервер"), *address));
    // The database just added is taken as the last in the list, and its index is saved so a second
    // program selects it too.
    const int index = catalog_->Count() - 1;
    catalog_->SetSelected(index);
    settings_->WriteIntSetting(QStringLiteral("SelectedDatabase"), index);
    settings_->Sync();
  }
  dm_ = std::make_unique<DelegateDatabase>(*catalog_, sink_);
}

void DataFixture::Stop() {
  dm_.reset();
  catalog_.reset();
}

void EngineTest::SetUp() {
  if (GetParam() == Engine::Server && TestServerAddress().isEmpty())
    GTEST_SKIP() << "no test server (MURMEX_TEST_PG)";
  f.Start(GetParam());
}

int DataFixture::AddDelegate(const QString& first, const QString& last, double weight,
                             const QString& organisation) {
  Table& t = dm_->DelegateTable();
  t.Insert();
  t.SetValue(QStringLiteral("FirstName"), first);
  t.SetValue(QStringLiteral("LastName"), last);
  t.SetValue(QStringLiteral("VoteWeight"), weight);
  t.SetValue(QStringLiteral("Organisation"), organisation);
  EXPECT_TRUE(t.Post());
  // Read after the post, so the answer is the DelegateID the table holds once the row is written.
  return t.IntValue(QStringLiteral("DelegateID"));
}

void DataFixture::AddMatter(const QString& order, const QString& matter) {
  Table& agenda = dm_->AgendaTable();
  agenda.Insert();
  agenda.SetValue(QStringLiteral("MatterOrderNumber"), order);
  agenda.SetValue(QStringLiteral("Matter"), matter);
  EXPECT_TRUE(agenda.Post());
}

int DataFixture::AddSeat(int number, int unit, int delegateID, bool present, bool voting) {
  Table& t = dm_->SeatingTable();
  t.Insert();
  t.SetValue(QStringLiteral("SeatNumber"), number);
  EXPECT_TRUE(t.Post());
  const int id = t.IntValue(QStringLiteral("SeatNumberID"));
  // The second post is skipped when every argument has its default: AddSeat(4) posts once,
  // AddSeat(4, 2) posts twice and writes unit 2, Present no and Voting yes.
  if (unit != 0 || delegateID != 0 || present || !voting) {
    t.SetValue(QStringLiteral("DelegateUnitID"), unit);
    if (delegateID != 0) {
      t.SetValue(QStringLiteral("DelegateID"), delegateID);
      // The delegate is written as both the current and the ordinary delegate of the seat.
      t.SetValue(QStringLiteral("OrdinaryDelegateID"), delegateID);
    }
    t.SetValue(QStringLiteral("Present"), present ? dm_->YesText() : dm_->NoText());
    t.SetValue(QStringLiteral("Voting"), voting ? dm_->YesText() : dm_->NoText());
    EXPECT_TRUE(t.Post());
  }
  return id;
}

}  // namespace murmex::test
