/*
 * Turns a Table::PostError into the WriteResult the operator sees. Each error kind maps to its own
 * message id. The field's definition supplies the size for a value that is too long, and chooses
 * between the number wording and the general value wording for a value that cannot be read.
 */
#include "storage/post_refusal.h"

#include "storage/table_def.h"

namespace murmex {
namespace {

constexpr int kRequired = 22140;
constexpr int kTooLong = 22141;
constexpr int kOutOfRange = 22142;
constexpr int kDatabase = 22143;
constexpr int kNotANumber = 22144;
constexpr int kNotAValue = 22145;

}  // namespace

WriteResult PostRefusal(const Table& table, Table::PostError error, const QString& field) {
  const FieldDef* def = table.Def().Field(field);
  switch (error) {
    case Table::PostError::None:
    case Table::PostError::Refused:
      return WriteResult::Done();
    case Table::PostError::NotEditing:
    case Table::PostError::Database:
      return WriteResult::Failed(kDatabase);
    case Table::PostError::Required:
      return WriteResult::Failed(kRequired);
    case Table::PostError::TooLong:
      // An unknown field reports size 0.
      return WriteResult::Failed(kTooLong, {def != nullptr ? def->size : 0});
    case Table::PostError::OutOfRange:
      return WriteResult::Failed(kOutOfRange, {-32768, 32767});
    case Table::PostError::Unreadable:
      // A known field that is neither text nor time gets the number wording. An unknown field, a
      // text field or a time field gets the general value wording.
      if (def != nullptr && def->type != FieldType::String && def->type != FieldType::Time)
        return WriteResult::Failed(kNotANumber);
      return WriteResult::Failed(kNotAValue);
  }
  return WriteResult::Failed(kDatabase);
}

}  // namespace murmex
