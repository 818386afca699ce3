/*
 * Three item delegates for the register's grids, each pairing an editor widget with rules for what
 * reaches the model. LookupComboDelegate shows texts but writes keys, PickListDelegate writes
 * typed or chosen text (or a time), and DecimalTextDelegate passes a number to and from locale
 * text. The lookup combo, the pick-list combo and the decimal editor store nothing when the editor
 * ends on the value the cell already holds.
 */
#include "windows/register/grid_delegates.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QTime>

namespace murmex {

LookupComboDelegate::LookupComboDelegate(std::function<Choices()> choices, QObject* parent)
    : QStyledItemDelegate(parent), choices_(std::move(choices)) {}

QWidget* LookupComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex&) const {
  auto* combo = new QComboBox(parent);
  // The blank first entry carries an invalid QVariant, so choosing it clears the key.
  combo->addItem(QString(), QVariant());
  // The choices are fetched anew for every editor, so the list follows the other table's current
  // rows.
  for (const auto& [text, key] : choices_())
    combo->addItem(text, key);
  return combo;
}

void LookupComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = static_cast<QComboBox*>(editor);
  const QVariant key = index.data(Qt::EditRole);
  // An empty cell and a key no longer among the choices (findData gives -1) both land on the blank
  // entry.
  const int at = key.isValid() ? combo->findData(key) : 0;
  combo->setCurrentIndex(at < 0 ? 0 : at);
}

void LookupComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
  auto* combo = static_cast<QComboBox*>(editor);
  const QVariant chosen = combo->currentData();
  if (chosen != index.data(Qt::EditRole))
    model->setData(index, chosen, Qt::EditRole);
}

QWidget* PickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  // Without a pick list the cell gets the standard editor and the standard commit below.
  if (items_.isEmpty())
    return QStyledItemDelegate::createEditor(parent, option, index);
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  combo->addItems(items_);
  return combo;
}

void PickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    combo->setCurrentText(index.data(Qt::DisplayRole).toString());
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void PickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    const QString text = combo->currentText();
    if (text == index.data(Qt::DisplayRole).toString())
      return;
    if (!timeValues_) {
      model->setData(index, text, Qt::EditRole);
      return;
    }
    // Only an exact hh:mm:ss text becomes a time: "09:30:00" is stored as a QTime, an empty text
    // clears the cell, and a text such as "9:30" is dropped, leaving the cell as it was.
    const QTime time = QTime::fromString(text, QStringLiteral("hh:mm:ss"));
    if (time.isValid() || text.isEmpty())
      model->setData(index, time.isValid() ? QVariant(time) : QVariant(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

QString DecimalTextDelegate::EditText(const QVariant& value) {
  if (!value.isValid() || value.isNull())
    return QString();
  QLocale locale;
  // Up to 7 significant digits and no group separator: 1234.5678 shows as 1234.568, written with
  // the locale's decimal mark.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value.toDouble(), 'g', 7);
}

QWidget* DecimalTextDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex&) const {
  return new QLineEdit(parent);
}

void DecimalTextDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  static_cast<QLineEdit*>(editor)->setText(EditText(index.data(Qt::EditRole)));
}

void DecimalTextDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
  const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
  // An editor opened and left unchanged stores nothing, not even a rounding.
  if (text == EditText(index.data(Qt::EditRole)))
    return;
  // A cleared field stores an invalid QVariant; any other text goes to the model as a string for
  // it to read.
  model->setData(index, text.isEmpty() ? QVariant() : QVariant(text), Qt::EditRole);
}

}  // namespace murmex
