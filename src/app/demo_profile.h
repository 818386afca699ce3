#pragma once

#include <QString>

namespace murmex {

class MessageSink;

// What a demo profile holds: the console's settings (the simulated central unit with its demo
// activity) and a delegate database of 40 delegates seated on units 101 to 140.
struct DemoProfileResult {
  bool ok = false;
  bool created = false;  // false: the profile existed and was left as it was
  // What failed: the number of its text in the string table and the folder or file that text
  // names, so that the caller says it in its own language rather than the council's.
  int errorText = 0;
  QString errorPath;
};

// Creates the demo profile in dir unless it is there already: a council speaking the language
// (a code with a string table; its names, organisations and agenda are in that language, and the
// profile's console and hall speak it).
DemoProfileResult CreateDemoProfile(const QString& dir, MessageSink& messages,
                                    const QString& language = QStringLiteral("ru"));

}  // namespace murmex
