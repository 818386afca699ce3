/*
 * Serves one grid of the public display from the shared display state. The model keeps only a row
 * count; cell text is read from the state's row buffer each time a view asks. When the state
 * reports a change to this grid's rows, the count is reread inside a model reset. The vote grid
 * has an extra leading column for the vote text, so its columns shift by one to reach name,
 * organisation and function.
 */
#include "windows/display/display_row_model.h"

#include "common/languages.h"
#include "common/string_table.h"

namespace murmex {

DisplayRowModel::DisplayRowModel(const DisplayState& state, DisplayList list, QObject* parent)
    : QAbstractTableModel(parent), state_(state), list_(list), rows_(state.RowCount(list)) {
  connect(&state_, &DisplayState::Changed, this, &DisplayRowModel::StateChanged);
}

void DisplayRowModel::StateChanged(DisplayState::Aspect aspect) {
  // Maps this grid's list to the one aspect it follows; changes to other aspects are ignored, so
  // one grid's update never resets the others.
  const DisplayState::Aspect mine = list_ == DisplayList::Speaker
                                        ? DisplayState::Aspect::SpeakerRows
                                    : list_ == DisplayList::Reply ? DisplayState::Aspect::ReplyRows
                                                                  : DisplayState::Aspect::VoteRows;
  if (aspect != mine)
    return;
  // One reset per change: the grid repaints once with the new row count and buffer.
  beginResetModel();
  rows_ = state_.RowCount(list_);
  endResetModel();
}

int DisplayRowModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int DisplayRowModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : (list_ == DisplayList::Vote ? 4 : 3);
}

QString DisplayRowModel::CellText(int row, int column) const {
  showdelegateintable record;
  // Past the row count last read, or for a row the state cannot give, the cell is empty.
  if (row >= rows_ || !state_.Row(list_, row, record))
    return {};
  // In the vote grid the column moves down by one: column 0 gives field -1, the vote text, and
  // column 3 gives field 2, the function. List grids use the column as it is.
  const int field = list_ == DisplayList::Vote ? column - 1 : column;
  switch (field) {
    case -1:
      return QString::fromUtf8(record.VoteText());
    case 0:
      return QString::fromUtf8(record.name);
    case 1:
      return QString::fromUtf8(record.organisation);
    case 2:
      return QString::fromUtf8(record.function);
    default:
      return {};
  }
}

QVariant DisplayRowModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid())
    return {};
  if (role == Qt::DisplayRole)
    return CellText(index.row(), index.column());
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return {};
}

QVariant DisplayRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole)
    return {};
  if (orientation == Qt::Vertical)
    return QString::number(section + 1);
  // The headings are hall text numbers resolved through HallStr; a section outside the range gives
  // no heading.
  static constexpr int kListHeadings[] = {3451, 3452, 3453};
  static constexpr int kVoteHeadings[] = {3350, 3351, 3352, 3353};
  if (list_ == DisplayList::Vote)
    return section >= 0 && section < 4 ? HallStr(kVoteHeadings[section]) : QVariant();
  return section >= 0 && section < 3 ? HallStr(kListHeadings[section]) : QVariant();
}

void DisplayRowModel::HallLanguageChanged() {
  // Only the horizontal headings are announced as changed, since row numbers do not depend on the
  // language.
  emit headerDataChanged(Qt::Horizontal, 0, std::max(columnCount() - 1, 0));
}

Qt::ItemFlags DisplayRowModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace murmex
