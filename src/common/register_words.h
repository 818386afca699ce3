#pragma once

#include <QString>

namespace murmex {

// Words the register keeps as values: a seat's presence and voting (yes, no) and the fee
// methods (by the hour, by the period). They are always the source table's words, whatever the
// console speaks, so that a register moves between consoles of any language and a register
// written before the translations reads as before; windows show them in the console's language.
enum class RegisterWord { Yes, No, FeeByHour, FeeByPeriod };

QString StoredWord(RegisterWord word);
// A stored value as the console shows it: a register word in the console's language, any other
// value as it stands.
QString ShownRegisterValue(const QString& stored);
// The stored value of what the console shows: the inverse of ShownRegisterValue.
QString StoredRegisterValue(const QString& shown);

}  // namespace murmex
