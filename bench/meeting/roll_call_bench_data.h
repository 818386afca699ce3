/*
 * Builds one temporary data root per process, with seats 1 to 500 each holding a delegate and a
 * unit from 1001 to 1500, all present and voting, and lends its delegate database, sink and host
 * to the roll-call benchmarks. Get creates the only instance on first use; the constructor starts
 * an application object, opens settings and the catalog in a temporary directory, fills both
 * tables in one transaction and reopens them. The sink counts messages so a benchmark can demand
 * none appeared.
 */
#pragma once

// A delegate database of 500 seats for the roll-call benchmarks: seat n has delegate n and unit
// 1000 + n, everyone present.
#include "rules/meeting/roll_call.h"
#include "settings/settings_store.h"
#include "storage/database_catalog.h"
#include "storage/db_connection.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace murmex::bench {

inline constexpr int kSeats = 500;
// Seat n gets unit kFirstUnit + n − 1: seat 1 has 1001, seat 500 has 1500.
inline constexpr std::uint32_t kFirstUnit = 1001;

class QuietSink : public MessageSink {
 public:
  void ShowMessage(int, const QList<int>&, MessageIcon) override { ++messages; }
  // Every question is answered yes without any dialog.
  int Ask(int, const QList<int>&, MessageIcon, MessageButtons) override { return kResultYes; }
  int messages = 0;
};

class QuietHost : public RollCallDashHost {
 public:
  bool ProtectConnectIDRollCall() const override { return false; }
  bool AskPassword() override { return true; }
  bool ShowNamesAtFreeArrival() const override { return false; }
  void SetDisplayWelcomeText(const QString&) override {}
  void SetRollCallRunning(bool) override {}
  void RebuildSeatInfo() override {}
  bool ConferenceRunning() const override { return false; }
  QString ConferenceClockText() const override { return {}; }
};

// One data root for the whole run: 500 delegates on 500 seats, units 1001 to 1500.
class BenchData {
 public:
  static BenchData& Get() {
    // A function-local static, so every benchmark in the process shares the same filled database.
    static BenchData data;
    return data;
  }
  DelegateDatabase& Dm() { return *dm_; }
  QuietSink& Sink() { return sink_; }
  QuietHost& Host() { return host_; }

 private:
  BenchData() {
    static int argc = 1;
    static char name[] = "roll_call_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    settings_ = SettingsStore::OpenFile(dir_.filePath(QStringLiteral("settings.ini")));
    catalog_ = std::make_unique<DatabaseCatalog>(dir_.filePath(QStringLiteral("MXDB")));
    catalog_->Startup(*settings_, nullptr);
    dm_ = std::make_unique<DelegateDatabase>(*catalog_, sink_);
    Fill();
  }

  void Fill() {
    DbConnection& db = dm_->DelegateTable().Connection();
    {
      // All 1000 inserts go into a single commit.
      DbConnection::Transaction tx(db);
      QSqlQuery delegate(db.Database());
      delegate.prepare(
          QStringLiteral("INSERT INTO \"Delegate\" (\"FirstName\", \"LastName\", \"Organisation\", "
                         "\"VoteWeight\") VALUES (?, ?, ?, 1.0)"));
      QSqlQuery seat(db.Database());
      seat.prepare(QStringLiteral(
          "INSERT INTO \"Seating\" (\"SeatNumber\", \"OrdinaryDelegateID\", \"DelegateID\", "
          "\"Present\", \"Voting\", \"DelegateUnitID\") VALUES (?, ?, ?, ?, ?, ?)"));
      for (int n = 1; n <= kSeats; ++n) {
        // Each addBindValue fills the next placeholder in order; organisation names repeat every
        // 40 delegates.
        delegate.addBindValue(QStringLiteral("Имя%1").arg(n));
        delegate.addBindValue(QStringLiteral("Фамилия%1").arg(n));
        delegate.addBindValue(QStringLiteral("Организация %1").arg(n % 40));
        delegate.exec();
        seat.addBindValue(n);
        seat.addBindValue(n);
        seat.addBindValue(n);
        seat.addBindValue(dm_->YesText());
        seat.addBindValue(dm_->YesText());
        seat.addBindValue(static_cast<int>(kFirstUnit) + n - 1);
        seat.exec();
      }
      tx.Commit();
    }
    // If the tables cannot be opened again, qFatal stops the process.
    dm_->CloseTables();
    if (!dm_->OpenTables())
      qFatal("the bench database cannot be opened again");
  }

  // Members are destroyed in reverse order, so dm_ goes first and the temporary directory last.
  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<DatabaseCatalog> catalog_;
  QuietSink sink_;
  QuietHost host_;
  std::unique_ptr<DelegateDatabase> dm_;
};

}  // namespace murmex::bench
