/*
 * Supplies the fixed program title and the build-defined version string.
 */
#include "app/program_identity.h"

namespace murmex {

QString ProgramTitle() {
  return QStringLiteral("Murmex Control");
}

QString ProgramVersion() {
  return QStringLiteral(MURMEX_VERSION);
}

}  // namespace murmex
