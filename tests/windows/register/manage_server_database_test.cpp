/*
 * Drives the database manager form against a live server database, answering its name prompt and
 * its server-settings prompt from queues the fixture fills before each click. SetUp starts the
 * data fixture with one local database holding a delegate, closes its tables and builds the form
 * with two callbacks. The name callback pops names_. The server callback records each dialog title
 * and prefilled entry in titles_ and initials_, then pops servers_. Tests click buttons by object
 * name and check the message ids gathered by the sink, the catalog entries and the list widget
 * rows.
 */
#include "common/string_table.h"
#include "data_test_support.h"
#include "scratch_server_database.h"
#include "storage/db_connection.h"
#include "windows/register/manage_database_form.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <deque>

namespace murmex {
namespace {

class ManageServerDatabaseTest : public ::testing::Test {
 protected:
  // The whole test is skipped when no server address is configured. The scratch database must have
  // a location before the data fixture and form are built.
  void SetUp() override {
    if (test::TestServerAddress().isEmpty())
      GTEST_SKIP() << "no test server (MURMEX_TEST_PG)";
    ASSERT_FALSE(scratch_.Location().isEmpty());
    data_.Start();
    data_.AddDelegate(QStringLiteral("Анна"), QStringLiteral("Ёлкина"), 0.1);
    data_.Dm().CloseTables();
    form_ = std::make_unique<TManageDatabaseForm>(
        data_.Catalog(), data_.Sink(), [this]() -> std::optional<QString> { return Next(names_); });
    // Recording the title and initial entry of every prompt lets a test check what the form
    // prefilled each time it asked again.
    form_->SetAskServer([this](const QString& title, const ServerEntry& initial) {
      titles_ << title;
      initials_.push_back(initial);
      return Next(servers_);
    });
    form_->show();
  }

  // Answers are consumed front first, and an empty queue yields std::nullopt. For example, with
  // names_ = {"Домой"} the first call returns "Домой" and any later call returns nullopt.
  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>>& answers) {
    if (answers.empty())
      return std::nullopt;
    std::optional<T> answer = answers.front();
    answers.pop_front();
    return answer;
  }

  // The Parse result is dereferenced unchecked, so location must be a string that parses as a
  // server address.
  static ServerEntry Entry(const char* name, const QString& location) {
    return {QString::fromUtf8(name), *ServerAddress::Parse(location)};
  }

  DatabaseCatalog& Catalog() { return data_.Catalog(); }
  QListWidget* List() { return form_->AvailableDatabasesListBox(); }
  void Click(const char* button) { form_->Button(QString::fromLatin1(button))->click(); }
  bool Enabled(const char* button) {
    return form_->Button(QString::fromLatin1(button))->isEnabled();
  }

  test::DataFixture data_;
  test::ScratchServerDatabase scratch_;
  std::unique_ptr<TManageDatabaseForm> form_;
  std::deque<std::optional<QString>> names_;
  std::deque<std::optional<ServerEntry>> servers_;
  QStringList titles_;
  std::vector<ServerEntry> initials_;
};

// Five entries are scripted and the first four are refused: a name already used by the local
// database, an unreachable port, an absent database, and a database held open by another
// connection. The fifth is accepted, so exactly four message ids are expected.
TEST_F(ManageServerDatabaseTest, AddingAServerDatabaseTellsPlainlyWhatStandsInTheWay) {
  test::ScratchServerDatabase other;
  ASSERT_FALSE(other.Location().isEmpty());
  DbConnection otherConsole;
  ASSERT_TRUE(otherConsole.Open(other.Location(), false));
  // Both addresses copy the scratch database's address and change one part: the port is set to 1,
  // or the database name is set to one that does not exist.
  ServerAddress nowhere = *ServerAddress::Parse(scratch_.Location());
  nowhere.port = 1;
  ServerAddress unknown = *ServerAddress::Parse(scratch_.Location());
  unknown.database = QStringLiteral("no_such_register");

  const QString local = Catalog().Name(0);
  servers_ = {ServerEntry{local, nowhere}, Entry("Зал 2", nowhere.ToString()),
              Entry("Зал 2", unknown.ToString()), Entry("Зал 2", other.Location()),
              Entry("Зал 2", scratch_.Location())};
  Click("AddServerButton");
  EXPECT_EQ(data_.Sink().Ids(), (std::vector<int>{14041, 14062, 14063, 14064}));
  // Each time the form comes back with what the operator had entered.
  ASSERT_EQ(initials_.size(), 5u);
  // The first prompt starts blank. The fifth prompt is prefilled with the fourth, refused entry,
  // which is why its database is other's.
  EXPECT_EQ(initials_[0].name, QString());
  EXPECT_EQ(initials_[4].address.database, other.Name());
  EXPECT_EQ(titles_.first(), Str(14080));

  // Index 0 is the local database and index 1 is the accepted server entry.
  ASSERT_EQ(Catalog().Count(), 2);
  EXPECT_TRUE(Catalog().IsServerDatabase(1));
  const QString line = List()->item(1)->text();
  EXPECT_TRUE(line.startsWith(QStringLiteral("Зал 2 — ") + Str(14054))) << line.toStdString();
  EXPECT_TRUE(line.endsWith(ServerAddress::Parse(scratch_.Location())->DisplayText()));
  EXPECT_FALSE(List()->item(1)->icon().isNull());

  // A server entry can change its connection; only a local one can be published.
  List()->setCurrentRow(1);
  EXPECT_TRUE(Enabled("ServerSettingsButton"));
  EXPECT_FALSE(Enabled("PublishButton"));
  // moved differs from the stored address only in sslMode, so a changed Directory proves the new
  // address was saved.
  ServerAddress moved = *ServerAddress::Parse(scratch_.Location());
  moved.sslMode = QStringLiteral("disable");
  data_.Sink().Clear();
  // The first answer is unreachable and yields one message. The second is accepted, so the prompt
  // is shown twice.
  servers_ = {ServerEntry{QStringLiteral("Зал 2 (сервер)"), nowhere},
              ServerEntry{QStringLiteral("Зал 2 (сервер)"), moved}};
  Click("ServerSettingsButton");
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{14062});
  // The first settings prompt shows the stored name, and the second shows the refused address the
  // operator had typed.
  EXPECT_EQ(initials_.at(initials_.size() - 2).name, QStringLiteral("Зал 2"));
  EXPECT_EQ(initials_.back().address, nowhere);
  EXPECT_EQ(Catalog().Name(1), QStringLiteral("Зал 2 (сервер)"));
  EXPECT_EQ(Catalog().Directory(1), moved.ToString());
  List()->setCurrentRow(0);
  EXPECT_FALSE(Enabled("ServerSettingsButton"));
  EXPECT_TRUE(Enabled("PublishButton"));
}

