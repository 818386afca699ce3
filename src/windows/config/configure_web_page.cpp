// The web display page of the configuration dialog: on/off, listen address, port and key, the
// host names browsers may use, the certificate that switches the server to HTTPS, and the event
// API's clients with their keys.

#include "common/string_table.h"
#include "settings/api_settings.h"
#include "windows/config/configure_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace murmex {
namespace {

// This machine only, every address of it, then each address it has.
QStringList ListenAddresses() {
  QStringList addresses = {QStringLiteral("127.0.0.1"), QStringLiteral("0.0.0.0")};
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    const QString text = address.toString();
    if (!address.isLinkLocal() && !addresses.contains(text))
      addresses << text;
  }
  return addresses;
}

// A control with its caption as the accessible name and the caption's hint on both.
void Describe(QLabel* caption, QWidget* control, const QString& hint) {
  // With the caption as buddy, the caption's mnemonic moves focus to the control. The accessible
  // name repeats the caption's words, so a screen reader announces what the eye reads.
  caption->setBuddy(control);
  control->setAccessibleName(caption->text());
  caption->setToolTip(hint);
  control->setToolTip(hint);
}

}  // namespace

// Builds the page's widgets and keeps each one in a member for other TConfigure methods to read.
// No change signals are connected for the web fields here; only the API section built by
// BuildApiClients connects any.
QWidget* TConfigure::BuildWebDisplayPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  webEnabledCheck_ = new QCheckBox(Str(20801));
  webEnabledCheck_->setAccessibleName(Str(20801));
  webEnabledCheck_->setToolTip(Str(20802));
  layout->addWidget(webEnabledCheck_);

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  webAddressCombo_ = new QComboBox;
  // Editable with NoInsert: the operator may type an address that is not in the list, and the
  // typed text stays the combo's text without being added as an item.
  webAddressCombo_->setEditable(true);
  webAddressCombo_->setInsertPolicy(QComboBox::NoInsert);
  webAddressCombo_->addItems(ListenAddresses());
  webAddressCombo_->setMinimumWidth(220);
  auto* addressCaption = new QLabel(Str(20803));
  Describe(addressCaption, webAddressCombo_, Str(20804));
  form->addRow(addressCaption, webAddressCombo_);

  webPortEdit_ = new QLineEdit;
  // The validator allows zero to five digits only, so "" and "99999" can both be typed. It does
  // not bound the range. The static expression is shared by both port edits.
  static const QRegularExpression digits(QStringLiteral("[0-9]{0,5}"));
  // The validator is parented to its edit, so it is deleted together with it.
  webPortEdit_->setValidator(new QRegularExpressionValidator(digits, webPortEdit_));
  webPortEdit_->setAlignment(Qt::AlignRight);
  webPortEdit_->setMinimumWidth(110);
  auto* portCaption = new QLabel(Str(20805));
  // The port shares the address's hint text.
  Describe(portCaption, webPortEdit_, Str(20804));
  form->addRow(portCaption, webPortEdit_);

  webKeyEdit_ = new QLineEdit;
  webKeyEdit_->setMaxLength(64);
  webKeyEdit_->setMinimumWidth(220);
  auto* keyCaption = new QLabel(Str(20806));
  Describe(keyCaption, webKeyEdit_, Str(20807));
  form->addRow(keyCaption, webKeyEdit_);

  webHostsEdit_ = new QLineEdit;
  webHostsEdit_->setMaxLength(512);
  webHostsEdit_->setMinimumWidth(320);
  auto* hostsCaption = new QLabel(Str(22801));
  Describe(hostsCaption, webHostsEdit_, Str(22802));
  form->addRow(hostsCaption, webHostsEdit_);

  webCertificateEdit_ = new QLineEdit;
  webCertificateEdit_->setMinimumWidth(320);
  auto* certificateCaption = new QLabel(Str(22803));
  Describe(certificateCaption, webCertificateEdit_, Str(22804));
  form->addRow(certificateCaption, webCertificateEdit_);

  webPrivateKeyEdit_ = new QLineEdit;
  webPrivateKeyEdit_->setMinimumWidth(320);
  auto* privateKeyCaption = new QLabel(Str(22805));
  Describe(privateKeyCaption, webPrivateKeyEdit_, Str(22804));
  form->addRow(privateKeyCaption, webPrivateKeyEdit_);

  webAllowHttpCheck_ = new QCheckBox(Str(22806));
  webAllowHttpCheck_->setAccessibleName(Str(22806));
  webAllowHttpCheck_->setToolTip(Str(22807));
  // A row with a single widget spans both form columns, so the check box sits under the fields
  // without a caption of its own.
  form->addRow(webAllowHttpCheck_);

  webHttpPortEdit_ = new QLineEdit;
  // The plain HTTP port gets the same five-digit limit as the main port.
  webHttpPortEdit_->setValidator(new QRegularExpressionValidator(digits, webHttpPortEdit_));
  webHttpPortEdit_->setAlignment(Qt::AlignRight);
  webHttpPortEdit_->setMinimumWidth(110);
  auto* httpPortCaption = new QLabel(Str(22808));
  // Shares its hint with the allow-HTTP check box above it, since the port only matters when that
  // box is ticked.
  Describe(httpPortCaption, webHttpPortEdit_, Str(22807));
  form->addRow(httpPortCaption, webHttpPortEdit_);

  layout->addLayout(form);
  // Stretch factor 1 gives the API clients area any spare height, so the table grows with the
  // page.
  layout->addWidget(BuildApiClients(), 1);
  return page;
}

