#pragma once

#include <QList>
#include <QString>

namespace murmex {

// Icon codes and button sets of the program's message box.
enum class MessageIcon { Warning = 0, Information = 2, Question = 4, Stop = 5 };
enum class MessageButtons { Ok = 0, OkCancel = 1, YesNo = 2, YesNoCancel = 3 };

// Results of a message box.
inline constexpr int kResultOk = 1;
inline constexpr int kResultCancel = 2;
inline constexpr int kResultYes = 6;
inline constexpr int kResultNo = 7;

// Where the data layer sends its messages, questions and progress. The console shows them with
// its message box and progress window; tests record them. A message names its text by string
// id; args fill the text's %d places in order (see FormatMessageText).
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void ShowMessage(int stringId, const QList<int>& args, MessageIcon icon) = 0;
  virtual int Ask(int stringId, const QList<int>& args, MessageIcon icon,
                  MessageButtons buttons) = 0;

  // The progress window: one is open at most. A walk steps it only when one is open.
  virtual bool ProgressOpen() const { return false; }
  virtual void OpenProgress(int /*captionStringId*/, int /*maximum*/) {}
  virtual void SetProgressMaximum(int /*maximum*/) {}
  virtual void StepProgress() {}
  virtual void CloseProgress() {}
};

// The text of a string id with its %d places filled from args, in order.
QString FormatMessageText(int stringId, const QList<int>& args);
// The same for a given pattern; places without an argument stay as they are.
QString FillNumberPlaces(const QString& pattern, const QList<int>& args);

}  // namespace murmex
