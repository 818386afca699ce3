#pragma once

#include "storage/table.h"
#include "storage/write_result.h"

namespace murmex {

// What the operator is told when a typed value or a row was not stored for error (see
// Table::PostError): which kind of value was wrong and that the row kept what it had. Done for
// a refusal the data module's rules have told themselves, and for no error.
WriteResult PostRefusal(const Table& table, Table::PostError error, const QString& field);

}  // namespace murmex
