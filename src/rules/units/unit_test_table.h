#pragma once

// UnitTestTable is the data module older documents call TDM3.

#include <QString>

#include <cstdint>
#include <vector>

namespace murmex {

// One result line of the delegate unit test as the report prints it.
struct UnitTestResultRow {
  int seatNumber = 0;
  std::uint32_t unit = 0;
  QString status;
  QString runningTime;
  QString batteryLevel;
  int goodContactCount = 0;
  int failedContactCount = 0;
};

// The data module of the delegate unit test: the work table DelegateUnitTest in the data root,
// created empty at every program start and filled at the end of a test for the report.
class UnitTestTable {
 public:
  static constexpr const char* kFileName = "DelegateUnitTest.db";

  // Starts the work table empty (a table left by an earlier run is dropped).
  explicit UnitTestTable(const QString& dataRoot);
  ~UnitTestTable();
  UnitTestTable(const UnitTestTable&) = delete;
  UnitTestTable& operator=(const UnitTestTable&) = delete;

  // False on a database error (the table stays closed).
  bool OpenTable();
  void CloseTable();
  bool IsOpen() const { return open_; }
  bool Empty();
  bool Insert(const UnitTestResultRow& row);
  std::vector<UnitTestResultRow> Rows() const;

 private:
  bool Create();

  QString path_;
  QString connection_;
  bool open_ = false;
};

}  // namespace murmex
