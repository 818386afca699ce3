#pragma once

#include "storage/server_address.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace murmex {

// A database on a PostgreSQL server as the database manager lists it.
struct ServerEntry {
  QString name;
  ServerAddress address;
};

// The connection settings of a server database: host, port, database name, user and SSL mode,
// or the name of a service of the user's libpq service file instead. There is no password field:
// the hint tells where PostgreSQL takes the password from. OK is enabled while the settings make
// an address.
class TServerDatabaseForm : public QDialog {
  Q_OBJECT

 public:
  explicit TServerDatabaseForm(QWidget* parent = nullptr);

  void SetEntry(const ServerEntry& entry);
  // The entry as entered; nothing while the settings make no address.
  std::optional<ServerEntry> Entry() const;

  QLineEdit* NameEdit() const { return name_; }
  QRadioButton* ByParametersButton() const { return byParameters_; }
  QRadioButton* ByServiceButton() const { return byService_; }
  QLineEdit* HostEdit() const { return host_; }
  QSpinBox* PortEdit() const { return port_; }
  QLineEdit* DatabaseEdit() const { return database_; }
  QLineEdit* UserEdit() const { return user_; }
  QComboBox* SslModeBox() const { return sslMode_; }
  QLineEdit* ServiceEdit() const { return service_; }
  QLabel* PasswordHint() const { return hint_; }
  QPushButton* OKButton() const { return ok_; }

 private:
  void Update();

  QLineEdit* name_;
  QRadioButton* byParameters_;
  QRadioButton* byService_;
  QLineEdit* host_;
  QSpinBox* port_;
  QLineEdit* database_;
  QLineEdit* user_;
  QComboBox* sslMode_;
  QLineEdit* service_;
  QLabel* hint_;
  QPushButton* ok_;
};

// Shows the form titled title with initial filled in; nothing when the operator cancels.
std::optional<ServerEntry> AskServerEntry(const QString& title, const ServerEntry& initial,
                                          QWidget* owner = nullptr);

}  // namespace murmex
