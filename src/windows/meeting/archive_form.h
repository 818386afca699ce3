#pragma once

#include "reports/report_document.h"
#include "reports/speaking_statistics.h"
#include "storage/meeting_archive.h"
#include "storage/meeting_journal.h"

#include <QDialog>
#include <QList>

#include <optional>

class QChartView;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace murmex {

class DbConnection;
class MessageSink;
class ReportService;

// The meeting archive: the meetings of the open database newest first, narrowed by a date range
// and a text; the selected meeting's minutes beside them, printed and exported as every report;
// and the speaking statistics of the date range as a sortable table with a bar chart of speaking
// time, beside a chart of the selected meeting's vote results. The list, the minutes and the
// figures come from the journal; the window only shows them.
class TArchiveForm : public QDialog {
 public:
  TArchiveForm(DbConnection& db, MessageSink& messages, QWidget* parent = nullptr);

  void SetReportService(ReportService* reports);
  // Reads the archive again; every opening calls it.
  void Reload();
  // Selects the meeting in the list (when the filter shows it) and shows its minutes.
  void SelectMeeting(qint64 meetingId);
  int exec() override;

 private:
  void ApplyFilter();
  void ShowSelected();
  // Reads the statistics of the date range when their page is on view.
  void ShowStatistics();
  void FillStatistics();
  void ShowVoteChart();
  void UpdateButtons();
  bool OnStatistics() const;
  const QList<SpeakingFigures>& ChosenFigures() const;
  // The minutes or the statistics, as the page on view shows them, with its chart.
  ReportDocument Shown() const;
  void PrintShown();
  void ExportShown();

  DbConnection& db_;
  MessageSink& messages_;
  ReportService* reports_ = nullptr;
  QList<ArchivedMeeting> meetings_;
  QList<qint64> shownIds_;
  std::optional<MeetingRecord> record_;
  std::optional<SpeakingStatistics> statistics_;

  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QLineEdit* text_ = nullptr;
  QTableWidget* list_ = nullptr;
  QTableWidget* minutes_ = nullptr;
  QTabWidget* views_ = nullptr;
  QComboBox* grouping_ = nullptr;
  QTableWidget* statisticsTable_ = nullptr;
  QChartView* speakingChart_ = nullptr;
  QChartView* voteChart_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace murmex
