#pragma once

#include <QString>

namespace murmex::test {

// The test server's address (MURMEX_TEST_PG), or empty when the suite runs without one.
QString TestServerAddress();

// A fresh, empty database on the test server (or the server at serverAddress) for one test,
// dropped with its connections when the test ends. Location() is empty when there is no test
// server or the database cannot be made.
class ScratchServerDatabase {
 public:
  explicit ScratchServerDatabase(QString serverAddress = TestServerAddress());
  ~ScratchServerDatabase();
  ScratchServerDatabase(const ScratchServerDatabase&) = delete;
  ScratchServerDatabase& operator=(const ScratchServerDatabase&) = delete;

  const QString& Location() const { return location_; }
  const QString& Name() const { return name_; }

 private:
  QString server_;
  QString name_;
  QString location_;
};

// Runs one administrative statement on the test server's (or serverAddress's) maintenance
// database.
bool AdminExec(const QString& sql, const QString& serverAddress = TestServerAddress());

}  // namespace murmex::test
