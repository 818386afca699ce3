/*
 * Writes the bytes through QSaveFile; a failed open, a short write or a failed commit returns
 * false, with the file's error text when error is given.
 */
#include "reports/report_file.h"

#include <QSaveFile>

namespace murmex {

bool WriteReportFile(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error)
      *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace murmex
