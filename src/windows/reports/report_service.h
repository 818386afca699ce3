#pragma once

#include "reports/print_settings.h"
#include "reports/report_document.h"
#include "reports/report_format.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace murmex {

class MessageSink;
class SettingsStore;

// The program settings that the layouts print with, read when a report is built.
struct ReportSettings {
  QString reportHeader;  // ReportHeader
  int feeMethod = 0;     // FeeMethod
  bool nonVotingVotersAreAbsent = false;
};

// The file name an export offers for doc: its heading, with the characters a file name cannot
// hold replaced by "_".
QString ExportFileName(const ReportDocument& doc);

// The file an export save dialog chose.
struct ExportChoice {
  QString path;
  ReportFormat format = ReportFormat::Rtf;
};

// The dialogs a report command runs: the main window's print dialog and a save dialog. The
// console shows the standard dialogs (StandardReportDialogs); tests answer for the operator.
class ReportDialogs {
 public:
  virtual ~ReportDialogs() = default;
  // Starts from settings and writes the operator's choice back; false when cancelled.
  virtual bool RunPrintDialog(QWidget* parent, PrintSettings& settings) = 0;
  // title; the initial directory; the file name offered (the report's name, without its
  // extension); the offered formats in order (the first is chosen when the dialog opens, and
  // its extension is the default); overwrite prompt. Nothing when cancelled.
  virtual std::optional<ExportChoice> RunSaveDialog(QWidget* parent, const QString& title,
                                                    const QString& directory,
                                                    const QString& fileName,
                                                    const QList<ReportFormat>& formats) = 0;
};

// What every window calls to print or export one of its reports. The report content is built
// only after the operator confirmed the dialog (builders read the tables at that moment and give
// them back as they were). A progress window with a cancel button accompanies each run.
class ReportService {
 public:
  using Builder = std::function<ReportDocument()>;

  // A failed export is reported through messages (string 7012).
  ReportService(ReportDialogs& dialogs, SettingsStore& settings, MessageSink& messages);

  // The main window's printer settings (printer, copies, orientation) that each print dialog
  // starts from and that its printer settings command changes.
  PrintSettings& Printer() { return printer_; }

  // Where the current program settings come from (the main window's ProgramSettings).
  void SetSettingsSource(std::function<ReportSettings()> source) {
    settingsSource_ = std::move(source);
  }
  // The dialogs the commands run from now on (tests answer them for the operator).
  void UseDialogs(ReportDialogs& dialogs) { dialogs_ = &dialogs; }
  // Whether the system has a printer (print commands are offered only then).
  bool PrinterAvailable() const;

  ReportSettings Settings() const { return settingsSource_ ? settingsSource_() : ReportSettings{}; }

  // Print command: the print dialog, then the report to the chosen printer. False when the
  // operator cancelled (dialog or progress window) or the printer failed.
  [[nodiscard]] bool Print(QWidget* parent, const Builder& build);
  // Export command: the save dialog titled title starting in ReportExportDir with the offered
  // formats (PDF is always offered as well), then the report written in the chosen format;
  // ReportExportDir becomes the chosen file's folder. Answers the written file, nothing when
  // cancelled or failed (a failure is reported to the operator).
  [[nodiscard]] std::optional<QString> Export(QWidget* parent, const QString& title,
                                              QList<ReportFormat> formats, const Builder& build);

  // Without dialogs: the automatic prints and exports after a vote.
  [[nodiscard]] bool PrintDirect(QWidget* parent, const ReportDocument& doc,
                                 const PrintSettings& settings);
  [[nodiscard]] bool ExportDirect(QWidget* parent, const ReportDocument& doc, const QString& path,
                                  ReportFormat format);

  // ReportExportDir (read-or-create with the user's documents folder as its default).
  QString ExportDirectory();

  QString LastError() const { return lastError_; }

 private:
  ReportDialogs* dialogs_;
  SettingsStore& settings_;
  MessageSink& messages_;
  PrintSettings printer_;
  std::function<ReportSettings()> settingsSource_;
  QString lastError_;
};

// The standard print and save dialogs.
class StandardReportDialogs : public ReportDialogs {
 public:
  bool RunPrintDialog(QWidget* parent, PrintSettings& settings) override;
  std::optional<ExportChoice> RunSaveDialog(QWidget* parent, const QString& title,
                                            const QString& directory, const QString& fileName,
                                            const QList<ReportFormat>& formats) override;
};

}  // namespace murmex
