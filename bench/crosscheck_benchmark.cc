// crosscheck over whole simulated contests (about 300,000 QSO lines in
// 1,000 logs and 5,000,000 in 10,000), beside the floor of reading every
// file whole and splitting its QSO lines into fields, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "crosscheck/check_outputs.h"
#include "crosscheck/contest_intake.h"
#include "crosscheck/cross_checker.h"
#include "simulator/contest_simulator.h"

namespace stats {
namespace {

namespace fs = std::filesystem;

struct ContestFolder {
  std::vector<std::string> paths;
  std::vector<std::string> names;  // file names, as the outputs give them
  int64_t lines = 0;
  simulator::Period period;
};

// The logs of a simulated contest of `logs` logs, written once per size.
const ContestFolder& Folder(int logs) {
  static std::map<int, ContestFolder> folders;
  auto found = folders.find(logs);
  if (found != folders.end()) return found->second;
  ContestFolder folder;
  const fs::path root =
      fs::temp_directory_path() / ("crosscheck_bench_" + std::to_string(logs));
  fs::remove_all(root);
  fs::create_directories(root);
  simulator::SimulationSettings settings;
  settings.seed = 2012;
  settings.log_count = logs;
  settings.line_count = int64_t{logs} * 500;
  if (logs <= 1000) settings.line_count = int64_t{logs} * 300;
  settings.keep_truth = false;
  const simulator::SimulatedContest contest = simulator::Simulate(
      settings, [&](const std::string& name, std::string bytes) {
        const fs::path path = root / name;
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        folder.paths.push_back(path.string());
        folder.names.push_back(name);
      });
  folder.period = contest.period;
  return folders.emplace(logs, std::move(folder)).first->second;
}

std::string ReadWhole(const std::string& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return text;
  char buffer[1 << 16];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, got);
  }
  std::fclose(file);
  return text;
}

// Reads the folder's files as the program does, whole.
crosscheck::LogFileReader ReadFolderFile(const ContestFolder& folder) {
  return [&folder](size_t i, std::string* bytes, std::string*) {
    *bytes = ReadWhole(folder.paths[i]);
    return true;
  };
}

class DiscardSink : public crosscheck::TextSink {
 public:
  void Write(std::string_view bytes) override { size += bytes.size(); }
  size_t size = 0;
};

// The floor: every file read whole, its lines found, each QSO line (or
// ADIF record) split into blank- or tag-separated fields kept as views.
void BM_ReadAndSplitFloor(benchmark::State& state) {
  const ContestFolder& folder = Folder(static_cast<int>(state.range(0)));
  std::vector<std::string_view> fields;
  int64_t lines = 0;
  for (auto _ : state) {
    lines = 0;
    for (const std::string& path : folder.paths) {
      const std::string text = ReadWhole(path);
      size_t pos = 0;
      while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        const std::string_view line(text.data() + pos, eol - pos);
        pos = eol + 1;
        const bool qso = line.substr(0, 4) == "QSO:";
        const bool record = line.find("<EOR>") != std::string_view::npos;
        if (!qso && !record) continue;
        ++lines;
        fields.clear();
        size_t at = 0;
        const char stop = qso ? ' ' : '<';
        while (at < line.size()) {
          while (at < line.size() && (line[at] == stop || line[at] == '\r')) ++at;
          size_t end = at;
          while (end < line.size() && line[end] != stop && line[end] != '\r') ++end;
          if (end > at) fields.push_back(line.substr(at, end - at));
          at = end;
        }
        benchmark::DoNotOptimize(fields.data());
      }
    }
  }
  state.counters["qso_lines"] = static_cast<double>(lines);
  state.SetItemsProcessed(state.iterations() * lines);
}

// Reading alone: every file read and converted by the shared log reader
// through the adapter (two halves at once, as the program does), the share
// of the whole check that is the reader's.
void BM_ReadAndConvert(benchmark::State& state) {
  const ContestFolder& folder = Folder(static_cast<int>(state.range(0)));
  int64_t lines = 0;
  for (auto _ : state) {
    crosscheck::ContestLogs contest;
    crosscheck::AddLogFiles(folder.names, ReadFolderFile(folder), &contest);
    lines = static_cast<int64_t>(contest.lines.size());
    benchmark::DoNotOptimize(contest.lines.data());
  }
  state.counters["qso_lines"] = static_cast<double>(lines);
  state.SetItemsProcessed(state.iterations() * lines);
}

// The whole check as the program runs it: every file read and converted
// (its text dropped), the stations settled, every line judged, verdicts and
// scores written (here to a sink that only counts bytes).
void BM_CrossCheck(benchmark::State& state) {
  const ContestFolder& folder = Folder(static_cast<int>(state.range(0)));
  int64_t lines = 0;
  for (auto _ : state) {
    crosscheck::ContestLogs contest;
    crosscheck::AddLogFiles(folder.names, ReadFolderFile(folder), &contest);
    crosscheck::SettleStations(&contest);
    crosscheck::CheckOptions options;
    options.start = folder.period.start;
    options.end = folder.period.end;
    const crosscheck::CheckResult result =
        crosscheck::CheckContest(contest, options);
    DiscardSink sink;
    crosscheck::WriteVerdicts(contest, result, &sink);
    crosscheck::WriteScores(contest, result, &sink);
    benchmark::DoNotOptimize(sink.size);
    lines = static_cast<int64_t>(contest.lines.size());
  }
  state.counters["qso_lines"] = static_cast<double>(lines);
  state.SetItemsProcessed(state.iterations() * lines);
}

// 1,000 logs of about 300 lines, 10,000 logs of about 500 lines.
BENCHMARK(BM_ReadAndSplitFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReadAndConvert)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CrossCheck)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace stats

BENCHMARK_MAIN();
