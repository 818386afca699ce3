#pragma once

#include <QStringList>
#include <QTextStream>

namespace murmex {

// Exit codes of murmex-import-legacy.
inline constexpr int kImportDone = 0;
// Done; rows that could not come over, or tables that could not be read, are listed.
inline constexpr int kImportDoneWithRefusals = 1;
inline constexpr int kImportBadInput = 2;  // nothing written

// murmex-import-legacy SOURCE_DIR [--profile DIR] [--dry-run] [--registry FILE]: brings an older
// installation's databases and seating views (and, with --registry, its settings exported from
// the registry) into the console's data, as the database manager does. args without the
// program's name.
int RunImportLegacyCommand(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace murmex