// A local database is published to the server, published again (refused), copied back home, and
// then copied while another connection holds the server database open (refused).
TEST_F(ManageServerDatabaseTest, PublishedByTheSecretariatAndTakenHomeByAHall) {
  servers_ = {Entry("Секретариат", scratch_.Location())};
  Click("PublishButton");
  // The publish prompt is prefilled with the name of the selected local database.
  EXPECT_EQ(initials_.at(0).name, Catalog().Name(0));
  EXPECT_TRUE(data_.Sink().Ids().empty());
  ASSERT_EQ(Catalog().Count(), 2);
  EXPECT_EQ(Catalog().Directory(1), scratch_.Location());

  // Publishing again into the same server database, which now holds the register, is refused.
  List()->setCurrentRow(0);
  servers_ = {Entry("Ещё раз", scratch_.Location())};
  Click("PublishButton");
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{14067});
  EXPECT_EQ(Catalog().Count(), 2);

  List()->setCurrentRow(1);
  names_ = {QStringLiteral("Домой")};
  Click("CopyButton");
  // The home copy is a third, local entry. It holds the one delegate added in SetUp, carried from
  // local to server and back again.
  ASSERT_EQ(Catalog().Count(), 3);
  EXPECT_FALSE(Catalog().IsServerDatabase(2));
  Catalog().SetSelected(2);
  ASSERT_TRUE(data_.Dm().OpenTables());
  EXPECT_EQ(data_.Dm().DelegateCount(), 1);
  data_.Dm().CloseTables();
  // Closes the copy's tables and selects the server entry again before the refusal case.
  Catalog().SetSelected(1);

  // A server database in use elsewhere cannot be taken home.
  DbConnection otherConsole;
  ASSERT_TRUE(otherConsole.Open(scratch_.Location(), false));
  List()->setCurrentRow(1);
  names_ = {QStringLiteral("Домой 2")};
  data_.Sink().Clear();
  Click("CopyButton");
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{14064});
  EXPECT_EQ(Catalog().Count(), 3);
}

// A backup, then a restore refused while another connection is open, then a restore that goes
// through once that connection is closed.
TEST_F(ManageServerDatabaseTest, AServerDatabaseIsBackedUpAndRestoredFromTheManager) {
  ASSERT_TRUE(Catalog().AddServerDatabase(QStringLiteral("Зал 2"),
                                          *ServerAddress::Parse(scratch_.Location())));
  // Hiding and showing the form lets the entry added straight to the catalog appear as row 1
  // before it is selected.
  form_->hide();
  form_->show();
  List()->setCurrentRow(1);
  // No backup exists yet, so restore is disabled and the directory field shows the two
  // concatenated strings.
  EXPECT_FALSE(Enabled("RestoreButton"));
  EXPECT_EQ(form_->DatabaseDirectoryEdit()->text(), Str(14046) + Str(22405));
  Click("BackupButton");
  EXPECT_TRUE(data_.Sink().Ids().empty());
  // Selecting the row again makes the form find the new backup, which enables restore and changes
  // the field text.
  List()->setCurrentRow(1);
  EXPECT_TRUE(Enabled("RestoreButton"));
  EXPECT_TRUE(form_->DatabaseDirectoryEdit()->text().startsWith(Str(14047)));

  DbConnection otherConsole;
  ASSERT_TRUE(otherConsole.Open(scratch_.Location(), false));
  // The scripted yes answers the restore question, so 14049 is followed only by 14064 while the
  // other connection is open.
  data_.Sink().answers = {kResultYes};
  Click("RestoreButton");
  EXPECT_EQ(data_.Sink().Ids(), (std::vector<int>{14049, 14064}));
  otherConsole.Close();
  data_.Sink().Clear();
  List()->setCurrentRow(1);
  data_.Sink().answers = {kResultYes};
  // With the connection closed, only the question's id remains.
  Click("RestoreButton");
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{14049});
}

}  // namespace
}  // namespace murmex
