#pragma once

#include <QWidget>

class QPushButton;
class QTableView;

namespace murmex {

class BatteryTableModel;
class UnitsHost;

// The battery list of the delegate units that have reported during the conference: name, seat,
// normal or low, and the time of the last report. Units with a low battery stand out in the
// warning colour.
class TBattStatForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDesignLeft = 300;
  static constexpr int kDesignTop = 200;
  static constexpr int kDesignWidth = 429;
  static constexpr int kDesignHeight = 241;
  static constexpr int kMinWidth = 250;
  static constexpr int kMinHeight = 150;

  explicit TBattStatForm(UnitsHost& host, QWidget* parent = nullptr);

  // The controller changed entry index; the list holds count entries with the placeholder.
  void BatteryEntryChanged(int index, int count);
  // The list was emptied (a conference started or stopped).
  void ResetTable();

  QTableView* Table() const { return table_; }
  BatteryTableModel* Model() const { return model_; }
  QPushButton* ExitButton() const { return exitButton_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate();
  void SizeColumns();
  void CountLowBatteries();

  UnitsHost& host_;
  BatteryTableModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  QPushButton* exitButton_ = nullptr;
};

}  // namespace murmex
