#pragma once

#include "storage/db_connection.h"

namespace murmex::test {

// A council's archive in db: count meetings on consecutive days, each with an agenda of three
// matters, speechesPerMatter speeches on two channels (the third of each matter a reply), an open
// and a closed vote, a roll call and a delegate who left early; every meeting sealed. False when a
// write failed.
bool WriteCouncilArchive(DbConnection& db, int count, int speechesPerMatter = 3);

}  // namespace murmex::test
