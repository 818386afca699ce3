/*
 * A dialog where the operator names a PostgreSQL server database and says how to reach it: either
 * by host, port, database, user and SSL mode, or by a service name. The constructor builds the
 * widgets and connects each text edit and the parameters radio button to Update. Update enables
 * the fields of the chosen way and enables OK only while Entry yields a value. Entry trims the
 * fields, keeps only the chosen way's settings, and accepts them only when the address survives a
 * round trip through ToString and Parse. AskServerEntry fills the form with SetEntry, runs it, and
 * answers Entry after acceptance.
 */
#include "windows/register/server_database_form.h"

#include "common/string_table.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace murmex {
namespace {

// The port shown on a fresh form, and whenever an entry's stored port is zero or negative; 5432 is
// PostgreSQL's standard port.
constexpr int kDefaultPort = 5432;

// Removes every accelerator mark, so a caption such as "&Host:" becomes "Host:".
QString Caption(int id) {
  return Str(id).remove(u'&');
}

// A labelled field of the form; the caption is also the field's accessible name, so that
// screen readers and outside checks find it.
template <typename Field>
Field* AddRow(QFormLayout* form, int captionId, Field* field, const char* name) {
  field->setObjectName(QString::fromLatin1(name));
  // One trailing colon is dropped as well, so "&Host:" gives the accessible name "Host". The label
  // keeps the full caption, so its accelerator moves focus to the buddy field.
  field->setAccessibleName(Caption(captionId).chopped(Caption(captionId).endsWith(u':') ? 1 : 0));
  auto* label = new QLabel(Str(captionId));
  label->setBuddy(field);
  form->addRow(label, field);
  return field;
}

}  // namespace

TServerDatabaseForm::TServerDatabaseForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("ServerDatabaseForm"));
  setWindowTitle(Str(14080));

  auto* top = new QFormLayout;
  // The fields are created without a parent and are reparented to the dialog once their form
  // layouts are added under the dialog's layout.
  name_ = AddRow(top, 14081, new QLineEdit, "NameEdit");

  byParameters_ = new QRadioButton(Str(14082), this);
  byParameters_->setObjectName(QStringLiteral("ByParametersButton"));
  byParameters_->setAccessibleName(Caption(14082));
  // Both radio buttons have the dialog as parent, so Qt's auto-exclusivity keeps exactly one of
  // them checked; the parameters way is the default.
  byParameters_->setChecked(true);
  auto* parameters = new QFormLayout;
  host_ = AddRow(parameters, 14083, new QLineEdit, "HostEdit");
  port_ = AddRow(parameters, 14084, new QSpinBox, "PortEdit");
  // The lowest value is 1, so the spin box never yields port 0.
  port_->setRange(1, 65535);
  port_->setValue(kDefaultPort);
  database_ = AddRow(parameters, 14085, new QLineEdit, "DatabaseEdit");
  user_ = AddRow(parameters, 14086, new QLineEdit, "UserEdit");
  sslMode_ = AddRow(parameters, 14087, new QComboBox, "SslModeBox");
  sslMode_->addItems(SslModes());
  // The selection changes only if SslModes() contains "prefer"; otherwise the box keeps its first
  // item.
  sslMode_->setCurrentText(QStringLiteral("prefer"));

  byService_ = new QRadioButton(Str(14088), this);
  byService_->setObjectName(QStringLiteral("ByServiceButton"));
  byService_->setAccessibleName(Caption(14088));
  auto* serviceForm = new QFormLayout;
  service_ = AddRow(serviceForm, 14089, new QLineEdit, "ServiceEdit");

  hint_ = new QLabel(Str(14090), this);
  hint_->setObjectName(QStringLiteral("PasswordHint"));
  hint_->setWordWrap(true);
  hint_->setAccessibleName(Str(14090));
  hint_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(Str(62), QDialogButtonBox::AcceptRole);
  ok_->setObjectName(QStringLiteral("OKButton"));
  ok_->setAccessibleName(Caption(62));
  ok_->setDefault(true);
  QPushButton* cancel = buttons->addButton(Str(63), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  cancel->setAccessibleName(Caption(63));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The settings of each way to connect sit indented under its choice.
  const int indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 6;
  parameters->setContentsMargins(indent, 0, 0, 0);
  serviceForm->setContentsMargins(indent, 0, 0, 0);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(byParameters_);
  layout->addLayout(parameters);
  layout->addWidget(byService_);
  layout->addLayout(serviceForm);
  layout->addWidget(hint_);
  layout->addWidget(buttons);
  setMinimumWidth(460);

  // The port spin box and the SSL mode box are not connected, so changing only them does not
  // re-evaluate OK.
  for (QLineEdit* edit : {name_, host_, database_, user_, service_})
    connect(edit, &QLineEdit::textChanged, this, &TServerDatabaseForm::Update);
  // Because the two buttons are exclusive, a switch either way toggles this button, so one
  // connection is enough to call Update on each switch.
  connect(byParameters_, &QRadioButton::toggled, this, &TServerDatabaseForm::Update);
  // Running Update here means OK starts disabled while the name is still empty.
  Update();
}

