/*
 * Prints and exports ReportDocuments. Print runs the print dialog through the ReportDialogs
 * object, which writes the choice into printer_, then builds and renders the report. Export adds
 * PDF to the formats, builds the report once, runs the save dialog, stores the chosen folder as
 * ReportExportDir and writes the file. PrintDirect and ExportDirect render inside a progress
 * window, report failures through MessageSink, and leave a failure text in lastError_.
 * StandardReportDialogs supplies the Qt print and file dialogs.
 */
#include "windows/reports/report_service.h"

#include "common/string_table.h"
#include "reports/report_export.h"
#include "reports/report_renderer.h"
#include "settings/settings_store.h"
#include "storage/message_sink.h"
#include "storage/write_result.h"
#include "windows/reports/print_progress_form.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcReports, "murmex.reports")

const QString kExportDirSetting = QStringLiteral("ReportExportDir");

// The string id of the message shown when a print ends without printing and the operator did not
// cancel.
constexpr int kNotPrinted = 22130;

// Runs one report with its progress window; the window goes when the run ends, however it ends.
// cancelled tells whether the operator stopped the run in that window.
template <typename Run>
bool WithProgress(QWidget* parent, Run run, bool* cancelled = nullptr) {
  TQRPrintProgressForm progress(parent);
  progress.show();
  // The run gets a callback that answers false once cancel was clicked, so the renderer can stop.
  // The window is local and closes on return.
  const bool done = run([&progress](int percent) { return progress.Step(percent); });
  if (cancelled != nullptr)
    *cancelled = progress.Cancelled();
  return done;
}

void ApplyPrinterSettings(QPrinter& printer, const PrintSettings& settings) {
  // Empty fields keep the printer's defaults: no name keeps the default printer, and no output
  // file keeps printing to a device.
  if (!settings.printerName.isEmpty())
    printer.setPrinterName(settings.printerName);
  if (!settings.outputFileName.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(settings.outputFileName);
  }
  // A copy count below 1, such as 0, becomes 1.
  printer.setCopyCount(std::max(1, settings.copies));
  printer.setPageLayout(ReportPageLayout(settings.orientation));
}

// A printer that writes into a file tells nothing when the disk refuses part of it: the file is
// whole only when it ends as every PDF file ends.
bool PrintFileWhole(const QString& path) {
  QFile file(path);
  // A file that cannot be opened, or is shorter than 16 bytes, counts as incomplete. Otherwise the
  // last 16 bytes are trimmed and must end in "%%EOF"; a file ending in "%%EOF\n" passes.
  if (!file.open(QIODevice::ReadOnly) || file.size() < 16 || !file.seek(file.size() - 16))
    return false;
  return file.read(16).trimmed().endsWith("%%EOF");
}

}  // namespace

QString ExportFileName(const ReportDocument& doc) {
  // Whitespace runs collapse to one blank, then each forbidden character becomes "_"; for example,
  // "Vote: 1/2" gives "Vote_ 1_2". An empty result falls back to a fixed name.
  QString name = doc.heading.simplified();
  for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
    name.replace(c, u'_');
  return name.isEmpty() ? QStringLiteral("Murmex Control") : name;
}

ReportService::ReportService(ReportDialogs& dialogs, SettingsStore& settings, MessageSink& messages)
    : dialogs_(&dialogs), settings_(settings), messages_(messages) {}

