#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class QTableWidget;

namespace murmex {

struct RegisterImportPlan;

// The preview of a delegate list import: how the file's columns map to the register's fields,
// the first rows, and the rows that cannot be imported with their lines. Nothing is written
// until the operator accepts the import of the valid rows.
class TImportRegisterForm : public QDialog {
  Q_OBJECT

 public:
  TImportRegisterForm(const RegisterImportPlan& plan, QWidget* parent = nullptr);

  QTableWidget* MappingGrid() const { return mapping_; }
  QTableWidget* PreviewGrid() const { return preview_; }
  QListWidget* ProblemList() const { return problems_; }
  QPushButton* ImportButton() const { return import_; }

 private:
  QTableWidget* mapping_ = nullptr;
  QTableWidget* preview_ = nullptr;
  QListWidget* problems_ = nullptr;
  QPushButton* import_ = nullptr;
};

}  // namespace murmex
