/*
 * Decides whether the user's locale language is one the console is known to run under. A QLocale
 * language is first mapped to its Windows primary language identifier through a fixed table, and
 * that identifier is then checked against the accepted ranges. IsSupportedLocale chains the two
 * steps, and any language missing from the table is refused. UnsupportedLanguageText supplies the
 * fixed English notice for a refused language.
 */
#include "app/language_check.h"

#include <array>
#include <utility>

namespace murmex {
namespace {

// Windows primary language identifiers (LANG_* values) of the languages Qt knows.
constexpr std::array<std::pair<QLocale::Language, int>, 108> kPrimaryLanguages{{
    {QLocale::C, 0x00},
    {QLocale::Arabic, 0x01},
    {QLocale::Bulgarian, 0x02},
    {QLocale::Catalan, 0x03},
    {QLocale::Chinese, 0x04},
    {QLocale::Czech, 0x05},
    {QLocale::Danish, 0x06},
    {QLocale::German, 0x07},
    {QLocale::SwissGerman, 0x07},
    {QLocale::Greek, 0x08},
    {QLocale::English, 0x09},
    {QLocale::Spanish, 0x0a},
    {QLocale::Finnish, 0x0b},
    {QLocale::French, 0x0c},
    {QLocale::Hebrew, 0x0d},
    {QLocale::Hungarian, 0x0e},
    {QLocale::Icelandic, 0x0f},
    {QLocale::Italian, 0x10},
    {QLocale::Japanese, 0x11},
    {QLocale::Korean, 0x12},
    {QLocale::Dutch, 0x13},
    {QLocale::NorwegianBokmal, 0x14},
    {QLocale::NorwegianNynorsk, 0x14},
    {QLocale::Polish, 0x15},
    {QLocale::Portuguese, 0x16},
    {QLocale::Romansh, 0x17},
    {QLocale::Romanian, 0x18},
    {QLocale::Russian, 0x19},
    {QLocale::Croatian, 0x1a},
    {QLocale::Serbian, 0x1a},
    {QLocale::Bosnian, 0x1a},
    {QLocale::Slovak, 0x1b},
    {QLocale::Albanian, 0x1c},
    {QLocale::Swedish, 0x1d},
    {QLocale::Thai, 0x1e},
    {QLocale::Turkish, 0x1f},
    {QLocale::Urdu, 0x20},
    {QLocale::Indonesian, 0x21},
    {QLocale::Ukrainian, 0x22},
    {QLocale::Belarusian, 0x23},
    {QLocale::Slovenian, 0x24},
    {QLocale::Estonian, 0x25},
    {QLocale::Latvian, 0x26},
    {QLocale::Lithuanian, 0x27},
    {QLocale::Tajik, 0x28},
    {QLocale::Persian, 0x29},
    {QLocale::Vietnamese, 0x2a},
    {QLocale::Armenian, 0x2b},
    {QLocale::Azerbaijani, 0x2c},
    {QLocale::Basque, 0x2d},
    {QLocale::UpperSorbian, 0x2e},
    {QLocale::LowerSorbian, 0x2e},
    {QLocale::Macedonian, 0x2f},
    {QLocale::SouthernSotho, 0x30},
    {QLocale::Tsonga, 0x31},
    {QLocale::Tswana, 0x32},
    {QLocale::Venda, 0x33},
    {QLocale::Xhosa, 0x34},
    {QLocale::Zulu, 0x35},
    {QLocale::Afrikaans, 0x36},
    {QLocale::Georgian, 0x37},
    {QLocale::Faroese, 0x38},
    {QLocale::Hindi, 0x39},
    {QLocale::Maltese, 0x3a},
    {QLocale::NorthernSami, 0x3b},
    {QLocale::Irish, 0x3c},
    {QLocale::Yiddish, 0x3d},
    {QLocale::Malay, 0x3e},
    {QLocale::Kazakh, 0x3f},
    {QLocale::Kyrgyz, 0x40},
    {QLocale::Swahili, 0x41},
    {QLocale::Turkmen, 0x42},
    {QLocale::Uzbek, 0x43},
    {QLocale::Tatar, 0x44},
    {QLocale::Bangla, 0x45},
    {QLocale::Punjabi, 0x46},
    {QLocale::Gujarati, 0x47},
    {QLocale::Odia, 0x48},
    {QLocale::Tamil, 0x49},
    {QLocale::Telugu, 0x4a},
    {QLocale::Kannada, 0x4b},
    {QLocale::Malayalam, 0x4c},
    {QLocale::Assamese, 0x4d},
    {QLocale::Marathi, 0x4e},
    {QLocale::Sanskrit, 0x4f},
    {QLocale::Mongolian, 0x50},
    {QLocale::Tibetan, 0x51},
    {QLocale::Welsh, 0x52},
    {QLocale::Khmer, 0x53},
    {QLocale::Lao, 0x54},
    {QLocale::Burmese, 0x55},
    {QLocale::Galician, 0x56},
    {QLocale::Konkani, 0x57},
    {QLocale::Manipuri, 0x58},
    {QLocale::Sindhi, 0x59},
    {QLocale::Syriac, 0x5a},
    {QLocale::Sinhala, 0x5b},
    {QLocale::Inuktitut, 0x5d},
    {QLocale::Amharic, 0x5e},
    {QLocale::CentralAtlasTamazight, 0x5f},
    {QLocale::Kashmiri, 0x60},
    {QLocale::Nepali, 0x61},
    {QLocale::WesternFrisian, 0x62},
    {QLocale::Pashto, 0x63},
    {QLocale::Filipino, 0x64},
    {QLocale::Divehi, 0x65},
    {QLocale::Hausa, 0x68},
    {QLocale::Yoruba, 0x6a},
}};

}  // namespace

std::optional<int> WindowsPrimaryLanguageId(QLocale::Language language) {
  // A linear scan in which the first match wins. Several Qt languages share one identifier (German
  // and SwissGerman both give 0x07), so the mapping runs one way only.
  for (const auto& [qtLanguage, id] : kPrimaryLanguages) {
    if (qtLanguage == language)
      return id;
  }
  return std::nullopt;
}

bool IsSupportedPrimaryLanguage(int id) {
  // A closed set of identifiers. For example, QLocale::Russian maps to 0x19 (25), which lies in
  // 24…31 and is accepted. Identifier 23 falls between the first two ranges and is refused.
  return (id >= 0 && id <= 22) || (id >= 24 && id <= 31) || id == 33 || (id >= 35 && id <= 37) ||
         id == 39 || id == 41 || id == 42 || id == 45 || id == 54 || id == 56;
}

bool IsSupportedLocale(const QLocale& locale) {
  // A language absent from the table yields no identifier, and the && refuses it. The C locale
  // maps to 0 and passes.
  const std::optional<int> id = WindowsPrimaryLanguageId(locale.language());
  return id && IsSupportedPrimaryLanguage(*id);
}

// Deliberately not taken from the string table: it stays in English whatever language is set.
QString UnsupportedLanguageText() {
  return QStringLiteral(
      "The detected language is not supported by this software, use Configure to select another "
      "language");
}

}  // namespace murmex