bool ReportService::PrinterAvailable() const {
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QString ReportService::ExportDirectory() {
  // A stored folder is used only while it still exists as a directory; nothing is written to the
  // setting here.
  const QString dir = settings_.ReadStringSetting(kExportDirSetting);
  if (!dir.isEmpty() && QFileInfo(dir).isDir())
    return dir;
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool ReportService::Print(QWidget* parent, const Builder& build) {
  // The dialog updates printer_, so the next print dialog starts from the last choice. The report
  // is built only after confirmation.
  if (!dialogs_->RunPrintDialog(parent, printer_))
    return false;
  return PrintDirect(parent, build(), printer_);
}

bool ReportService::PrintDirect(QWidget* parent, const ReportDocument& doc,
                                const PrintSettings& settings) {
  QPrinter printer(QPrinter::HighResolution);
  ApplyPrinterSettings(printer, settings);
  printer.setDocName(doc.heading);
  bool cancelled = false;
  const bool printed = WithProgress(
      parent,
      [&](const ReportProgress& progress) {
        // A render result of zero or less counts as failure, and the job is aborted.
        if (RenderReport(doc, printer, progress) <= 0) {
          printer.abort();
          return false;
        }
        const QString file = printer.outputFileName();
        // With no output file there is nothing to check, so a positive render result counts as
        // printed.
        if (file.isEmpty() || PrintFileWhole(file))
          return true;
        // Nothing half-printed is left to be taken for the report.
        if (QFileInfo(file).isFile())
          QFile::remove(file);
        return false;
      },
      &cancelled);
  // Only the print path sets lastError_ itself; the export path leaves that to ExportReport.
  if (!printed) {
    lastError_ = QStringLiteral("the report was not printed");
    qCInfo(lcReports) << "print of" << doc.heading << "ended without printing";
    // The operator who cancelled knows; a printer that refused is news to him.
    if (!cancelled)
      Tell(messages_, WriteResult::Failed(kNotPrinted));
  }
  return printed;
}

std::optional<QString> ReportService::Export(QWidget* parent, const QString& title,
                                             QList<ReportFormat> formats, const Builder& build) {
  // PDF is appended last unless already named, so it is the default only when the caller put it
  // first.
  if (!formats.contains(ReportFormat::Pdf))
    formats.append(ReportFormat::Pdf);
  // The report is built once: its heading names the file offered, and it is what is written.
  const ReportDocument doc = build();
  const std::optional<ExportChoice> choice =
      dialogs_->RunSaveDialog(parent, title, ExportDirectory(), ExportFileName(doc), formats);
  // A chosen empty path is treated like a cancel.
  if (!choice || choice->path.isEmpty())
    return std::nullopt;
  // The folder is stored before writing, so a failed write still changes ReportExportDir.
  settings_.WriteStringSetting(kExportDirSetting, QFileInfo(choice->path).absolutePath());
  if (!ExportDirect(parent, doc, choice->path, choice->format))
    return std::nullopt;
  return choice->path;
}

bool ReportService::ExportDirect(QWidget* parent, const ReportDocument& doc, const QString& path,
                                 ReportFormat format) {
  const bool written = WithProgress(parent, [&](const ReportProgress& progress) {
    // ExportReport writes its failure text into lastError_, which is then logged.
    return ExportReport(doc, path, format, &lastError_, progress);
  });
  if (!written) {
    qCWarning(lcReports) << "export to" << path << "failed:" << lastError_;
    messages_.ShowMessage(7012, {}, MessageIcon::Stop);
  }
  return written;
}

// The dialog starts from settings, and settings change only when the dialog is accepted.
bool StandardReportDialogs::RunPrintDialog(QWidget* parent, PrintSettings& settings) {
  QPrinter printer(QPrinter::HighResolution);
  ApplyPrinterSettings(printer, settings);
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  settings.printerName = printer.printerName();
  settings.copies = printer.copyCount();
  settings.orientation = printer.pageLayout().orientation();
  settings.outputFileName = printer.outputFileName();
  return true;
}

std::optional<ExportChoice> StandardReportDialogs::RunSaveDialog(
    QWidget* parent, const QString& title, const QString& directory, const QString& fileName,
    const QList<ReportFormat>& formats) {
  QFileDialog dialog(parent, title, directory);
  // The first format gives the initial extension and the default suffix. On an empty list,
  // value(0) yields a default-constructed format.
  dialog.selectFile(fileName + u'.' + ReportFormatExtension(formats.value(0)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (ReportFormat f : formats)
    filters.append(ReportFormatDialogFilter(f));
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(ReportFormatExtension(formats.value(0)));
  // Filters and formats share indices, so choosing a filter switches the default suffix to that
  // format's extension.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, filters, formats](const QString& filter) {
                     const qsizetype i = filters.indexOf(filter);
                     if (i >= 0)
                       dialog.setDefaultSuffix(ReportFormatExtension(formats[i]));
                   });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  // A selected filter that is not in the list gives -1, which is clamped to 0, so the first format
  // is used.
  const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
  ExportChoice choice;
  choice.path = dialog.selectedFiles().constFirst();
  choice.format = formats.value(std::max<qsizetype>(chosen, 0));
  // A name typed with another offered extension is written in that format.
  const std::optional<ReportFormat> typed = ReportFormatFromFileName(choice.path);
  if (typed && formats.contains(*typed))
    choice.format = *typed;
  return choice;
}

}  // namespace murmex
