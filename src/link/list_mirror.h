#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

namespace murmex {

// A row of a list table: zero-terminated UTF-8 texts. The fields hold 96, 32 and 64 characters
// of any script (a Cyrillic letter takes two bytes, so the widths are counted in characters, with
// room for the longest UTF-8 sequence). In vote-list rows the second half of the function field
// holds the seat's vote text.
struct showdelegateintable {
  static constexpr std::size_t kBytesPerChar = 4;
  static constexpr std::size_t kVoteTextOffset = 32 * kBytesPerChar;

  char name[96 * kBytesPerChar] = {};
  char organisation[32 * kBytesPerChar] = {};
  char function[64 * kBytesPerChar] = {};

  // The texts, each cut at a character boundary to fit its field.
  static showdelegateintable Make(std::string_view name, std::string_view organisation,
                                  std::string_view function);
  // The function text, cut to leave the vote text its half of the field.
  void SetVoteListFunction(std::string_view function);
  void SetVoteText(std::string_view text);
  const char* VoteText() const { return function + kVoteTextOffset; }
};

// Copies text into a zero-terminated field of size bytes, cut at a UTF-8 character boundary.
void CopyFieldText(std::string_view text, char* field, std::size_t size);

// The two row buffers of a list table. The controller fills the buffer the table is not
// showing and then posts the list event; the event's handler on the user-interface thread makes
// the last filled buffer the shown one, so a table never shows a half-written buffer.
//
// Threads: one writer (the controller), readers on the user-interface thread. A short lock
// keeps a fill and a read apart, so a late event can never expose a buffer being refilled.
class ListMirror {
 public:
  // Controller thread: fills the hidden buffer.
  void Fill(const std::vector<showdelegateintable>& rows);
  // Sets both buffers at once (a vote list before its vote starts).
  void FillBoth(const std::vector<showdelegateintable>& rows);
  // Writes the vote text of row index into both buffers and flips the toggle.
  void WriteVoteText(int row, std::string_view text);

  // User-interface thread, in the list event's handler: shows the last filled buffer.
  void ShowFilled();
  // The shown buffer's toggle (0 or 1).
  int Toggle() const;
  int RowCount() const;
  // Copies row index of the shown buffer; false when there is no such row.
  bool Row(int index, showdelegateintable& row) const;
  std::vector<showdelegateintable> ShownRows() const;

 private:
  mutable std::mutex mutex_;
  std::array<std::vector<showdelegateintable>, 2> buffers_;
  int shown_ = 0;
  int filled_ = 0;
};

}  // namespace murmex
