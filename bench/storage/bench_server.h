#pragma once

#include <QString>

namespace murmex::bench {

// The PostgreSQL server a benchmark measures against: the one MURMEX_BENCH_PG names, or a
// throw-away cluster of the benchmark's own (scripts/pg-test-cluster.sh on port
// MURMEX_BENCH_PG_PORT, 55441 when unset). The benchmark works in a database of its own, made on
// first use and dropped by Release, which also stops a cluster it started.
class BenchServer {
 public:
  static BenchServer& Get();

  // The address of the benchmark's database; empty when there is no server to measure.
  QString DatabaseAddress();
  void Release();

 private:
  bool StartCluster();

  bool tried_ = false;
  QString maintenanceAddress_;
  QString clusterDir_;
  QString databaseName_;
  QString databaseAddress_;
};

}  // namespace murmex::bench
