#pragma once

#include <QString>
#include <QVariantMap>

#include <map>
#include <vector>

namespace murmex::test {

// An older installation's data root written with the Paradox library's own writer, and the rows
// the console must hold after importing it (by table, in key order, stored fields by name).
struct OlderDatabase {
  QString name;
  QString folder;  // "DB_..."
  int codePage = 866;
  int delegates = 0;
  bool withFeeMethod = true;  // the oldest fee tables have no FeeMethod
  bool withFees = true;       // a hall that never used fees has no fee tables
  std::map<QString, std::vector<QVariantMap>> expected;
  int refusedRows = 0;  // rows written that the import must refuse and list
};

struct OlderView {
  QString name;
  QString picture;  // file name of the background in the root's picture folder, empty = none
  quint32 pictureColor = 0;           // the colour the picture is filled with (0x00BBGGRR)
  std::vector<QVariantList> objects;  // as ImportedSeatingView stores them
};

struct OlderRoot {
  QString dir;
  std::vector<OlderDatabase> databases;
  std::vector<OlderView> views;
};

// Two databases (40 delegates in code page 866 without fee methods, 500 in 1251 with one
// refused delegate and one refused seat), and two views with an EMF and a WMF background. The
// list file is the older "mxdbconf" with full paths when oldList is set.
OlderRoot WriteOlderRoot(const QString& dir, bool oldList = false);

// One database of delegates only (benchmarks): name "Регистр", folder DB_1, code page 1251.
OlderRoot WriteOlderRegister(const QString& dir, int delegates);

}  // namespace murmex::test
