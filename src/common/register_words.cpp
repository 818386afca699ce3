/*
 * Translates register words between the source table's text, which is what gets stored, and the
 * console's language, which is what gets shown.
 */
#include "common/register_words.h"

#include "common/languages.h"
#include "common/string_table.h"

#include <array>

namespace murmex {
namespace {

// Ordered as RegisterWord is, since StoredWord indexes it by the enumerator's numeric value.
constexpr std::array<int, 4> kWordIds = {11200, 11201, 45, 46};

}  // namespace

QString StoredWord(RegisterWord word) {
  return StrIn(QString(kSourceLanguage), kWordIds[static_cast<std::size_t>(word)]);
}

// A value that matches none of the four words comes back unchanged, in this direction and in the
// inverse one.
QString ShownRegisterValue(const QString& stored) {
  for (int id : kWordIds)
    if (stored == StrIn(QString(kSourceLanguage), id))
      return Str(id);
  return stored;
}

QString StoredRegisterValue(const QString& shown) {
  for (int id : kWordIds)
    if (shown == Str(id))
      return StrIn(QString(kSourceLanguage), id);
  return shown;
}

}  // namespace murmex
