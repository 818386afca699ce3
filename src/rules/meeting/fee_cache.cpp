/*
 * Groups the fee step table by fee type into a cache that the fee computation searches by id.
 */
#include "rules/meeting/fee_cache.h"

namespace murmex {

// An invalid time yields 0; 10:30:59 gives 630.
qint32 FeeStepMinutes(QTime feeTime) {
  if (!feeTime.isValid()) {
    return 0;
  }
  // Integer arithmetic: a day fraction times 1440 can land just below a whole minute.
  return feeTime.msecsSinceStartOfDay() / 60000;
}

// Each fee type scans every row, so its steps keep the feeRows order, and rows of a type not
// listed match no entry.
QList<feecache> RebuildFeeCache(const QList<FeeTypeRow>& feeTypes, const QList<FeeRow>& feeRows) {
  QList<feecache> cache;
  cache.reserve(feeTypes.size());
  for (const FeeTypeRow& type : feeTypes) {
    feecache entry;
    entry.feeTypeId = type.feeTypeId;
    entry.feeMethod = type.feeMethod;
    for (const FeeRow& row : feeRows) {
      if (row.feeTypeId == type.feeTypeId) {
        entry.steps.append(feedata{row.feeAmount, FeeStepMinutes(row.feeTime)});
      }
    }
    cache.append(std::move(entry));
  }
  return cache;
}

const feecache* FindFeeType(const QList<feecache>& cache, qint32 feeTypeId) {
  for (const feecache& entry : cache) {
    if (entry.feeTypeId == feeTypeId) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace murmex
