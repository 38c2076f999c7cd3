// A simulated contest checked against the simulator's truth: the accuracy
// the cross-check promises, on the lines a checker can decide.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "crosscheck/contest_intake.h"
#include "crosscheck/cross_checker.h"
#include "simulator/contest_simulator.h"

namespace stats::crosscheck {
namespace {

// credit counts lines whose credited-or-not agrees with the truth. verdict counts lines where both
// the verdict name and the correction agree.
struct Agreement {
  size_t decidable = 0, credit = 0, verdict = 0;
  size_t logs = 0, exact_logs = 0;        // logs with every line decidable
  size_t clocks = 0, clocks_right = 0;    // logs whose clock can be told
};

// Each simulated file goes through AddLogFile. SettleStations runs before CheckContest, which gets
// the simulator's period. Each truth line is found by its log's name and its line number in the
// file.
Agreement CheckSimulation(const simulator::SimulationSettings& settings) {
  ContestLogs contest;
  const simulator::SimulatedContest truth = simulator::Simulate(
      settings, [&](const std::string& name, std::string bytes) {
        EXPECT_TRUE(AddLogFile(std::move(bytes), name, &contest)) << name;
      });
  SettleStations(&contest);
  CheckOptions options;
  options.start = truth.period.start;
  options.end = truth.period.end;
  const CheckResult result = CheckContest(contest, options);

  // This assumes unique log names; with duplicates, the later log would win.
  std::map<std::string, uint32_t> log_by_name;
  for (uint32_t l = 0; l < contest.logs.size(); ++l) {
    log_by_name[contest.logs[l].name] = l;
  }
  EXPECT_EQ(contest.logs.size(), truth.logs.size());
  EXPECT_TRUE(contest.refused.empty());
  Agreement a;
  for (const simulator::TruthLine& t : truth.lines) {
    if (!t.decidable) continue;
    ++a.decidable;
    const LogEntry& log = contest.logs[log_by_name.at(truth.logs[t.log].name)];
    uint32_t i = log.first;
    while (i < log.first + log.count && contest.lines[i].line != t.line) ++i;
    if (i == log.first + log.count) {
      ADD_FAILURE() << "line " << t.line << " of " << log.name << " not read";
      continue;
    }
    const Verdict v = result.verdict[i];
    // OK, NOLOG and UNIQUE are the truth's credited verdicts, compared against IsCredited.
    const bool credited =
        t.verdict == "OK" || t.verdict == "NOLOG" || t.verdict == "UNIQUE";
    a.credit += credited == IsCredited(v);
    // For any other verdict, correct stays empty, so the truth's correct must be empty too for the
    // verdict to agree.
    std::string correct;
    if (v == Verdict::kBustedCall) correct = contest.calls.Text(result.correct_call[i]);
    if (v == Verdict::kBustedExch) correct = CodeText(result.correct_code[i]);
    a.verdict += t.verdict == VerdictName(v) && t.correct == correct;
  }
  for (const simulator::TruthLog& t : truth.logs) {
    const LogResult& r = result.logs[log_by_name.at(t.name)];
    if (t.all_decidable) {
      ++a.logs;
      a.exact_logs += r.score == t.score;
    }
    if (t.clock_decidable) {
      ++a.clocks;
      // A clock estimate within 1 minute of the truth counts as right.
      a.clocks_right += std::abs(r.clock_offset - t.clock_offset) <= 1;
    }
  }
  return a;
}

// The thresholds floor under integer division. With exactly 35000 decidable lines, credit needs
// 34825 and verdict 34650.
TEST(SimulatedContestTest, AccuracyOnDecidableLines) {
  for (uint64_t seed : {11u, 12u}) {
    SCOPED_TRACE(seed);
    simulator::SimulationSettings settings;
    settings.seed = seed;
    settings.log_count = 150;
    settings.line_count = 40000;
    const Agreement a = CheckSimulation(settings);
    ASSERT_GT(a.decidable, 35000u);
    EXPECT_GE(a.credit, a.decidable * 995 / 1000);
    EXPECT_GE(a.verdict, a.decidable * 99 / 100);
    EXPECT_GE(a.exact_logs, a.logs * 99 / 100) << a.exact_logs << " of " << a.logs;
    EXPECT_GE(a.clocks_right, a.clocks * 99 / 100);
  }
}

// Small contests of mixes the cross-check was not built on: many busts,
// clocks far off, few or nearly all logs sent, stations working each other
// every hour, calls that differ by a letter.
TEST(SimulatedContestTest, AccuracyOverOtherMixes) {
  // apply edits the settings after the shared defaults: seed 21, 40 logs, 6000 lines.
  struct Mix {
    const char* name;
    void (*apply)(simulator::SimulationSettings*);
  };
  const Mix mixes[] = {
      {"busts x5", [](simulator::SimulationSettings* s) {
         s->busted_call = 0.075;
         s->busted_code = 0.05;
       }},
      {"clocks: local time 30%, minutes up to 15 for 40%",
       [](simulator::SimulationSettings* s) {
         s->local_time = 0.3;
         s->local_hours_max = 5;
         s->local_negative = 0.5;
         s->clock_minutes = 0.4;
         s->clock_minutes_max = 15;
       }},
      {"30% send logs, near calls", [](simulator::SimulationSettings* s) {
         s->no_log_share = 0.7;
         s->near_calls = 0.4;
         s->prefixes = 2;
       }},
      {"dense: 20 logs working each other every hour",
       [](simulator::SimulationSettings* s) {
         s->log_count = 20;
         // 20 × 24 × 25 = 12000 lines, so 20 logs can work each other every hour.
         s->line_count = 20 * 24 * 25;
         s->no_log_share = 0.05;
       }},
      {"repeats x5, NIL x4, sent typos x5, bad logs",
       [](simulator::SimulationSettings* s) {
         s->repeat = 0.15;
         s->missed = 0.06;
         s->sent_typo = 0.015;
         s->bad_log_share = 0.1;
       }},
  };
  for (const Mix& mix : mixes) {
    SCOPED_TRACE(mix.name);
    simulator::SimulationSettings settings;
    settings.seed = 21;
    settings.log_count = 40;
    settings.line_count = 6000;
    mix.apply(&settings);
    const Agreement a = CheckSimulation(settings);
    // This requires 90% of the lines to be decidable: more than 5400 of 6000, or 10800 for the
    // dense mix.
    ASSERT_GT(a.decidable, static_cast<size_t>(settings.line_count) * 9 / 10);
    EXPECT_GE(a.credit, a.decidable * 995 / 1000);
    EXPECT_GE(a.verdict, a.decidable * 99 / 100);
    // So few logs that one log off is more than 1%.
    EXPECT_GE(a.exact_logs + 1, a.logs) << a.exact_logs << " of " << a.logs;
    EXPECT_GE(a.clocks_right + 1, a.clocks) << a.clocks_right << " of " << a.clocks;
  }
}

// The simulator is a program of record: the same seed, the same contest.
TEST(SimulatedContestTest, SameSeedSameContest) {
  // The default seed is used twice. Both the file names and bytes, and both truth CSVs, must come
  // out equal.
  simulator::SimulationSettings settings;
  settings.log_count = 20;
  settings.line_count = 3000;
  std::string first, second;
  const auto a = simulator::Simulate(settings, [&](const std::string& name, std::string bytes) {
    first += name + "\n" + bytes;
  });
  const auto b = simulator::Simulate(settings, [&](const std::string& name, std::string bytes) {
    second += name + "\n" + bytes;
  });
  EXPECT_EQ(first, second);
  EXPECT_EQ(simulator::TruthVerdictsCsv(a), simulator::TruthVerdictsCsv(b));
  EXPECT_EQ(simulator::TruthScoresCsv(a), simulator::TruthScoresCsv(b));
}

}  // namespace
}  // namespace stats::crosscheck
