#pragma once

#include <QString>

namespace murmex {

// Every text a user sees is looked up by its number in the string table.
// An unknown id yields the visible marker "[#id]" so a missing text shows up
// on screen instead of crashing or showing nothing.
QString Str(int id);

// True when the table holds the id (used by the coverage test).
bool HasStr(int id);

// Reverses the table's escapes: \r, \n, \t and \\.
QString UnescapeTableText(const QString& raw);

}  // namespace murmex
