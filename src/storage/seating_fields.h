#pragma once

#include <QString>

// Field names of the seating list and its highest seat number, shared by everything that reads or
// writes its rows.
namespace murmex::seating_fields {

inline const QString kSeatNumberID = QStringLiteral("SeatNumberID");
inline const QString kSeatNumber = QStringLiteral("SeatNumber");
inline const QString kOrdinaryDelegateID = QStringLiteral("OrdinaryDelegateID");
inline const QString kDelegateID = QStringLiteral("DelegateID");
inline const QString kDelegateUnitID = QStringLiteral("DelegateUnitID");
inline const QString kPresent = QStringLiteral("Present");
inline const QString kVoting = QStringLiteral("Voting");

inline constexpr int kMaxSeatNumber = 500;

}  // namespace murmex::seating_fields
