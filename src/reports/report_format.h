#pragma once

#include <QString>

#include <optional>

namespace murmex {

// The kinds of file a report can be written to.
enum class ReportFormat { Pdf, Rtf, Csv, Xlsx };

// By the file name's extension, case ignored; nothing for any other extension.
std::optional<ReportFormat> ReportFormatFromFileName(const QString& fileName);
QString ReportFormatExtension(ReportFormat format);  // "rtf", "csv", "xlsx", "pdf"
// One save-dialog filter: "Rich Text (*.RTF)|*.RTF", "Comma Separated Variables (*.CSV)|*.CSV",
// "Excel (*.XLSX)|*.XLSX", "PDF (*.PDF)|*.PDF".
QString ReportFormatFilter(ReportFormat format);
// The same in the form a Qt file dialog takes: "Rich Text (*.RTF)".
QString ReportFormatDialogFilter(ReportFormat format);

// The name of an automatic vote-result export: the matter (or "Murmex Control" when empty),
// " - Short_" or " - Full_", the vote serial number and ".rtf"; each of \ / : * ? < > | becomes
// "_", so the name stays one file within the export folder.
QString AutomaticVoteExportName(const QString& matter, bool shortReport, int voteSerialNumber);
// The full path of that file in exportDir (a separator is put between the two).
QString AutomaticVoteExportPath(const QString& exportDir, const QString& matter, bool shortReport,
                                int voteSerialNumber);

}  // namespace murmex
