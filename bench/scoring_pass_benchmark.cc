// Whole scoring passes and call checks through the exported functions,
// beside a plain linear-scan scorer and the floor of copying the texts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "bench/realistic_log.h"
#include "contest/date_time.h"
#include "platform/platform.h"
#include "plugin/contest_plugin.h"
#include "plugin/exports.h"
#include "testing/plain_contest.h"

namespace stats {
namespace {

// What the host passes in the arguments the plug-in does not read.
constexpr char kUnused[] = "";
const unsigned char kUnusedTime[kHostDateTimeSize] = {};

// The exports write "err.txt" and "Plugins\ZORMI.ini" relative to the
// current folder, so they run in a scratch folder of their own. The folder
// is entered by the first benchmark that needs it, after the library has
// opened any --benchmark_out file given by a relative path.
std::filesystem::path g_scratch_folder;

bool EnterScratchFolder(benchmark::State& state) {
  std::error_code error;
  if (std::filesystem::current_path(error) == g_scratch_folder) return true;
  std::filesystem::current_path(g_scratch_folder, error);
  if (error) state.SkipWithError("cannot enter the scratch folder");
  return !error;
}

const std::vector<LoggedQso>& CachedLog(size_t qso_count) {
  static std::map<size_t, std::vector<LoggedQso>> logs;
  auto found = logs.find(qso_count);
  if (found == logs.end()) {
    found = logs.emplace(qso_count, MakeRealisticLog(qso_count)).first;
  }
  return found->second;
}

// The plug-in's result text per log size, for checking that the plain
// scorer did the same work.
std::map<size_t, std::string>& ExportedResults() {
  static std::map<size_t, std::string> results;
  return results;
}

void SetPerQsoCounters(benchmark::State& state, size_t qso_count) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(qso_count));
  state.counters["per_qso"] =
      benchmark::Counter(static_cast<double>(qso_count),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
}

void ExportedResetStats() {
  ResetStats0(kUnused, 0, kBenchOwnCall, kUnusedTime, kUnusedTime, kUnused,
              kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused,
              kUnused, kUnused, 0, 0, 0, 0.0, 0.0, kUnused, kUnused, kUnused);
}

int ExportedAddData(const LoggedQso& qso) {
  return AddData0(kBenchOwnCall, qso.call.c_str(), qso.time, kUnusedTime,
                  kUnusedTime, kUnusedTime, 0, qso.freq_hz, qso.mode.c_str(),
                  qso.rst_sent.c_str(), qso.rst_rcvd.c_str(),
                  qso.exch_sent.c_str(), qso.exch_rcvd.c_str(), kUnused,
                  kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused,
                  kUnused, qso.prefix.c_str(), 0, 0, 0, 0.0, 0.0, kUnused,
                  qso.extra.c_str(), kUnused, qso.band.c_str(), kUnused);
}

int ExportedCheckCall(const char* call, const char* mode, const char* band,
                      char* warning) {
  static char unused_buffer[kCallWarningBufferSize];
  return CheckCall0(call, 0, 0, mode, kUnused, kUnused, kUnused, kUnused,
                    kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, 0, 0,
                    0, 0.0, 0.0, kUnused, kUnused, kUnused, kUnused, kUnused,
                    band, kUnused, unused_buffer, warning);
}

// ResetStats0, AddData0 for every QSO with the host's full argument list,
// GetResult0: what the operator waits for when the host rescores its log.
void BM_ExportedPass(benchmark::State& state) {
  if (!EnterScratchFolder(state)) return;
  const size_t qso_count = static_cast<size_t>(state.range(0));
  const std::vector<LoggedQso>& log = CachedLog(qso_count);
  const char* text = nullptr;
  int score = 0;
  for (auto _ : state) {
    ExportedResetStats();
    for (const LoggedQso& qso : log) ExportedAddData(qso);
    text = GetResult0(&score);
    benchmark::DoNotOptimize(text);
  }
  ExportedResults()[qso_count] = text;
  state.counters["score"] = score;
  SetPerQsoCounters(state, qso_count);
}
BENCHMARK(BM_ExportedPass)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The least any pass must do: copy every QSO's texts into a record and
// keep the record in a growable array.
void BM_CopyFloor(benchmark::State& state) {
  const size_t qso_count = static_cast<size_t>(state.range(0));
  const std::vector<LoggedQso>& log = CachedLog(qso_count);
  for (auto _ : state) {
    std::vector<QsoRecord> records;
    for (const LoggedQso& qso : log) records.push_back(FillRecord(qso));
    benchmark::DoNotOptimize(records.data());
    benchmark::ClobberMemory();
  }
  SetPerQsoCounters(state, qso_count);
}
BENCHMARK(BM_CopyFloor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A call being typed, checked against the log: half of the queries name a
// logged station on its band and mode (half of those logged in the current
// hour, so they warn), half a station that is not in the log.
struct CallQuery {
  std::string call;
  std::string mode;
  std::string band;
};
constexpr size_t kCallQueries = 16;

// A log with some QSOs moved into the current UTC hour, and the queries.
// Made once per size, so that every run of a benchmark function (the
// library makes several) checks the same queries. Should the hour turn
// during the run, the "warned" counter shows it.
struct CallCheckSetup {
  std::vector<LoggedQso> log;
  std::vector<CallQuery> queries;
  PlainContest plain;  // loaded on first use
  bool plain_loaded = false;
};

CallCheckSetup& CachedCallCheck(size_t qso_count) {
  static std::map<size_t, CallCheckSetup> setups;
  auto found = setups.find(qso_count);
  if (found != setups.end()) return found->second;
  CallCheckSetup& setup = setups[qso_count];
  setup.log = CachedLog(qso_count);
  const int hour = DefaultPlatform()->CurrentUtcHour();
  for (size_t q = 0; q < kCallQueries / 2; ++q) {
    LoggedQso& qso = setup.log[(2 * q + 1) * qso_count / kCallQueries];
    if (q % 2 == 0) {
      DateTime time = ReadHostDateTime(qso.time);
      time.day_count =
          static_cast<double>(static_cast<int64_t>(time.day_count)) +
          (hour * 3600.0 + 1800.0) / 86400.0;
      WriteHostDateTime(time, qso.time);
    }
    setup.queries.push_back({qso.call, qso.mode, qso.band});
    // QY begins none of the log's calls.
    setup.queries.push_back({"QY" + qso.call.substr(2), qso.mode, qso.band});
  }
  return setup;
}

void SetCallCheckCounters(benchmark::State& state, int64_t warned) {
  state.counters["warned"] =
      static_cast<double>(warned) / static_cast<double>(state.iterations());
}

void BM_ExportedCheckCall(benchmark::State& state) {
  if (!EnterScratchFolder(state)) return;
  const size_t qso_count = static_cast<size_t>(state.range(0));
  const CallCheckSetup& setup = CachedCallCheck(qso_count);
  const std::vector<CallQuery>& queries = setup.queries;
  ExportedResetStats();
  for (const LoggedQso& qso : setup.log) ExportedAddData(qso);

  char warning[kCallWarningBufferSize];
  size_t next = 0;
  int64_t warned = 0;
  for (auto _ : state) {
    const CallQuery& query = queries[next++ % kCallQueries];
    const int result = ExportedCheckCall(query.call.c_str(), query.mode.c_str(),
                                         query.band.c_str(), warning);
    warned += result == kCallWarned;
  }
  SetCallCheckCounters(state, warned);
}
BENCHMARK(BM_ExportedCheckCall)->Arg(100)->Arg(100000);

void BM_PlainCheckCall(benchmark::State& state) {
  const size_t qso_count = static_cast<size_t>(state.range(0));
  CallCheckSetup& setup = CachedCallCheck(qso_count);
  const std::vector<CallQuery>& queries = setup.queries;
  if (!setup.plain_loaded) {
    for (const LoggedQso& qso : setup.log) {
      setup.plain.AppendKnownNew(AsHostArguments(qso));
    }
    setup.plain_loaded = true;
  }
  const PlainContest& plain = setup.plain;

  size_t next = 0;
  int64_t warned = 0;
  for (auto _ : state) {
    const CallQuery& query = queries[next++ % kCallQueries];
    const std::string warning = plain.CallWarning(
        query.call, query.mode, query.band,
        DefaultPlatform()->CurrentUtcHour(), kCallWarningBufferSize);
    warned += !warning.empty();
  }
  SetCallCheckCounters(state, warned);
}
BENCHMARK(BM_PlainCheckCall)->Arg(100)->Arg(100000);

// The same pass done the plain way. At 100,000 QSOs it takes many seconds,
// so it runs a fixed, small number of times.
void BM_PlainPass(benchmark::State& state) {
  const size_t qso_count = static_cast<size_t>(state.range(0));
  const std::vector<LoggedQso>& log = CachedLog(qso_count);
  PlainContest plain;
  std::string text;
  int32_t score = 0;
  for (auto _ : state) {
    plain.Reset(kBenchOwnCall);
    for (const LoggedQso& qso : log) plain.Add(AsHostArguments(qso));
    text = plain.Summary(&score);
    benchmark::DoNotOptimize(text.data());
  }
  auto exported = ExportedResults().find(qso_count);
  if (exported != ExportedResults().end() && exported->second != text) {
    state.SkipWithError("the plain scorer's result differs from the plug-in's");
  }
  state.counters["score"] = score;
  SetPerQsoCounters(state, qso_count);
}
// Fixed repetitions too: --benchmark_repetitions, given to steady the fast
// figures on a busy machine, must not multiply the slow ones.
BENCHMARK(BM_PlainPass)
    ->Arg(10000)
    ->Iterations(3)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPass)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stats

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::error_code error;
  const std::filesystem::path home = std::filesystem::current_path();
  std::string pattern =
      (std::filesystem::temp_directory_path(error) / "stats-bench-XXXXXX")
          .string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("stats-bench: cannot create a scratch folder");
    return 1;
  }
  stats::g_scratch_folder = pattern;
  std::filesystem::create_directory(stats::g_scratch_folder / "Plugins", error);
  benchmark::AddCustomContext(
      "log",
      "48 h contest: bands 160-10, CW/SSB/BPSK63, 35 codes, "
      "~70% distinct calls");

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::filesystem::current_path(home, error);
  std::filesystem::remove_all(stats::g_scratch_folder, error);
  return 0;
}