// Builds the API section: an enable box, a two-column table (name, key) and Add and Withdraw
// buttons. Each of these marks ConfigureField::Api changed. ShowApi fills the table and ReadApi
// reads it back.
QWidget* TConfigure::BuildApiClients() {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  // Zero margins line the section up with the form above it.
  layout->setContentsMargins(0, 0, 0, 0);
  apiEnabledCheck_ = new QCheckBox(Str(23124));
  apiEnabledCheck_->setAccessibleName(Str(23124));
  apiEnabledCheck_->setToolTip(Str(23125));
  layout->addWidget(apiEnabledCheck_);
  auto* caption = new QLabel(Str(23126));
  layout->addWidget(caption);
  auto* row = new QHBoxLayout;
  apiClients_ = new QTableWidget(0, 2);
  apiClients_->setHorizontalHeaderLabels({Str(23127), Str(23128)});
  apiClients_->verticalHeader()->hide();
  // The name column fits its contents and the key column takes the remaining width.
  apiClients_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  apiClients_->horizontalHeader()->setStretchLastSection(true);
  apiClients_->setSelectionBehavior(QAbstractItemView::SelectRows);
  apiClients_->setMinimumHeight(90);
  Describe(caption, apiClients_, Str(23125));
  row->addWidget(apiClients_, 1);
  auto* buttons = new QVBoxLayout;
  addApiClient_ = new QPushButton(Str(23129));
  addApiClient_->setAccessibleName(Str(23129));
  // Neither button becomes the dialog's default button when it takes focus.
  addApiClient_->setAutoDefault(false);
  withdrawApiKey_ = new QPushButton(Str(23130));
  withdrawApiKey_->setAccessibleName(Str(23130));
  withdrawApiKey_->setAutoDefault(false);
  buttons->addWidget(addApiClient_);
  buttons->addWidget(withdrawApiKey_);
  buttons->addStretch(1);
  row->addLayout(buttons);
  layout->addLayout(row, 1);

  connect(apiEnabledCheck_, &QCheckBox::toggled, this,
          [this] { MarkChanged(ConfigureField::Api); });
  connect(apiClients_, &QTableWidget::cellChanged, this,
          [this] { MarkChanged(ConfigureField::Api); });
  // A new client gets a name to change and a fresh key, to be handed to its integrator.
  connect(addApiClient_, &QPushButton::clicked, this, [this] {
    // The new row is appended and named from the row count plus one. For example, with rows
    // client1 and client2, withdrawing client1 and then adding gives a second "client2", which
    // ApplyApi refuses as a duplicate, ignoring case.
    const int added = apiClients_->rowCount();
    apiClients_->insertRow(added);
    apiClients_->setItem(added, 0, new QTableWidgetItem(QStringLiteral("client%1").arg(added + 1)));
    apiClients_->setItem(added, 1, new QTableWidgetItem(ApiSettings::NewKey()));
    apiClients_->setCurrentCell(added, 0);
    // Opens the name cell for editing at once, so the operator can rename the client straight
    // away.
    apiClients_->editItem(apiClients_->item(added, 0));
    MarkChanged(ConfigureField::Api);
  });
  connect(withdrawApiKey_, &QPushButton::clicked, this, [this] {
    // currentRow is -1 when no cell is current, and then nothing is removed.
    const int row = apiClients_->currentRow();
    if (row < 0)
      return;
    apiClients_->removeRow(row);
    MarkChanged(ConfigureField::Api);
  });
  return box;
}

// Rows are cleared first, so showing the form again does not duplicate clients. Each client is
// then appended in the form's order.
void TConfigure::ShowApi(const ConfigureForm& form) {
  apiEnabledCheck_->setChecked(form.apiEnabled);
  apiClients_->setRowCount(0);
  for (const ConfigureForm::ApiClientRow& client : form.apiClients) {
    const int row = apiClients_->rowCount();
    apiClients_->insertRow(row);
    apiClients_->setItem(row, 0, new QTableWidgetItem(client.name));
    apiClients_->setItem(row, 1, new QTableWidgetItem(client.key));
  }
}

// A missing cell reads as an empty string and text is trimmed; a row whose key comes out empty is
// refused later by ApplyApi.
void TConfigure::ReadApi(ConfigureForm& form) const {
  form.apiEnabled = apiEnabledCheck_->isChecked();
  form.apiClients.clear();
  for (int row = 0; row < apiClients_->rowCount(); ++row) {
    const QTableWidgetItem* name = apiClients_->item(row, 0);
    const QTableWidgetItem* key = apiClients_->item(row, 1);
    form.apiClients.push_back({name != nullptr ? name->text().trimmed() : QString(),
                               key != nullptr ? key->text().trimmed() : QString()});
  }
}

}  // namespace murmex
