#pragma once

#include <QList>
#include <QString>
#include <QTime>
#include <QtGlobal>

namespace murmex {

// A row of the fee type table as the register reads it (in fee name order).
struct FeeTypeRow {
  qint32 feeTypeId = 0;
  QString feeMethod;  // the per-hour or per-period text
};

// A row of the fee step table (in stored order).
struct FeeRow {
  qint32 feeTypeId = 0;
  double feeAmount = 0.0;
  QTime feeTime;  // null counts as 00:00
};

// One fee step: the amount and the stay in whole minutes from which it applies.
struct feedata {
  double amount = 0.0;
  qint32 minutes = 0;
};

// One fee type with its steps in the fee table's stored order (not sorted by time).
struct feecache {
  qint32 feeTypeId = 0;
  QString feeMethod;
  QList<feedata> steps;
};

// Whole minutes of a step's time of day; seconds are dropped.
qint32 FeeStepMinutes(QTime feeTime);

// One entry per fee type in the given order, each with the steps of that type in the order of
// feeRows. Steps of an unknown fee type are left out.
QList<feecache> RebuildFeeCache(const QList<FeeTypeRow>& feeTypes, const QList<FeeRow>& feeRows);

// The entry whose fee type is feeTypeId, or nullptr (the delegate has no fee type).
const feecache* FindFeeType(const QList<feecache>& cache, qint32 feeTypeId);

}  // namespace murmex
