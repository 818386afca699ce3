#pragma once

#include <QString>

#include <initializer_list>

namespace murmex {

// Fills the printf-style number fields of a table text ("%3.2f", "%.1f", "%f") in order with
// the given numbers; other text, and fields beyond the numbers, stay as they are. Unlike
// printf, a text with other fields cannot read past its arguments.
QString FillNumberFields(QString text, std::initializer_list<double> numbers);

}  // namespace murmex
