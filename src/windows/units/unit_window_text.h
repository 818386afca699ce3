#pragma once

#include <QString>

class QWidget;

namespace murmex {

// A string-table caption for a label: the table's line breaks are "\r\n", a label wants "\n".
QString CaptionText(int id);
// Sets a control's hint as its tool tip and its accessible name.
void SetHint(QWidget* widget, int id);
// A tool window that stays on top of the main window.
void MakeToolWindow(QWidget* window);

}  // namespace murmex
