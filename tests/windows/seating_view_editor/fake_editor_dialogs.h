#pragma once

#include "windows/seating_view_editor/seating_view_editor_dialogs.h"

#include <QStringList>

#include <deque>
#include <utility>
#include <vector>

namespace murmex::testing {

// Answers the editor's questions from queues and records every message shown.
class FakeEditorDialogs : public VrsEditorDialogs {
 public:
  std::deque<int> messageAnswers;  // 6 Yes, 7 No, 2 Cancel; OK when empty
  std::deque<std::optional<QString>> texts;
  std::deque<std::optional<QColor>> colors;
  QString picture;
  QStringList messages;
  // The limits of every text question asked, as {maxLength, maxNumber}.
  std::vector<std::pair<int, int>> limits;

  int Message(const QString& text, int, int, int) override {
    messages << text;
    if (messageAnswers.empty())
      return 1;
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
  }
  std::optional<QString> Ask(const QString&, int maxLength, int maxNumber) override {
    limits.emplace_back(maxLength, maxNumber);
    if (texts.empty())
      return std::nullopt;
    std::optional<QString> text = texts.front();
    texts.pop_front();
    return text;
  }
  std::optional<QColor> ChooseColor(const QColor&) override {
    if (colors.empty())
      return std::nullopt;
    std::optional<QColor> color = colors.front();
    colors.pop_front();
    return color;
  }
  QString ChoosePicture(const QString&) override { return picture; }
  bool ChooseCopyToAll(VrsCopyChoice&) override { return true; }
};

}  // namespace murmex::testing
