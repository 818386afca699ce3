/*
 * Keeps the function password as a libsodium password hash in one setting, while still accepting a
 * value in the earlier reversible scramble. Loading copies the stored text into ProgramSettings
 * unchanged. VerifyFunctionPassword and ConfirmFunctionPassword check typed entries against that
 * copy, and Confirm also replaces a matching scrambled value with a fresh hash.
 * StoreFunctionPassword writes either a new hash or an empty value. Password bytes reach libsodium
 * through a holder that zeroes them when it is destroyed.
 */
#include "settings/function_password.h"

#include "settings/program_settings.h"
#include "settings/settings_store.h"

#include <QByteArray>

#include <sodium.h>

namespace murmex {
namespace {

const QString kPasswordValue = QStringLiteral("BasicROVUData_22");

bool SodiumReady() {
  // sodium_init runs once per process, on first use; its result is kept for all later calls.
  static const bool ready = sodium_init() >= 0;
  if (!ready)
    qCCritical(lcSettings) << "the password hashing library could not start";
  return ready;
}

// The password's bytes, wiped when the holder goes away.
class SecretBytes {
 public:
  explicit SecretBytes(const QString& text) : bytes_(text.toUtf8()) {}
  // Zeroes the UTF-8 copy before the array releases it, so the plaintext does not remain in freed
  // memory.
  ~SecretBytes() { sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  const char* data() const { return bytes_.constData(); }
  unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

 private:
  QByteArray bytes_;
};

// The earlier program kept the password as ANSI bytes, which the registry hands over decoded with
// the system code page; elsewhere each character stands for one byte.
QByteArray LegacyBytes(const QString& text) {
#ifdef Q_OS_WIN
  return text.toLocal8Bit();
#else
  return text.toLatin1();
#endif
}

QString LegacyText(const QByteArray& bytes) {
#ifdef Q_OS_WIN
  return QString::fromLocal8Bit(bytes);
#else
  return QString::fromLatin1(bytes);
#endif
}

}  // namespace

QString LegacyScramblePassword(const QString& text) {
  const QByteArray in = LegacyBytes(text);
  QByteArray out(in.size(), '\0');
  // Byte i moves to position size-1-i and becomes (key - byte) masked to 8 bits. For "ab", out[0]
  // = key - 'b' and out[1] = key - 'a'. Applying it twice gives back the input, because the
  // reversal and the subtraction each undo themselves.
  for (qsizetype i = 0; i < in.size(); ++i)
    out[in.size() - 1 - i] =
        static_cast<char>((kLegacyPasswordKey - static_cast<unsigned char>(in[i])) & 0xFF);
  return LegacyText(out);
}

bool IsFunctionPasswordHash(const QString& stored) {
  // Only text that begins with libsodium's hash prefix counts as a hash; anything else is treated
  // as scrambled.
  return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

QString HashFunctionPassword(const QString& password) {
  // An empty password maps to an empty stored value, which means no password.
  if (password.isEmpty())
    return {};
  if (!SodiumReady())
    return {};
  const SecretBytes secret(password);
  char hash[crypto_pwhash_STRBYTES];
  // crypto_pwhash_str writes a NUL-terminated string with its own random salt, so the same
  // password hashes differently each time. A nonzero result means it ran out of memory.
  if (crypto_pwhash_str(hash, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    qCWarning(lcSettings) << "the function password could not be hashed (out of memory)";
    return {};
  }
  return QString::fromLatin1(hash);
}

bool VerifyFunctionPasswordHash(const QString& stored, const QString& entry) {
  if (stored.isEmpty())
    return entry.isEmpty();
  // A scrambled value whose rewriting failed at loading still guards the functions.
  if (!IsFunctionPasswordHash(stored))
    return LegacyScramblePassword(entry) == stored;
  if (!SodiumReady())
    return false;
  const QByteArray hash = stored.toLatin1();
  // crypto_pwhash_str_verify expects a NUL-terminated string that fits a buffer of STRBYTES, so
  // longer stored text is refused here.
  if (hash.size() >= crypto_pwhash_STRBYTES)
    return false;
  const SecretBytes secret(entry);
  return crypto_pwhash_str_verify(hash.constData(), secret.data(), secret.size()) == 0;
}

void LoadFunctionPassword(SettingsStore& store, ProgramSettings& settings) {
  // An earlier scrambled value stays as it is: its key cannot be known for certain, so only a
  // typed password that matches it may replace it (ConfirmFunctionPassword).
  const QString stored = store.ReadStringSetting(kPasswordValue);
  settings.FunctionPasswordHash = stored;
  settings.PasswordRequired = !stored.isEmpty();
}

bool ConfirmFunctionPassword(SettingsStore& store, ProgramSettings& settings,
                             const QString& entry) {
  if (!VerifyFunctionPassword(settings, entry))
    return false;
  const QString& stored = settings.FunctionPasswordHash;
  // Only a nonempty scrambled value is rewritten. If hashing fails, the scrambled value stays and
  // the entry is still accepted.
  if (!stored.isEmpty() && !IsFunctionPasswordHash(stored)) {
    const QString hash = HashFunctionPassword(entry);
    if (!hash.isEmpty()) {
      store.WriteStringSetting(kPasswordValue, hash);
      settings.FunctionPasswordHash = hash;
      qCInfo(lcSettings) << "function password converted to the hashed form";
    }
  }
  return true;
}

bool StoreFunctionPassword(SettingsStore& store, ProgramSettings& settings,
                           const QString& password) {
  const QString hash = HashFunctionPassword(password);
  // An empty password is stored empty and succeeds. A nonempty password whose hash failed returns
  // here, before anything is written.
  if (!password.isEmpty() && hash.isEmpty())
    return false;
  store.WriteStringSetting(kPasswordValue, hash);
  settings.FunctionPasswordHash = hash;
  settings.PasswordRequired = !hash.isEmpty();
  return true;
}

bool VerifyFunctionPassword(const ProgramSettings& settings, const QString& entry) {
  return VerifyFunctionPasswordHash(settings.FunctionPasswordHash, entry);
}

}  // namespace murmex
