#pragma once

#include <QString>

namespace murmex {

class SettingsStore;
struct ProgramSettings;

// The function password is stored under BasicROVUData_22 as a salted Argon2id hash
// (libsodium's crypto_pwhash_str, interactive limits); an empty value means no password.
// Earlier versions stored a reversible scramble; such a value is kept until the operator types a
// password that matches it, which then replaces it by its hash.

// The byte constant of the earlier scramble (reverse, then each code c becomes (K - c) mod 256).
inline constexpr int kLegacyPasswordKey = 0xC5;

// The earlier scramble; it is its own inverse.
QString LegacyScramblePassword(const QString& text);

// True when the stored text is a hash of this kind (as opposed to the earlier scramble).
bool IsFunctionPasswordHash(const QString& stored);

// A new salted hash of the password; empty for an empty password, and empty when hashing
// fails (then nothing may be stored).
QString HashFunctionPassword(const QString& password);

// Checks an entry against a stored value. An empty stored value accepts only the empty entry.
bool VerifyFunctionPasswordHash(const QString& stored, const QString& entry);

// Start-up read of BasicROVUData_22 (read-or-create with an empty default): fills
// FunctionPasswordHash and PasswordRequired. A value in the earlier scrambled form is kept
// unchanged.
void LoadFunctionPassword(SettingsStore& store, ProgramSettings& settings);

// The check of a typed password: true when it is the password in force. A stored value in the
// earlier scrambled form that the entry matches is then rewritten as a hash.
bool ConfirmFunctionPassword(SettingsStore& store, ProgramSettings& settings, const QString& entry);

// A new password from the configuration dialog: hashes and stores it and sets PasswordRequired;
// the empty password is stored empty and clears PasswordRequired. False (and nothing changed)
// when the hash could not be made.
bool StoreFunctionPassword(SettingsStore& store, ProgramSettings& settings,
                           const QString& password);

// The check behind AskPassword: true when the entry is the function password in force.
bool VerifyFunctionPassword(const ProgramSettings& settings, const QString& entry);

}  // namespace murmex
