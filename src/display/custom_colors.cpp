/*
 * Converts the colour dialog's sixteen custom colours to and from settings text of the form
 * "Color", a letter, "=" and a hexadecimal Windows colour, and moves them between QColorDialog and
 * the settings. An unused slot is written as FFFFFFFF and loads as white, the colour the dialog
 * treats as empty.
 */
#include "display/editor/vrs_editor_settings.h"

#include "display/win_color.h"
#include "settings/settings_catalog.h"
#include "settings/settings_store.h"

#include <QColorDialog>

namespace murmex {
namespace {

constexpr int kCustomColors = 16;
constexpr quint32 kUnused = 0xFFFFFFFFu;

}  // namespace

std::optional<QColor> CustomColorFromText(const QString& text) {
  const qsizetype equals = text.indexOf(u'=');
  if (equals < 0)
    return std::nullopt;
  bool ok = false;
  // Only the text after the first '=' counts and the letter is not checked: "ColorB=00FF80" gives
  // a colour, while "ColorB=FFFFFFFF", non-hex text or anything above 0xFFFFFF gives none.
  const quint32 value = text.mid(equals + 1).trimmed().toUInt(&ok, 16);
  if (!ok || value == kUnused || value > 0xFFFFFFu)
    return std::nullopt;
  return ColorFromWin(value);
}

QString CustomColorText(int index, const std::optional<QColor>& color) {
  // Index 0 gives letter A and 15 gives P; the value is padded to six hex digits, so 0x80FF
  // becomes "0080FF".
  const QString value = color ? QStringLiteral("%1").arg(WinFromColor(*color), 6, 16, QChar(u'0'))
                              : QStringLiteral("FFFFFFFF");
  return QStringLiteral("Color") + QChar(u'A' + index) + u'=' + value.toUpper();
}

void LoadCustomColors(SettingsStore& settings) {
  for (int i = 0; i < kCustomColors; ++i) {
    const std::optional<QColor> color =
        CustomColorFromText(settings.ReadStringSetting(UserDefinedColorName(i)));
    QColorDialog::setCustomColor(i, color.value_or(QColor(Qt::white)));
  }
}

void SaveCustomColors(SettingsStore& settings) {
  for (int i = 0; i < kCustomColors; ++i) {
    const QColor color = QColorDialog::customColor(i);
    // White is the dialog's empty entry.
    const std::optional<QColor> used =
        color == QColor(Qt::white) ? std::nullopt : std::optional<QColor>(color);
    // A custom colour chosen as pure white is therefore saved as unused.
    settings.WriteStringSetting(UserDefinedColorName(i), CustomColorText(i, used));
  }
}

}  // namespace murmex
