#pragma once

#include "rules/display/display_state.h"

#include <QAbstractTableModel>

namespace murmex {

// One grid of the public display over the display state's row source: the row heads carry the
// row numbers; the speaker and reply grids show name, organisation and function, the vote grid
// the vote text before them. Cells are fetched from the shown row buffer when painted.
class DisplayRowModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  DisplayRowModel(const DisplayState& state, DisplayList list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The text of a cell (column from 0, without the row-number column).
  QString CellText(int row, int column) const;
  // The headings are the hall's texts: shown again when its language changes.
  void HallLanguageChanged();

 private:
  void StateChanged(DisplayState::Aspect aspect);

  const DisplayState& state_;
  DisplayList list_;
  int rows_ = 0;
};

}  // namespace murmex
