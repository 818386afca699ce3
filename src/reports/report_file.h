#pragma once

#include <QByteArray>
#include <QString>

namespace murmex {

// Writes bytes into path through a temporary file that replaces path only when everything was
// written, so a failed export leaves no half file behind.
bool WriteReportFile(const QString& path, const QByteArray& bytes, QString* error);

}  // namespace murmex
