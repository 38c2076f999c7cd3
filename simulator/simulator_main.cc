// contest_simulator: writes a whole simulated contest (every sent log and
// the truth) into a folder, for trying the cross-check on it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "simulator/contest_simulator.h"

namespace {

constexpr char kUsage[] =
    "usage: contest_simulator --out DIR [--seed N] [--logs N] [--lines N]\n"
    "  writes DIR/logs/ (the logs), DIR/truth-verdicts.csv,\n"
    "  DIR/truth-scores.csv and DIR/period.txt (the --start and --end for\n"
    "  crosscheck)\n";

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  stats::simulator::SimulationSettings settings;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    const std::string value = argv[++i];
    if (arg == "--out") out = value;
    else if (arg == "--seed") settings.seed = std::strtoull(value.c_str(), nullptr, 10);
    else if (arg == "--logs") settings.log_count = std::atoi(value.c_str());
    else if (arg == "--lines") settings.line_count = std::atoll(value.c_str());
    else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (out.empty() || settings.log_count < 2 || settings.line_count < 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::filesystem::path root(out);
  std::error_code error;
  std::filesystem::create_directories(root / "logs", error);
  if (error) {
    std::fprintf(stderr, "contest_simulator: %s: %s\n", out.c_str(),
                 error.message().c_str());
    return 2;
  }
  bool ok = true;
  const auto contest = stats::simulator::Simulate(
      settings, [&](const std::string& name, std::string bytes) {
        ok = WriteFile(root / "logs" / name, bytes) && ok;
      });
  ok = ok && WriteFile(root / "truth-verdicts.csv",
                       stats::simulator::TruthVerdictsCsv(contest));
  ok = ok && WriteFile(root / "truth-scores.csv",
                       stats::simulator::TruthScoresCsv(contest));
  ok = ok && WriteFile(root / "period.txt",
                       "--start " + stats::simulator::MomentText(contest.period.start) +
                           " --end " + stats::simulator::MomentText(contest.period.end) +
                           "\n");
  if (!ok) {
    std::fprintf(stderr, "contest_simulator: cannot write into %s\n", out.c_str());
    return 2;
  }
  std::printf("%zu logs, %zu QSO lines\n", contest.logs.size(), contest.lines.size());
  return 0;
}
