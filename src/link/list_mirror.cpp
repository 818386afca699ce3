/*
 * Cuts UTF-8 texts into fixed-size row fields and keeps a list table's two row buffers under one
 * mutex. Fill writes the buffer that is not shown and records it as filled. ShowFilled later makes
 * that buffer the shown one. Readers copy only from the shown buffer.
 */
#include "link/list_mirror.h"

#include <algorithm>
#include <cstring>

namespace murmex {

void CopyFieldText(std::string_view text, char* field, std::size_t size) {
  // One byte is kept for the terminating zero. For example, a 10-byte text in an 8-byte field
  // gives n = 7; if text[7] is a continuation byte, n steps back to its lead byte, so the split
  // character is left out.
  std::size_t n = std::min(text.size(), size - 1);
  // Never end inside a character: step back over continuation bytes (10xxxxxx).
  if (n < text.size())
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
      --n;
  if (n > 0)
    std::memcpy(field, text.data(), n);
  // Zero-fills the rest, so the field is terminated and no earlier text remains.
  std::memset(field + n, 0, size - n);
}

showdelegateintable showdelegateintable::Make(std::string_view name, std::string_view organisation,
                                              std::string_view function) {
  showdelegateintable row;
  CopyFieldText(name, row.name, sizeof row.name);
  CopyFieldText(organisation, row.organisation, sizeof row.organisation);
  CopyFieldText(function, row.function, sizeof row.function);
  return row;
}

void showdelegateintable::SetVoteListFunction(std::string_view text) {
  // Limits the function text to the first half, so it never runs into the vote text at
  // kVoteTextOffset.
  CopyFieldText(text, function, kVoteTextOffset);
}

void showdelegateintable::SetVoteText(std::string_view text) {
  CopyFieldText(text, function + kVoteTextOffset, sizeof function - kVoteTextOffset);
}

void ListMirror::Fill(const std::vector<showdelegateintable>& rows) {
  const std::lock_guard lock(mutex_);
  // shown_ is 0 or 1, so 1 - shown_ names the other buffer.
  const int hidden = 1 - shown_;
  buffers_[static_cast<std::size_t>(hidden)] = rows;
  filled_ = hidden;
}

void ListMirror::FillBoth(const std::vector<showdelegateintable>& rows) {
  const std::lock_guard lock(mutex_);
  buffers_[0] = rows;
  buffers_[1] = rows;
  filled_ = shown_;
}

void ListMirror::WriteVoteText(int row, std::string_view text) {
  const std::lock_guard lock(mutex_);
  for (auto& buffer : buffers_)
    if (row >= 0 && static_cast<std::size_t>(row) < buffer.size())
      buffer[static_cast<std::size_t>(row)].SetVoteText(text);
  // Both buffers now carry the text, so either one may be shown. Setting filled_ to the new shown
  // buffer makes a later ShowFilled keep it.
  shown_ = 1 - shown_;
  filled_ = shown_;
}

void ListMirror::ShowFilled() {
  const std::lock_guard lock(mutex_);
  shown_ = filled_;
}

int ListMirror::Toggle() const {
  const std::lock_guard lock(mutex_);
  return shown_;
}

int ListMirror::RowCount() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(buffers_[static_cast<std::size_t>(shown_)].size());
}

bool ListMirror::Row(int index, showdelegateintable& row) const {
  const std::lock_guard lock(mutex_);
  const auto& buffer = buffers_[static_cast<std::size_t>(shown_)];
  if (index < 0 || static_cast<std::size_t>(index) >= buffer.size())
    return false;
  row = buffer[static_cast<std::size_t>(index)];
  return true;
}

std::vector<showdelegateintable> ListMirror::ShownRows() const {
  const std::lock_guard lock(mutex_);
  // The copy is made under the lock, so the caller can keep it while the controller refills.
  return buffers_[static_cast<std::size_t>(shown_)];
}

}  // namespace murmex
