// The web display page of the configuration dialog: on/off, listen address, port and key, the
// host names browsers may use, and the certificate that switches the server to HTTPS.

#include "common/string_table.h"
#include "windows/config/configure_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QRegularExpressionValidator>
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
  caption->setBuddy(control);
  control->setAccessibleName(caption->text());
  caption->setToolTip(hint);
  control->setToolTip(hint);
}

}  // namespace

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
  webAddressCombo_->setEditable(true);
  webAddressCombo_->setInsertPolicy(QComboBox::NoInsert);
  webAddressCombo_->addItems(ListenAddresses());
  webAddressCombo_->setMinimumWidth(220);
  auto* addressCaption = new QLabel(Str(20803));
  Describe(addressCaption, webAddressCombo_, Str(20804));
  form->addRow(addressCaption, webAddressCombo_);

  webPortEdit_ = new QLineEdit;
  static const QRegularExpression digits(QStringLiteral("[0-9]{0,5}"));
  webPortEdit_->setValidator(new QRegularExpressionValidator(digits, webPortEdit_));
  webPortEdit_->setAlignment(Qt::AlignRight);
  webPortEdit_->setMinimumWidth(110);
  auto* portCaption = new QLabel(Str(20805));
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
  form->addRow(webAllowHttpCheck_);

  webHttpPortEdit_ = new QLineEdit;
  webHttpPortEdit_->setValidator(new QRegularExpressionValidator(digits, webHttpPortEdit_));
  webHttpPortEdit_->setAlignment(Qt::AlignRight);
  webHttpPortEdit_->setMinimumWidth(110);
  auto* httpPortCaption = new QLabel(Str(22808));
  Describe(httpPortCaption, webHttpPortEdit_, Str(22807));
  form->addRow(httpPortCaption, webHttpPortEdit_);

  layout->addLayout(form);
  layout->addStretch(1);
  return page;
}

}  // namespace murmex
