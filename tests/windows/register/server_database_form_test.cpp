/*
 * Tests the server connection dialog. Host, port, user, database and SSL mode build a postgresql
 * URI, and OK is enabled only while the fields form an address that reads back unchanged. The
 * dialog can also take a plain service name instead of those fields. A second test walks every
 * child widget to check that no field masks its text and that each control carries an accessible
 * name.
 */
#include "windows/register/server_database_form.h"

#include "common/string_table.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// The host, port and user alone leave OK disabled; the database name completes the address.
TEST(ServerDatabaseFormTest, TheSettingsMakeTheAddressAndOKWaitsForAWholeOne) {
  TServerDatabaseForm form;
  form.show();
  EXPECT_FALSE(form.OKButton()->isEnabled());
  form.NameEdit()->setText(QStringLiteral("Зал 2"));
  form.HostEdit()->setText(QStringLiteral("db.hall"));
  form.PortEdit()->setValue(5433);
  form.UserEdit()->setText(QStringLiteral("murmex_hall"));
  EXPECT_FALSE(form.OKButton()->isEnabled()) << "no database name yet";
  form.DatabaseEdit()->setText(QStringLiteral("murmex_register"));
  form.SslModeBox()->setCurrentText(QStringLiteral("verify-full"));
  ASSERT_TRUE(form.OKButton()->isEnabled());
  EXPECT_EQ(form.SslModeBox()->count(), SslModes().size());
  EXPECT_EQ(form.Entry()->name, QStringLiteral("Зал 2"));
  // The URI is assembled as user@host:port/database with sslmode as the query.
  EXPECT_EQ(form.Entry()->address.ToString(),
            QStringLiteral("postgresql://murmex_hall@db.hall:5433/murmex_register"
                           "?sslmode=verify-full"));

  // Text that would not read back as the same address is not accepted.
  for (const char* bad : {"db hall", "db.hall/x?y"}) {
    form.HostEdit()->setText(QString::fromLatin1(bad));
    EXPECT_FALSE(form.OKButton()->isEnabled()) << bad;
  }
  form.HostEdit()->setText(QStringLiteral("db.hall"));
  // A slash in the database name is refused the same way.
  form.DatabaseEdit()->setText(QStringLiteral("a/b"));
  EXPECT_FALSE(form.OKButton()->isEnabled());

  // A service instead: the other fields step aside and only a plain service name is taken.
  form.ByServiceButton()->setChecked(true);
  EXPECT_FALSE(form.HostEdit()->isEnabled());
  EXPECT_FALSE(form.SslModeBox()->isEnabled());
  EXPECT_FALSE(form.OKButton()->isEnabled());
  form.ServiceEdit()->setText(QStringLiteral("hall2 host=evil"));
  EXPECT_FALSE(form.OKButton()->isEnabled());
  form.ServiceEdit()->setText(QStringLiteral("hall2"));
  ASSERT_TRUE(form.OKButton()->isEnabled());
  EXPECT_EQ(form.Entry()->address.ToString(), QStringLiteral("postgresql:///?service=hall2"));

  // An entry shown again comes back unchanged.
  const ServerEntry kept{QStringLiteral("Секретариат"),
                         *ServerAddress::Parse(QStringLiteral(
                             "postgresql://clerk@10.0.0.5:5432/register?sslmode=require"))};
  // The kept entry has a host, so SetEntry switches back to parameter mode and reproduces the
  // exact address and name.
  form.SetEntry(kept);
  EXPECT_TRUE(form.ByParametersButton()->isChecked());
  ASSERT_TRUE(form.Entry().has_value());
  EXPECT_EQ(form.Entry()->address, kept.address);
  EXPECT_EQ(form.Entry()->name, kept.name);
}

TEST(ServerDatabaseFormTest, NoPasswordFieldAndEveryControlIsNamedForScreenReaders) {
  TServerDatabaseForm form;
  // No QLineEdit uses a masked echo mode, so the form has no password field; the hint points to
  // .pgpass and PGPASSFILE instead.
  for (const QLineEdit* edit : form.findChildren<QLineEdit*>())
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal) << edit->objectName().toStdString();
  for (const QWidget* w : form.findChildren<QWidget*>()) {
    const bool control = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QSpinBox*>(w) ||
                         qobject_cast<const QComboBox*>(w) ||
                         qobject_cast<const QAbstractButton*>(w);
    // Widgets whose object name starts with "qt_" are skipped; every other editable control or
    // button needs an accessible name.
    if (control && !w->objectName().startsWith(QLatin1String("qt_"))) {
      EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
  }
  EXPECT_EQ(form.HostEdit()->accessibleName(), QStringLiteral("Сервер"));
  EXPECT_TRUE(form.PasswordHint()->text().contains(QStringLiteral(".pgpass")));
  EXPECT_TRUE(form.PasswordHint()->text().contains(QStringLiteral("PGPASSFILE")));
  EXPECT_EQ(form.PasswordHint()->accessibleName(), Str(14090));
}

}  // namespace
}  // namespace murmex
