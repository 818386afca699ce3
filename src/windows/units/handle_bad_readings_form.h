#pragma once

#include <QAbstractTableModel>
#include <QDialog>

class QPushButton;
class QGroupBox;
class QTableView;

namespace murmex {

class MessageSink;
class SeatInformation;
class VotePolling;
class VoteSession;

// The grid of the bad-readings window: one row per voter whose unit did not answer, and one
// blank data row while there is none (the has-entries mark is then 0).
class BadReadingModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  BadReadingModel(VoteSession& session, SeatInformation& seats, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetEmphasizeManual(bool on) { emphasize_ = on; }
  // 0 while the list is empty, 1 otherwise.
  int HasEntries() const { return hasEntries_; }
  // Follows the list: rows added or taken, cells redrawn.
  void Reload();

 private:
  VoteSession& session_;
  SeatInformation& seats_;
  int rows_ = 1;
  int hasEntries_ = 0;
  bool emphasize_ = false;
};

// The bad-readings window: the operator enters the vote of a voter whose unit did not answer,
// has it polled again, or ends the final sweep with the bad readings left.
class THandleBadReadingsForm : public QDialog {
  Q_OBJECT
 public:
  THandleBadReadingsForm(VoteSession& session, VotePolling& votes, SeatInformation& seats,
                         MessageSink& messages, QWidget* parent = nullptr);

  // Manual votes shown in capitals.
  void SetEmphasizeManual(bool on) { model_->SetEmphasizeManual(on); }
  // The list or a manual vote changed: the buttons come back and the grid is redrawn.
  void BadReadingsChanged();
  void EnableButtons(bool enabled);

  QTableView* BadReadingShowStringGrid() const { return grid_; }
  BadReadingModel* Model() const { return model_; }
  QPushButton* YesButton() const { return yesButton_; }
  QPushButton* NoButton() const { return noButton_; }
  QPushButton* AbstainButton() const { return abstainButton_; }
  QPushButton* NoVoteButton() const { return noVoteButton_; }
  QPushButton* TryAgainButton() const { return tryAgainButton_; }
  QPushButton* FinishVoteButton() const { return finishButton_; }
  QPushButton* OKButton() const { return okButton_; }

  void ManualVoteClick(int key);
  void TryAgainButtonClick();
  void FinishVoteButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int CurrentListIndex() const;
  void SizeColumns();

  VoteSession& session_;
  VotePolling& votes_;
  MessageSink& messages_;
  BadReadingModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QGroupBox* voterControlGroupBox_ = nullptr;
  QPushButton* yesButton_ = nullptr;
  QPushButton* noButton_ = nullptr;
  QPushButton* abstainButton_ = nullptr;
  QPushButton* noVoteButton_ = nullptr;
  QPushButton* tryAgainButton_ = nullptr;
  QPushButton* finishButton_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

}  // namespace murmex
