#pragma once

#include <QList>
#include <QPair>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariant>

#include <functional>

namespace murmex {

// A cell edited by choosing a row of another table: the list shows the rows' texts and the
// choice stores that row's key (an empty first entry clears it).
class LookupComboDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using Choices = QList<QPair<QString, QVariant>>;
  LookupComboDelegate(std::function<Choices()> choices, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 private:
  std::function<Choices()> choices_;
};

// A text cell with a pick list: any text may be typed, or one of the list chosen.
class PickListDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit PickListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
  void SetItems(const QStringList& items) { items_ = items; }
  const QStringList& Items() const { return items_; }
  // The column holds times of day: a chosen "hh:mm:ss" text is stored as a time.
  void SetTimeValues(bool on) { timeValues_ = on; }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 private:
  QStringList items_;
  bool timeValues_ = false;
};

}  // namespace murmex
