#include "app/program_identity.h"

namespace murmex {

QString ApplicationTitle() {
  return QStringLiteral("Murmex Control");
}

QString ProgramVersion() {
  return QStringLiteral(MURMEX_VERSION);
}

}  // namespace murmex
