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

// A decimal number cell edited as text: the editor shows the stored number in full (as many
// digits as a vote weight keeps, with the console's decimal comma) and hands the typed text to
// the model, which reads a comma or a point and refuses a text that is no number. A spin box
// would round the number to its own decimals on every commit.
class DecimalTextDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit DecimalTextDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
  // The text the editor starts with: the number with up to 7 significant digits, the
  // precision of a vote weight.
  static QString EditText(const QVariant& value);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
};

}  // namespace murmex
