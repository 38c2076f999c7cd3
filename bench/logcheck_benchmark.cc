// logcheck on a large Cabrillo log, beside the floor of reading the file and
// splitting it into lines and fields, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/realistic_log.h"
#include "cabrillo/cabrillo_writer.h"
#include "contest/qso_arguments.h"
#include "contest/qso_table.h"
#include "contest/scoring.h"
#include "logcheck/log_checker.h"
#include "logfile/finished_log.h"

namespace stats {
namespace {

// The Cabrillo log of a realistic pass of `qso_count` QSOs as the plug-in
// writes it, in a file of its own; made once per size.
const std::string& LogFile(size_t qso_count) {
  static std::map<size_t, std::string> paths;
  auto found = paths.find(qso_count);
  if (found != paths.end()) return found->second;
  StationSettings settings;
  settings.callsign = kBenchOwnCall;
  std::vector<std::string> lines;
  for (const LoggedQso& qso : MakeRealisticLog(qso_count)) {
    AddCabrilloQso(&lines, settings, FillRecord(qso));
  }
  std::string text =
      "START-OF-LOG: 3.0\r\nTARVOK MELINDRASTU\r\nCALLSIGN: QQ9ZZZ\r\n";
  for (const std::string& line : lines) text += line;
  text += "END-OF-LOG:\r\n";
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("logcheck_bench_" + std::to_string(qso_count) + ".cbr"))
          .string();
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  return paths.emplace(qso_count, path).first->second;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return std::move(bytes).str();
}

void SetCounters(benchmark::State& state, size_t qso_count) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(qso_count));
}

// The floor: the file read whole and cut into lines and blank-separated
// fields, each field kept as a view.
void BM_ReadAndSplitFloor(benchmark::State& state) {
  const size_t qso_count = static_cast<size_t>(state.range(0));
  const std::string& path = LogFile(qso_count);
  std::vector<std::string_view> fields;
  for (auto _ : state) {
    const std::string text = ReadWhole(path);
    fields.clear();
    size_t lines = 0;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t eol = text.find('\n', pos);
      if (eol == std::string::npos) eol = text.size();
      ++lines;
      size_t at = pos;
      while (at < eol) {
        while (at < eol && (text[at] == ' ' || text[at] == '\r')) ++at;
        size_t end = at;
        while (end < eol && text[end] != ' ' && text[end] != '\r') ++end;
        if (end > at) fields.emplace_back(text.data() + at, end - at);
        at = end;
      }
      pos = eol + 1;
    }
    benchmark::DoNotOptimize(lines);
    benchmark::DoNotOptimize(fields.data());
  }
  SetCounters(state, qso_count);
}
BENCHMARK(BM_ReadAndSplitFloor)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The whole check as the program runs it: read, every rule, both scores.
void BM_LogcheckCabrillo(benchmark::State& state) {
  const size_t qso_count = static_cast<size_t>(state.range(0));
  const std::string& path = LogFile(qso_count);
  for (auto _ : state) {
    logfile::FinishedLog log;
    logfile::ReadError error;
    if (!logfile::ReadFinishedLog(ReadWhole(path), path, &log, &error)) {
      state.SkipWithError(error.message.c_str());
      break;
    }
    const logcheck::CheckReport report = logcheck::CheckLog(log);
    benchmark::DoNotOptimize(report.checked_score);
    if (log.qsos.size() != qso_count) {
      state.SkipWithError("the log did not read whole");
      break;
    }
  }
  SetCounters(state, qso_count);
}
BENCHMARK(BM_LogcheckCabrillo)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// For comparison: the plug-in's own QSO table and scoring alone, fed the
// same QSOs (read before the timing). logcheck tallies the score itself and
// its tests hold the tally to this pass's result.
void BM_PluginTableOnly(benchmark::State& state) {
  const size_t qso_count = static_cast<size_t>(state.range(0));
  logfile::FinishedLog log;
  logfile::ReadError error;
  if (!logfile::ReadFinishedLog(ReadWhole(LogFile(qso_count)), "x.cbr", &log,
                                &error)) {
    state.SkipWithError(error.message.c_str());
    return;
  }
  std::string extra;
  for (auto _ : state) {
    QsoTable table;
    for (const logfile::LogQso& q : log.qsos) {
      extra = std::to_string(q.place);
      const QsoArguments host = ReadQsoArguments(
          q.my_call, q.call, q.when, static_cast<uint32_t>(q.freq_khz) * 1000u,
          q.host_mode, q.rst_sent, q.rst_rcvd, q.exch_sent, q.exch_rcvd,
          q.prefix, extra, q.band);
      table.Admit(host.record);
    }
    benchmark::DoNotOptimize(ScoreLog(table).score());
  }
  SetCounters(state, qso_count);
}
BENCHMARK(BM_PluginTableOnly)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stats

BENCHMARK_MAIN();
