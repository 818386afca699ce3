#pragma once

#include "reports/report_document.h"
#include "storage/meeting_archive.h"
#include "storage/meeting_journal.h"

#include <QDialog>
#include <QList>

#include <optional>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace murmex {

class DbConnection;
class MessageSink;
class ReportService;

// The meeting archive: the meetings of the open database newest first, narrowed by a date range
// and a text; the selected meeting's minutes beside them, printed and exported as every report.
// The list and the minutes come from the journal; the window only shows them.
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
  void UpdateButtons();
  void PrintMinutes();
  void ExportMinutes();
  ReportDocument Minutes() const;

  DbConnection& db_;
  MessageSink& messages_;
  ReportService* reports_ = nullptr;
  QList<ArchivedMeeting> meetings_;
  QList<qint64> shownIds_;
  std::optional<MeetingRecord> record_;

  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QLineEdit* text_ = nullptr;
  QTableWidget* list_ = nullptr;
  QTableWidget* minutes_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace murmex
