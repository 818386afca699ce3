/*
 * Converts the colour dialogs' sixteen custom colours to and from their setting text, and copies
 * them between the settings and QColorDialog. Loading and saving both walk indices 0 to 15, so
 * entry i always maps to the setting UserDefinedColorName(i).
 */
#include "windows/display/custom_colors.h"

#include "rules/display/win_color.h"
#include "settings/settings_catalog.h"
#include "settings/settings_store.h"

#include <QColorDialog>

namespace murmex {
namespace {

constexpr int kCustomColors = 16;
constexpr quint32 kUnused = 0xFFFFFFFFu;

}  // namespace

QColor CustomColorFromText(const QString& text) {
  const qsizetype equals = text.indexOf(u'=');
  bool ok = false;
  const quint32 value = text.mid(equals + 1).trimmed().toUInt(&ok, 16);
  // A missing "=", text that is not hexadecimal, and any value above 0xFFFFFF (the unused FFFFFFFF
  // among them) all come back as white.
  if (equals < 0 || !ok || value > 0xFFFFFFu)
    return QColor(Qt::white);
  return ColorFromWin(value);
}

QString CustomColorText(int index, const QColor& color) {
  // White is the dialog's empty entry: it is kept as unused, like a colour never chosen.
  const quint32 value = color == QColor(Qt::white) ? kUnused : WinFromColor(color);
  // Index 2 with white gives "ColorC=FFFFFFFF". Any other colour is padded to eight upper-case
  // hexadecimal digits.
  return QStringLiteral("Color") + QChar(u'A' + index) + u'=' +
         QString::number(value, 16).rightJustified(8, u'0').toUpper();
}

void LoadCustomColors(SettingsStore& settings) {
  for (int i = 0; i < kCustomColors; ++i)
    QColorDialog::setCustomColor(
        i, CustomColorFromText(settings.ReadStringSetting(UserDefinedColorName(i))));
}

void SaveCustomColors(SettingsStore& settings) {
  for (int i = 0; i < kCustomColors; ++i)
    settings.WriteStringSetting(UserDefinedColorName(i),
                                CustomColorText(i, QColorDialog::customColor(i)));
}

}  // namespace murmex
