#pragma once

#include <QString>

namespace murmex::crash {

// A data root with two databases of the register fixture: the first, selected, with an older
// backup; the second without one.
bool BuildRegisterRoot(const QString& root);
// A data root with one database whose fee tables have the first layout.
bool BuildOldFeeRoot(const QString& root);

// Makes to an exact copy of the folder tree from (to is emptied first).
bool CopyTree(const QString& from, const QString& to);

}  // namespace murmex::crash
