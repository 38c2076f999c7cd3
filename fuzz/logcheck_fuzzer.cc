// logcheck over any bytes: the reader of finished logs (Cabrillo and ADIF,
// chosen by the content or by a file name from the first input byte), the
// checker and the three report writers. Checks that the reports agree with
// the check, and that the score logcheck tallies itself is that of the
// plug-in's own pass (ContestPlugin) over the same QSOs, band by band.
#include <cstdint>
#include <string>
#include <string_view>

#include "contest/scoring.h"
#include "fuzz/fuzz_support.h"
#include "logcheck/log_checker.h"
#include "logcheck/report_writers.h"
#include "logfile/finished_log.h"
#include "testing/plugin_pass.h"

namespace stats {
namespace fuzz {
namespace {

constexpr const char* kFileNames[] = {"log.cbr", "log.adi", "log.txt",
                                      "LOG.ADIF"};

void CheckTally(const logcheck::Tally& t, const char* what) {
  Check(t.points == t.qsos + 3 * t.mults, what, "points != QSOs + 3 x mults");
  Check(t.qsos >= 0 && t.mults >= 0, what, "negative count");
}

}  // namespace
}  // namespace fuzz
}  // namespace stats

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace stats;
  using namespace stats::fuzz;
  if (size == 0) return 0;
  const std::string name = kFileNames[data[0] % 4];
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  logfile::FinishedLog log;
  logfile::ReadError error;
  if (!logfile::ReadFinishedLog(text, name, &log, &error)) {
    Check(!error.message.empty(), "error", "a refused log without a message");
    Check(error.message.find('\n') == std::string::npos, "error",
          "the message is not one line");
    return 0;
  }
  const logcheck::CheckReport report = logcheck::CheckLog(log);

  Check(report.qso_count == log.qsos.size(), "qso count");
  Check(report.listed_count <= report.qso_count, "listed count");
  logcheck::Tally plugin, checked;
  for (size_t b = 0; b < report.bands.size(); ++b) {
    const logcheck::BandRow& row = report.bands[b];
    CheckTally(row.plugin, "plug-in band");
    CheckTally(row.checked, "checked band");
    // Striking QSOs can only take QSOs and multipliers away.
    Check(row.checked.qsos <= row.plugin.qsos, "band", "checked QSOs grew");
    Check(row.checked.mults <= row.plugin.mults, "band", "checked mults grew");
    int worked = 0;
    for (logcheck::CodeState state : report.codes.at(b)) {
      worked += state == logcheck::CodeState::kWorked;
    }
    Check(worked == row.checked.mults, "grid", "worked codes != checked mults");
    plugin.qsos += row.plugin.qsos;
    plugin.mults += row.plugin.mults;
    plugin.points += row.plugin.points;
    checked.qsos += row.checked.qsos;
    checked.mults += row.checked.mults;
    checked.points += row.checked.points;
  }
  Check(plugin.points == report.score &&
            plugin.points == report.plugin_total.points,
        "total", "band rows do not add up to the score");
  Check(checked.points == report.checked_score, "total",
        "band rows do not add up to the checked score");
  size_t last_place = 0;
  for (const logfile::Finding& f : report.findings) {
    Check(f.place >= 1 && f.place >= last_place, "findings", "out of order");
    last_place = f.place;
    Check(f.qso < static_cast<int64_t>(log.qsos.size()), "findings",
          "qso index");
    Check(f.text.find('\n') == std::string::npos, "findings",
          "line end in text");
  }
  // The plug-in's own pass over the same QSOs.
  const LogScore scored = PluginPassScore(log);
  Check(report.score == scored.score(), "plug-in", "score");
  Check(report.plugin_total.mults == scored.new_total, "plug-in", "mults");
  Check(report.bands.size() == scored.bands.size(), "plug-in", "band count");
  for (size_t b = 0; b < report.bands.size() && b < scored.bands.size(); ++b) {
    const logcheck::BandRow& row = report.bands[b];
    const BandTally& want = scored.bands[b];
    Check(row.band == want.band, "plug-in band", "order");
    Check(row.plugin.qsos == want.qsos && row.plugin.mults == want.new_codes &&
              row.plugin.points == want.points,
          "plug-in band", "tally");
    Check(row.modes.cw == want.cw && row.modes.bpsk63 == want.bpsk63 &&
              row.modes.ssb == want.ssb,
          "plug-in band", "mode columns");
  }
  if (report.findings.empty()) {
    Check(report.checked_score == report.score, "clean", "scores differ");
  }
  for (size_t h = 1; h < report.hours.size(); ++h) {
    Check(report.hours[h - 1].tour_hour < report.hours[h].tour_hour, "hours",
          "order");
  }

  // Each finding is one line of the text report; the page has no script.
  const std::string report_text = logcheck::TextReport(name, log, report);
  size_t lines = 0;
  for (char c : report_text) lines += c == '\n';
  Check(lines == report.findings.size() + report.bands.size() + 9, "text",
        "line count");
  const std::string json = logcheck::JsonReport(name, log, report);
  Check(!json.empty() && json.front() == '{', "json");
  const std::string html = logcheck::HtmlReport(name, log, report);
  Check(html.find("<script") == std::string::npos, "html", "script");
  return 0;
}
