// Cost of admitting a whole log into the QSO table, per QSO, as it grows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <vector>

#include "bench/realistic_log.h"
#include "contest/qso_table.h"

namespace stats {
namespace {

const std::vector<LoggedQso>& CachedLog(size_t qso_count) {
  static std::map<size_t, std::vector<LoggedQso>> logs;
  auto found = logs.find(qso_count);
  if (found == logs.end()) {
    found = logs.emplace(qso_count, MakeRealisticLog(qso_count)).first;
  }
  return found->second;
}

void SetPerQsoCounters(benchmark::State& state, size_t qso_count) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(qso_count));
  // Seconds per QSO; flat across sizes when admission is constant time.
  state.counters["per_qso"] =
      benchmark::Counter(static_cast<double>(qso_count),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
}

// A pass's admissions: each record is filled from the host's texts, as
// AddData0 fills it, and admitted. The table is emptied first, so the cost
// of releasing the previous pass is counted too, as ResetStats0 pays it.
void BM_QsoTableAdmit(benchmark::State& state) {
  const size_t qso_count = static_cast<size_t>(state.range(0));
  const std::vector<LoggedQso>& log = CachedLog(qso_count);
  QsoTable table;
  for (auto _ : state) {
    table.Clear();
    for (const LoggedQso& qso : log) table.Admit(FillRecord(qso));
    benchmark::DoNotOptimize(table.size());
  }
  if (table.size() != qso_count) state.SkipWithError("QSOs were lost");
  SetPerQsoCounters(state, qso_count);
}
BENCHMARK(BM_QsoTableAdmit)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The same log admitted twice: the second round is all duplicates, the
// case of a host that re-sends its log without a ResetStats0.
void BM_QsoTableAdmitDuplicates(benchmark::State& state) {
  const size_t qso_count = static_cast<size_t>(state.range(0));
  const std::vector<LoggedQso>& log = CachedLog(qso_count);
  QsoTable table;
  for (const LoggedQso& qso : log) table.Admit(FillRecord(qso));
  for (auto _ : state) {
    for (const LoggedQso& qso : log) table.Admit(FillRecord(qso));
    benchmark::DoNotOptimize(table.size());
  }
  if (table.size() != qso_count) state.SkipWithError("a duplicate was stored");
  SetPerQsoCounters(state, qso_count);
}
BENCHMARK(BM_QsoTableAdmitDuplicates)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stats

BENCHMARK_MAIN();
