#pragma once

#include <QString>

namespace murmex::test {

// The test server's address (MURMEX_TEST_PG), or empty when the suite runs without one.
QString TestServerAddress();

// A fresh, empty database on the test server for one test, dropped with its connections when the
// test ends. Location() is empty when there is no test server or the database cannot be made.
class ScratchServerDatabase {
 public:
  ScratchServerDatabase();
  ~ScratchServerDatabase();
  ScratchServerDatabase(const ScratchServerDatabase&) = delete;
  ScratchServerDatabase& operator=(const ScratchServerDatabase&) = delete;

  const QString& Location() const { return location_; }
  const QString& Name() const { return name_; }

 private:
  QString name_;
  QString location_;
};

// Runs one administrative statement on the test server's maintenance database.
bool AdminExec(const QString& sql);

}  // namespace murmex::test