// Fields for both ways are filled, so switching ways shows the stored values. Each setChecked and
// setText also fires Update through its signal; the final call covers the port and SSL mode, which
// fire nothing.
void TServerDatabaseForm::SetEntry(const ServerEntry& entry) {
  const ServerAddress& a = entry.address;
  name_->setText(entry.name);
  // An entry opens in the service way only when it has a service and neither a host nor a
  // database. For example, service "main" together with host "db1" opens in the parameters way.
  const bool service = !a.service.isEmpty() && a.host.isEmpty() && a.database.isEmpty();
  (service ? byService_ : byParameters_)->setChecked(true);
  host_->setText(a.host);
  port_->setValue(a.port > 0 ? a.port : kDefaultPort);
  database_->setText(a.database);
  user_->setText(a.user);
  // An empty stored SSL mode keeps the current selection, which on a fresh form is "prefer".
  if (!a.sslMode.isEmpty())
    sslMode_->setCurrentText(a.sslMode);
  service_->setText(a.service);
  Update();
}

// An empty trimmed name gives nothing. The fields of the way not chosen stay at their defaults in
// the address.
std::optional<ServerEntry> TServerDatabaseForm::Entry() const {
  ServerEntry entry;
  entry.name = name_->text().trimmed();
  if (entry.name.isEmpty())
    return std::nullopt;
  ServerAddress& a = entry.address;
  if (byService_->isChecked()) {
    a.service = service_->text().trimmed();
  } else {
    a.host = host_->text().trimmed();
    a.port = port_->value();
    a.database = database_->text().trimmed();
    a.user = user_->text().trimmed();
    a.sslMode = sslMode_->currentText();
  }
  // Only what reads back as the same address is kept in the list.
  const std::optional<ServerAddress> read = ServerAddress::Parse(a.ToString());
  // A parse failure or any difference rejects the entry, and through Update this keeps OK
  // disabled.
  if (!read || *read != a)
    return std::nullopt;
  return entry;
}

// Entry is evaluated in full on every call, so OK follows validity on each keystroke and each
// switch of way.
void TServerDatabaseForm::Update() {
  const bool service = byService_->isChecked();
  for (QWidget* field : std::initializer_list<QWidget*>{host_, port_, database_, user_, sslMode_})
    field->setEnabled(!service);
  service_->setEnabled(service);
  ok_->setEnabled(Entry().has_value());
}

// The title passed here replaces string 14080. The result is Entry's own output, so the name is
// trimmed and only the chosen way's settings are set.
std::optional<ServerEntry> AskServerEntry(const QString& title, const ServerEntry& initial,
                                          QWidget* owner) {
  TServerDatabaseForm form(owner);
  form.setWindowTitle(title);
  form.SetEntry(initial);
  if (form.exec() != QDialog::Accepted)
    return std::nullopt;
  return form.Entry();
}

}  // namespace murmex
