// contest_simulator: writes a whole simulated contest (every sent log and
// the truth) into a folder, for trying the cross-check on it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "simulator/contest_simulator.h"

namespace {

// The text ends with "the mix, with the defaults:" because PrintUsage follows it with one line per
// entry of kKnobs.
constexpr char kUsage[] =
    "usage: contest_simulator --out DIR [--seed N] [--logs N] [--lines N]\n"
    "                         [--rate N] [OPTION VALUE]...\n"
    "  writes DIR/logs/ (the logs), DIR/truth-verdicts.csv,\n"
    "  DIR/truth-scores.csv and DIR/period.txt (the --start and --end for\n"
    "  crosscheck)\n"
    "  --rate N: QSO lines per sending log per hour (instead of --lines)\n"
    "  the mix, with the defaults:\n";

// Exactly one of `share` and `count` is set in each entry; main and PrintUsage tell a double field
// from an int field by which pointer is non-null.
struct Knob {
  const char* name;
  double stats::simulator::SimulationSettings::*share;
  int stats::simulator::SimulationSettings::*count;
  const char* what;
};

using Settings = stats::simulator::SimulationSettings;
// Maps each tunable flag to its settings field; --out, --seed, --logs, --lines and --rate are not
// here and are parsed by hand in main.
constexpr Knob kKnobs[] = {
    {"--no-log-share", &Settings::no_log_share, nullptr, "of all stations, those that send no log"},
    {"--tours", nullptr, &Settings::tours, "the contest's length in hours"},
    {"--missed", &Settings::missed, nullptr, "QSOs one side did not log (NIL)"},
    {"--busted-call", &Settings::busted_call, nullptr, "calls miscopied"},
    {"--busted-code", &Settings::busted_code, nullptr, "codes miscopied"},
    {"--invalid-code", &Settings::invalid_code, nullptr, "received codes that are no district code"},
    {"--sent-typo", &Settings::sent_typo, nullptr, "lines with the own sent code wrong"},
    {"--other-mode", &Settings::other_mode, nullptr, "QSOs in RTTY"},
    {"--outside", &Settings::outside, nullptr, "QSOs just outside the period"},
    {"--repeat", &Settings::repeat, nullptr, "QSOs worked again within or across the hour"},
    {"--rework-share", &Settings::rework_share, nullptr, "of those, across the hour"},
    {"--late", &Settings::late, nullptr, "lines written a minute late"},
    {"--bad-log-share", &Settings::bad_log_share, nullptr, "logs with six times the faults"},
    {"--clock-minutes", &Settings::clock_minutes, nullptr, "logs with a clock minutes off"},
    {"--clock-minutes-max", nullptr, &Settings::clock_minutes_max, "by up to this many minutes"},
    {"--local-time", &Settings::local_time, nullptr, "logs kept in local time"},
    {"--local-hours-max", nullptr, &Settings::local_hours_max, "up to this many hours off"},
    {"--local-negative", &Settings::local_negative, nullptr, "of those, behind UTC"},
    {"--local-minutes", &Settings::local_minutes, nullptr, "of those, also minutes off"},
    {"--prefixes", nullptr, &Settings::prefixes, "prefixes the calls are drawn from"},
    {"--near-calls", &Settings::near_calls, nullptr, "calls one letter from another station's"},
    {"--plugin-share", &Settings::plugin_share, nullptr, "logs in the plug-in's Cabrillo"},
    {"--adif-share", &Settings::adif_share, nullptr, "logs in ADIF"},
    {"--faint-share", &Settings::faint_share, nullptr, "of stations without a log, heard about once"},
};

// The defaults shown come from a default-constructed Settings, so the printed list always matches
// the struct's initializers; shares print with %g and counts with %d.
void PrintUsage() {
  std::fputs(kUsage, stderr);
  const Settings defaults;
  for (const Knob& k : kKnobs) {
    if (k.share) std::fprintf(stderr, "  %-20s %-6g %s\n", k.name, defaults.*k.share, k.what);
    else std::fprintf(stderr, "  %-20s %-6d %s\n", k.name, defaults.*k.count, k.what);
  }
}

// Binary mode writes the bytes unchanged, so the CR LF or LF line ends the simulator chose for a
// log reach the disk as drawn.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

// Every argument is a flag followed by one value; a flag given as the last argument prints the
// usage and exits with 2, as does an unknown flag.
int main(int argc, char** argv) {
  Settings settings;
  std::string out;
  double rate = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      PrintUsage();
      return 2;
    }
    // Takes the value here, so the loop's own increment moves on to the next flag.
    const std::string value = argv[++i];
    const Knob* knob = nullptr;
    for (const Knob& k : kKnobs) {
      if (arg == k.name) knob = &k;
    }
    // atof and atoi turn text that is not a number into 0 without an error, so for example
    // "--missed x" sets that rate to 0.
    if (knob && knob->share) settings.*knob->share = std::atof(value.c_str());
    else if (knob) settings.*knob->count = std::atoi(value.c_str());
    else if (arg == "--out") out = value;
    else if (arg == "--seed") settings.seed = std::strtoull(value.c_str(), nullptr, 10);
    else if (arg == "--logs") settings.log_count = std::atoi(value.c_str());
    else if (arg == "--lines") settings.line_count = std::atoll(value.c_str());
    else if (arg == "--rate") rate = std::atof(value.c_str());
    else {
      PrintUsage();
      return 2;
    }
  }
  // --rate wins over --lines whatever their order, and it uses the final --logs and --tours: rate
  // 12 with 100 logs and 24 tours gives 12 × 100 × 24 = 28800 lines.
  if (rate > 0) {
    settings.line_count = static_cast<int64_t>(rate * settings.log_count * settings.tours);
  }
  // At least two sending logs, one line and one tour are needed, and the no-log share must lie in
  // [0, 1).
  if (out.empty() || settings.log_count < 2 || settings.line_count < 1 ||
      settings.tours < 1 || settings.no_log_share < 0 || settings.no_log_share >= 1) {
    PrintUsage();
    return 2;
  }
  const std::filesystem::path root(out);
  std::error_code error;
  // Also creates DIR itself; the error_code form reports failure here instead of throwing, and a
  // folder that already exists is not an error.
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
  // Once `ok` is false, the && skips the remaining truth files.
  ok = ok && WriteFile(root / "truth-verdicts.csv",
                       stats::simulator::TruthVerdictsCsv(contest));
  ok = ok && WriteFile(root / "truth-scores.csv",
                       stats::simulator::TruthScoresCsv(contest));
  // The file holds the flags ready to pass to the cross-check, in the form "--start
  // YYYY-MM-DDTHH:MM --end YYYY-MM-DDTHH:MM".
  ok = ok && WriteFile(root / "period.txt",
                       "--start " + stats::simulator::MomentText(contest.period.start) +
                           " --end " + stats::simulator::MomentText(contest.period.end) +
                           "\n");
  if (!ok) {
    std::fprintf(stderr, "contest_simulator: cannot write into %s\n", out.c_str());
    return 2;
  }
  // The line count is the number of truth lines, which the header's struct keeps by log in file
  // order.
  std::printf("%zu logs, %zu QSO lines\n", contest.logs.size(), contest.lines.size());
  return 0;
}
