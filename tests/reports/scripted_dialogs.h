/*
 * Test double for the report dialogs: each call is answered from fields the test sets beforehand,
 * and the arguments offered are kept for later checks.
 */
#pragma once

#include "windows/reports/report_service.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace murmex::test {

// Answers the print and save dialogs for the operator and records what they offered.
class ScriptedDialogs : public ReportDialogs {
 public:
  bool RunPrintDialog(QWidget*, PrintSettings& settings) override {
    ++printDialogs;
    // An empty printToFile answers as a cancelled dialog; otherwise printing goes to that file.
    if (printToFile.isEmpty())
      return false;
    settings.outputFileName = printToFile;
    return true;
  }
  std::optional<ExportChoice> RunSaveDialog(QWidget*, const QString& title, const QString& dir,
                                            const QString& fileName,
                                            const QList<ReportFormat>& formats) override {
    titles.append(title);
    directories.append(dir);
    fileNames.append(fileName);
    // Only the formats of the latest call are kept, while titles, folders and names pile up per
    // call.
    offered = formats;
    if (saveAs.isEmpty())
      return std::nullopt;
    // chosenFilter indexes the offered formats; an index out of range yields a default
    // ReportFormat through QList::value.
    return ExportChoice{saveAs, formats.value(chosenFilter)};
  }

  QString printToFile;
  int printDialogs = 0;
  QString saveAs;
  int chosenFilter = 0;
  QStringList titles;
  QStringList directories;
  QStringList fileNames;
  QList<ReportFormat> offered;
};

}  // namespace murmex::test
