/*
 * Checks how the function password is kept in the BasicROVUData_22 setting. StoreFunctionPassword
 * writes a salted argon2id hash into both the store and ProgramSettings, LoadFunctionPassword
 * reads the stored value back as it is, and the Verify functions check a typed entry. A value left
 * in the older scrambled form stays untouched until ConfirmFunctionPassword sees a matching typed
 * password, which replaces it with a hash. The fixture gives each test its own temporary key.ini
 * and reads the raw file bytes to look for recoverable copies of the password.
 */
#include "settings/function_password.h"
#include "settings/program_settings.h"
#include "settings/settings_store.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

class FunctionPasswordTest : public ::testing::Test {
 protected:
  QString Path() const { return dir_.filePath(QStringLiteral("key.ini")); }
  std::unique_ptr<SettingsStore> Open() const { return SettingsStore::OpenFile(Path()); }
  // Returns empty when the file cannot be opened; the test asserts a non-empty file before
  // searching, so a failed read cannot pass the search.
  QByteArray FileBytes() const {
    QFile file(Path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
};

// Every reversible encoding of the password an old or careless store could leave behind.
QList<QByteArray> ReversibleForms(const QString& password) {
  QString reversed = password;
  std::reverse(reversed.begin(), reversed.end());
  QList<QByteArray> forms;
  // Plain and reversed text, each as UTF-8, base64, hex in both letter cases and percent encoding.
  for (const QString& text : {password, reversed}) {
    const QByteArray utf8 = text.toUtf8();
    forms << utf8 << utf8.toBase64() << utf8.toHex() << utf8.toHex().toUpper()
          << utf8.toPercentEncoding();
  }
  // The scramble with every possible key, in both directions.
  for (int key = 0; key < 256; ++key) {
    QByteArray forward, backward;
    // Each byte becomes (key − c) & 0xFF; this is tried for all 256 keys, read in both directions,
    // both as raw bytes and as Latin-1 text re-encoded to UTF-8.
    for (char c : password.toLatin1())
      forward.append(static_cast<char>((key - c) & 0xFF));
    backward = forward;
    std::reverse(backward.begin(), backward.end());
    forms << forward << backward << QString::fromLatin1(forward).toUtf8()
          << QString::fromLatin1(backward).toUtf8();
  }
  return forms;
}

bool ContainsReversibleForm(const QByteArray& file, const QString& password) {
  for (const QByteArray& form : ReversibleForms(password))
    if (file.contains(form))
      return true;
  return false;
}

TEST_F(FunctionPasswordTest, StoredValueIsASaltedHashWithNoReversibleFormOfThePassword) {
  const QString password = QStringLiteral("Zal-Sekret42");
  ProgramSettings settings;
  auto store = Open();
  ASSERT_TRUE(StoreFunctionPassword(*store, settings, password));
  // A non-empty password turns the requirement on.
  EXPECT_TRUE(settings.PasswordRequired);

  const QString stored = store->ReadStringSetting(QStringLiteral("BasicROVUData_22"), {});
  // The store and the settings struct get the same hash string.
  EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
  EXPECT_EQ(stored, settings.FunctionPasswordHash);
  store->Sync();
  const QByteArray file = FileBytes();
  // Syncing first puts the value on disk; an empty file would make the search below pass without
  // checking anything.
  ASSERT_FALSE(file.isEmpty());
  EXPECT_FALSE(ContainsReversibleForm(file, password));

  // Salted: the same password stored again gives another value; both verify.
  ProgramSettings again;
  ASSERT_TRUE(StoreFunctionPassword(*store, again, password));
  // A fresh salt on each call makes the second hash differ, yet each one verifies the same
  // password.
  EXPECT_NE(again.FunctionPasswordHash, stored);
  EXPECT_TRUE(VerifyFunctionPasswordHash(stored, password));
  EXPECT_TRUE(VerifyFunctionPassword(again, password));
}

TEST_F(FunctionPasswordTest, StoredAndLoadedAgainTheSamePasswordIsAccepted) {
  const QString password = QStringLiteral("Пароль 1");
  {
    ProgramSettings settings;
    auto store = Open();
    ASSERT_TRUE(StoreFunctionPassword(*store, settings, password));
  }
  ProgramSettings loaded;
  auto store = Open();
  LoadFunctionPassword(*store, loaded);
  EXPECT_TRUE(loaded.PasswordRequired);
  EXPECT_TRUE(VerifyFunctionPassword(loaded, password));
  // Matching is exact: a changed digit or letter case fails, and so does an empty entry.
  EXPECT_FALSE(VerifyFunctionPassword(loaded, QStringLiteral("Пароль 2")));
  EXPECT_FALSE(VerifyFunctionPassword(loaded, QStringLiteral("пароль 1")));
  EXPECT_FALSE(VerifyFunctionPassword(loaded, QString()));
}

TEST_F(FunctionPasswordTest, EmptyPasswordIsStoredEmptyAndAcceptsOnlyTheEmptyEntry) {
  ProgramSettings settings;
  auto store = Open();
  ASSERT_TRUE(StoreFunctionPassword(*store, settings, QStringLiteral("abc")));
  // An empty password replaces the earlier hash with an empty value while keeping the key, and
  // turns the requirement off; after that only an empty entry verifies.
  ASSERT_TRUE(StoreFunctionPassword(*store, settings, QString()));
  EXPECT_FALSE(settings.PasswordRequired);
  EXPECT_TRUE(store->Contains(QStringLiteral("BasicROVUData_22")));
  EXPECT_EQ(store->ReadStringSetting(QStringLiteral("BasicROVUData_22"), QStringLiteral("x")),
            QString());
  EXPECT_TRUE(VerifyFunctionPassword(settings, QString()));
  EXPECT_FALSE(VerifyFunctionPassword(settings, QStringLiteral("abc")));

  ProgramSettings loaded;
  LoadFunctionPassword(*store, loaded);
  EXPECT_FALSE(loaded.PasswordRequired);
  EXPECT_TRUE(loaded.FunctionPasswordHash.isEmpty());
}

TEST_F(FunctionPasswordTest, OldScrambledValueIsConvertedOnlyWhenATypedPasswordMatchesIt) {
  const QString password = QStringLiteral("old-Pass9");
  // The old scramble undoes itself: applied twice, it gives back the password.
  const QString scrambled = LegacyScramblePassword(password);
  EXPECT_NE(scrambled, password);
  EXPECT_EQ(LegacyScramblePassword(scrambled), password);
  {
    auto store = Open();
    store->WriteStringSetting(QStringLiteral("BasicROVUData_22"), scrambled);
  }
  // The check below does see an old value.
  ASSERT_TRUE(ContainsReversibleForm(FileBytes(), password));
  ProgramSettings loaded;
  auto store = Open();
  LoadFunctionPassword(*store, loaded);
  // Loading alone changes nothing; a wrong entry neither.
  EXPECT_TRUE(loaded.PasswordRequired);
  EXPECT_EQ(store->ReadStringSetting(QStringLiteral("BasicROVUData_22"), {}), scrambled);
  // Typing the stored scrambled text is not the password, so the check fails and the value stays
  // as it was.
  EXPECT_FALSE(ConfirmFunctionPassword(*store, loaded, scrambled));
  EXPECT_EQ(store->ReadStringSetting(QStringLiteral("BasicROVUData_22"), {}), scrambled);

  // The right password converts the stored value into a hash, and afterwards no reversible form of
  // the password remains in the file.
  EXPECT_TRUE(ConfirmFunctionPassword(*store, loaded, password));
  EXPECT_TRUE(IsFunctionPasswordHash(loaded.FunctionPasswordHash));
  EXPECT_TRUE(VerifyFunctionPassword(loaded, password));
  EXPECT_FALSE(VerifyFunctionPassword(loaded, scrambled));
  const QString stored = store->ReadStringSetting(QStringLiteral("BasicROVUData_22"), {});
  EXPECT_EQ(stored, loaded.FunctionPasswordHash);
  store->Sync();
  EXPECT_FALSE(ContainsReversibleForm(FileBytes(), password));
}

TEST_F(FunctionPasswordTest, AValueScrambledWithAnotherKeyIsKeptNotLost) {
  // Scrambled with a key this program does not use: loading must not turn it into a hash of
  // garbage, which would lock the operator out and lose the value.
  QByteArray other;
  // Each byte becomes (0x7A − c) & 0xFF and is prepended, so the result also comes out reversed.
  for (char c : QByteArrayLiteral("chair"))
    other.prepend(static_cast<char>((0x7A - c) & 0xFF));
  const QString stored = QString::fromLatin1(other);
  {
    auto store = Open();
    store->WriteStringSetting(QStringLiteral("BasicROVUData_22"), stored);
  }
  ProgramSettings loaded;
  auto store = Open();
  LoadFunctionPassword(*store, loaded);
  EXPECT_TRUE(loaded.PasswordRequired);
  // The known password does not match this value, so Confirm fails and neither the store nor the
  // loaded value changes.
  EXPECT_FALSE(ConfirmFunctionPassword(*store, loaded, QStringLiteral("chair")));
  EXPECT_EQ(store->ReadStringSetting(QStringLiteral("BasicROVUData_22"), {}), stored);
  EXPECT_EQ(loaded.FunctionPasswordHash, stored);
}

TEST_F(FunctionPasswordTest, MalformedHashAcceptsNothing) {
  // A value with the right prefix but a body that does not parse, or an oversized one, verifies no
  // entry, not even the empty one.
  const QString broken = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$broken");
  EXPECT_FALSE(VerifyFunctionPasswordHash(broken, QString()));
  EXPECT_FALSE(VerifyFunctionPasswordHash(broken, QStringLiteral("broken")));
  EXPECT_FALSE(VerifyFunctionPasswordHash(QStringLiteral("$argon2id$") + QString(200, u'x'),
                                          QStringLiteral("x")));
}

}  // namespace
}  // namespace murmex
