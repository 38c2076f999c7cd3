// The results index and the station pages, HTML built from the check.
#include "crosscheck/results_pages.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "contest/contest_rules.h"
#include "contest/scoring.h"
#include "html_page/html_page.h"

namespace stats::crosscheck {
namespace {

using html::Escaped;

// Verdicts are tallied by their integer value as an index into an array of this size. The verdict
// table walks values 0 through 7 in that order.
constexpr int kVerdicts = 8;
// The most-worked table shows at most this many calls.
constexpr size_t kMostWorked = 10;
// A chart spanning more hours than this shows only the hours with QSOs.
constexpr int64_t kFilledHours = 72;

// In the category tables, numbers align right, while the second and third columns (call and code)
// align left.
constexpr char kIndexStyle[] =
    "table.res td{text-align:right}"
    "table.res td:nth-child(2),table.res td:nth-child(3){text-align:left}\n"
    ".note{color:#555;font-size:13px}\n";
constexpr char kStationStyle[] =
    ".note{color:#555;font-size:13px}td.q{font-size:12px}\n"
    "td.o{font-family:monospace;font-size:12px}td.y{min-width:16em}\n";

std::string Number(int64_t v) { return std::to_string(v); }

// Only positive values get a sign added: 3 gives "+3", 0 gives "0", -2 gives "-2".
std::string Signed(int64_t v) { return (v > 0 ? "+" : "") + Number(v); }

// "12.3%" of part in whole; "0.0%" of nothing.
std::string Share(int64_t part, int64_t whole) {
  // Rounds to the nearest tenth of a percent using integers. For example, 1 of 3 gives (1000+1)/3
  // = 333 tenths, shown as "33.3%"; 2 of 3 gives 2001/3 = 667, shown as "66.7%".
  const int64_t tenths = whole > 0 ? (part * 1000 + whole / 2) / whole : 0;
  return Number(tenths / 10) + "." + Number(tenths % 10) + "%";
}

int32_t HourOf(int32_t minute) {
  // Rounds down toward minus infinity, so minutes before zero fall into the earlier hour. Minute
  // -1 gives -60/60 = -1, minute -60 gives -119/60 = -1, and minute -61 gives -120/60 = -2.
  return minute >= 0 ? minute / 60 : (minute - 59) / 60;
}

std::string HourText(int32_t hour) {
  const std::string start = MinuteText(hour * 60);
  // Characters 11 and 12 of MinuteText's text for the hour's first minute are taken as the hour,
  // so the range ends at that hour's :59.
  return start + "-" + start.substr(11, 2) + ":59 UTC";
}

std::string ClockCell(const LogResult& r) {
  // With no support for a clock estimate the cell shows "?". Otherwise it shows the signed offset,
  // such as "+2".
  return r.clock_support == 0 ? std::string("?") : Signed(r.clock_offset);
}

std::string CategoryTitle(const Category& c) {
  return Escaped(c.op) + " / " + Escaped(c.band) + " / " + Escaped(c.power);
}

std::string StationLink(const ContestLogs& contest, CallId call,
                        const std::string& folder) {
  const std::string_view text = contest.calls.Text(call);
  // `folder` is a relative prefix such as "reports/" and is inserted as given. Only the page name
  // and the call are escaped.
  return "<a href=\"" + folder + Escaped(StationPageName(text)) + "\">" +
         Escaped(text) + "</a>";
}

int64_t ClaimedPoints(const LogEntry& log) {
  int64_t points = 0;
  // This is the plug-in's claim from the log's own admitted lines: one point per QSO plus three
  // per multiplier, summed over bands. Bands of 40 QSOs with 5 mults and 10 QSOs with 2 mults give
  // 55 + 16 = 71.
  for (const BandClaim& b : log.claimed_bands) points += b.qsos + 3 * b.mults;
  return points;
}

// Each band id's place in the contest's band order (160 before 80 ...).
std::vector<uint32_t> BandRanks(const ContestLogs& contest) {
  std::vector<uint32_t> ids(contest.band_names.size());
  for (uint32_t id = 0; id < ids.size(); ++id) ids[id] = id;
  const std::vector<uint32_t> order = OrderBandList(
      ids, [&contest](uint32_t id) -> std::string_view {
        return contest.band_names[id];
      });
  std::vector<uint32_t> rank(ids.size());
  for (uint32_t place = 0; place < order.size(); ++place) {
    // Inverts the order into a rank per band id. If the order is [2, 0, 1], the rank becomes [1,
    // 2, 0].
    rank[order[place]] = place;
  }
  return rank;
}

}  // namespace

std::string StationPageName(std::string_view call) {
  return ReportBaseName(call) + ".html";
}

void WriteResultsIndex(const ContestLogs& contest, const CheckResult& result,
                       const Standings& standings, size_t review_lines,
                       TextSink* out) {
  int64_t checked = 0, lines = 0, credited = 0;
  int64_t verdicts[kVerdicts] = {};
  std::vector<uint32_t> worked(contest.calls.size(), 0);
  std::unordered_map<int32_t, uint32_t> per_hour;
  std::vector<bool> has_page(contest.calls.size(), false);
  for (uint32_t l = 0; l < contest.logs.size(); ++l) {
    // Only checked logs feed the totals. Refused files enter only the received and refused counts.
    if (!result.logs[l].checked) continue;
    const LogEntry& log = contest.logs[l];
    ++checked;
    lines += log.count;
    credited += result.logs[l].credited;
    // Only stations with a checked log get a page, so only their calls are linked in the
    // most-worked table.
    has_page[log.station] = true;
    for (uint32_t i = log.first; i < log.first + log.count; ++i) {
      const Verdict v = result.verdict[i];
      // Every line of a checked log is tallied under its verdict, credited or not.
      ++verdicts[static_cast<int>(v)];
      if (!IsCredited(v)) continue;
      const QsoLine& q = contest.lines[i];
      // q.call is the upper-cased spelling, so different spellings of one call are counted
      // together.
      if (q.call != kNoCall) ++worked[q.call];
      if (q.minute != kNoMinute) {
        // The hour comes from CorrectedMinute, the same minute the station pages chart by.
        ++per_hour[HourOf(result.CorrectedMinute(contest, i, l))];
      }
    }
  }

  BufferedSink b(out);
  const std::string title =
      std::string(kContestName) + ": results of the cross-check";
  b << html::PageStart(title, kIndexStyle);
  b << "<h1>" << title << "</h1>\n";
  // Logs received is the checked logs plus the refused files.
  b << "<p>Logs received: <b>" << checked + int64_t(contest.refused.size())
    << "</b> (" << checked << " checked, " << int64_t(contest.refused.size())
    << " refused). QSO lines: <b>" << lines << "</b>, credited: <b>"
    << credited << "</b> (" << Share(credited, lines) << ").<br>\n"
    << "Lines for a person to decide (<a href=\"review.csv\">review.csv</a>"
       "): <b>"
    << int64_t(review_lines) << "</b>.<br>\n"
    << "Every line's verdict: <a href=\"verdicts.csv\">verdicts.csv</a>; "
       "every log's score: <a href=\"scores.csv\">scores.csv</a>; the files "
       "not read: <a href=\"refused.csv\">refused.csv</a>.</p>\n";

  b << "<h2>Verdicts</h2>\n<table>\n<tr><th>verdict</th><th>lines</th>"
       "<th>share</th></tr>\n";
  // Shares are taken of all QSO lines. With no lines, every share reads "0.0%".
  for (int v = 0; v < kVerdicts; ++v) {
    b << "<tr><td>" << VerdictName(static_cast<Verdict>(v))
      << "</td><td class=\"n\">" << verdicts[v] << "</td><td class=\"n\">"
      << Share(verdicts[v], lines) << "</td></tr>\n";
  }
  b << "</table>\n";

  std::vector<CallId> top;
  for (CallId c = 0; c < worked.size(); ++c) {
    if (worked[c] > 0) top.push_back(c);
  }
  auto more_worked = [&](CallId x, CallId y) {
    if (worked[x] != worked[y]) return worked[x] > worked[y];
    // Ties in count go to the call text in ascending order, so the table does not depend on call
    // ids.
    return contest.calls.Text(x) < contest.calls.Text(y);
  };
  const size_t shown = std::min(top.size(), kMostWorked);
  // Only the first `shown` entries are ordered. With fewer than ten worked calls, all of them
  // appear.
  std::partial_sort(top.begin(), top.begin() + static_cast<ptrdiff_t>(shown),
                    top.end(), more_worked);
  b << "<h2>Most-worked stations</h2>\n<table>\n<tr><th>call</th>"
       "<th>credited QSOs with it</th></tr>\n";
  for (size_t k = 0; k < shown; ++k) {
    const CallId c = top[k];
    b << "<tr><td>"
      << (has_page[c] ? StationLink(contest, c, "reports/")
                      : Escaped(contest.calls.Text(c)))
      << "</td><td class=\"n\">" << int64_t{worked[c]} << "</td></tr>\n";
  }
  b << "</table>\n";

  int32_t busiest = 0;
  uint32_t busiest_count = 0;
  for (const auto& [hour, count] : per_hour) {
    // per_hour has no set iteration order, so ties go explicitly to the earliest hour. Because
    // busiest_count starts at 0, the first hour seen is always taken.
    if (count > busiest_count || (count == busiest_count && hour < busiest)) {
      busiest = hour;
      busiest_count = count;
    }
  }
  b << "<p>Busiest hour: ";
  // No credited line with a time leaves per_hour empty.
  if (busiest_count == 0) {
    b << "none";
  } else {
    b << HourText(busiest) << ", " << int64_t{busiest_count}
      << " credited QSO lines";
  }
  b << ".</p>\n";

  if (!contest.refused.empty()) {
    std::vector<const RefusedFile*> refused;
    for (const RefusedFile& f : contest.refused) refused.push_back(&f);
    // A stable sort keeps files that share a name in the order they were refused.
    std::stable_sort(refused.begin(), refused.end(),
                     [](const RefusedFile* x, const RefusedFile* y) {
                       return x->name < y->name;
                     });
    b << "<h2>Refused files</h2>\n<table>\n<tr><th>file</th><th>reason</th>"
         "</tr>\n";
    for (const RefusedFile* f : refused) {
      b << "<tr><td>" << Escaped(f->name) << "</td><td>" << Escaped(f->reason)
        << "</td></tr>\n";
    }
    b << "</table>\n";
  }

  b << "<h2>Results by category</h2>\n<p class=\"note\">Categories as the "
       "logs state them (operator / band / power). Claimed: the log's "
       "CLAIMED-SCORE; in italics where it states none, the score the "
       "plug-in would claim from its lines. Lost: the share of QSO lines not "
       "credited. Clock: the log's clock minus UTC in minutes, ? where too "
       "few QSOs were confirmed to tell.</p>\n<ul>\n";
  for (size_t k = 0; k < standings.categories.size(); ++k) {
    const Category& c = standings.categories[k];
    // The anchors c0, c1, ... tie each list entry to its category's heading by the category's
    // position in `standings`.
    b << "<li><a href=\"#c" << int64_t(k) << "\">" << CategoryTitle(c)
      << "</a> (" << int64_t(c.logs.size()) << ")</li>\n";
  }
  b << "</ul>\n";
  for (size_t k = 0; k < standings.categories.size(); ++k) {
    const Category& c = standings.categories[k];
    b << "<h2 id=\"c" << int64_t(k) << "\">" << CategoryTitle(c) << "</h2>\n"
      << "<table class=\"res\">\n<tr><th>place</th><th>call</th><th>code"
         "</th><th>claimed</th><th>checked</th><th>QSO lines</th><th>"
         "credited</th><th>lost</th><th>mults</th><th>clock</th></tr>\n";
    for (size_t n = 0; n < c.logs.size(); ++n) {
      const uint32_t l = c.logs[n];
      const LogEntry& log = contest.logs[l];
      const LogResult& r = result.logs[l];
      // places is parallel to logs, so places[n] is the place of the nth log listed.
      b << "<tr><td>" << int64_t{c.places[n]} << "</td><td>"
        << StationLink(contest, log.station, "reports/") << "</td><td>"
        << CodeText(result.station_code[log.station]) << "</td><td>";
      if (log.has_claimed) {
        b << log.claimed;
      } else {
        // A log with no CLAIMED-SCORE shows, in italics, the points the plug-in would claim.
        b << "<i>" << ClaimedPoints(log) << "</i>";
      }
      b << "</td><td>" << r.score << "</td><td>" << int64_t{log.count}
        << "</td><td>" << r.credited << "</td><td>"
        << Share(log.count - r.credited, log.count) << "</td><td>" << r.mults
        << "</td><td>" << ClockCell(r) << "</td></tr>\n";
    }
    b << "</table>\n";
  }
  b << html::kPageEnd;
}

void WriteStationPage(const ContestLogs& contest, const CheckResult& result,
                      const ReportIndex& index, const Standings& standings,
                      uint32_t l, TextSink* out) {
  const LogEntry& log = contest.logs[l];
  const LogResult& r = result.logs[l];
  const std::string call = Escaped(contest.calls.Text(log.station));
  BufferedSink b(out);
  b << html::PageStart("Cross-check of " + call, kStationStyle);
  b << "<h1>Cross-check of " << call << "</h1>\n<p class=\"note\">Log "
    << Escaped(log.name) << ". <a href=\"../index.html\">All results</a>"
    << "</p>\n<p>";
  const uint32_t cat = standings.category_of[l];
  // kNoLine in category_of marks a log with no category. Such a log's page states no place.
  if (cat != kNoLine) {
    const Category& c = standings.categories[cat];
    // rank_of gives the log's position within its category, which indexes that category's places.
    b << "Place <b>" << int64_t{c.places[standings.rank_of[l]]} << "</b> of "
      << int64_t(c.logs.size()) << " in " << CategoryTitle(c) << ".<br>\n";
  }
  b << "Claimed score: <b>"
    << (log.has_claimed ? Number(log.claimed) : std::string("none stated"))
    << "</b> (the plug-in would claim " << ClaimedPoints(log)
    << " from the log's lines).<br>\nChecked score: <b>" << r.score
    << "</b> (" << Plural(r.credited, "QSO", "QSOs") << " credited of "
    << Plural(log.count, "QSO line", "QSO lines") << ", "
    << Plural(r.mults, "multiplier", "multipliers")
    << ").<br>\nYour clock: "
    << Escaped(ClockText(r)) << ".";
  const uint8_t code = result.station_code[log.station];
  // Codes of 35 and above are not printed. The same bound limits the codes tracked in the 64-bit
  // multiplier masks below.
  if (code < 35) b << "<br>\nYour code: " << CodeText(code) << ".";
  b << "</p>\n";

  // Claimed against checked, band by band: the log's bands in the plug-in's
  // order, then any band only the check saw.
  struct Row {
    uint8_t band;
    int64_t claimed_qsos = 0, claimed_mults = 0, qsos = 0, mults = 0;
  };
  std::vector<Row> rows;
  // Searches the rows linearly and appends a row for a band not yet seen. push_back may move the
  // rows, so each returned reference is used before the next call.
  auto row_of = [&rows](uint8_t band) -> Row& {
    for (Row& row : rows) {
      if (row.band == band) return row;
    }
    rows.push_back(Row{band});
    return rows.back();
  };
  for (const BandClaim& c : log.claimed_bands) {
    Row& row = row_of(c.band);
    row.claimed_qsos = c.qsos;
    row.claimed_mults = c.mults;
  }
  std::vector<uint64_t> codes;  // per row, bits of the codes credited
  std::vector<uint8_t> chart_bands;
  std::vector<html::HourCount> hours;
  std::unordered_map<int32_t, size_t> hour_at;
  for (uint32_t i = log.first; i < log.first + log.count; ++i) {
    const QsoLine& q = contest.lines[i];
    if (IsCredited(result.verdict[i])) {
      Row& row = row_of(q.band);
      // codes runs parallel to rows. A row's position comes from its address, and codes grows
      // whenever row_of has appended a row.
      const size_t at = static_cast<size_t>(&row - rows.data());
      if (codes.size() < rows.size()) codes.resize(rows.size(), 0);
      ++row.qsos;
      // Each distinct received code counts once per band, as one bit in that row's mask. For
      // example, a second line received with code 4 on the same band finds bit 4 already set and
      // adds no multiplier.
      if (q.rcvd < 35 && (codes[at] & (uint64_t{1} << q.rcvd)) == 0) {
        codes[at] |= uint64_t{1} << q.rcvd;
        ++row.mults;
      }
    }
    // The chart counts every line with a time, a band and a known mode group, credited or not.
    if (q.minute == kNoMinute || q.band == kNoBand || q.mode == kModeOther) {
      continue;
    }
    size_t band = std::find(chart_bands.begin(), chart_bands.end(), q.band) -
                  chart_bands.begin();
    if (band == chart_bands.size()) {
      // At most 24 bands get chart columns. Lines on any further band are left out of the chart.
      if (band >= 24) continue;
      chart_bands.push_back(q.band);
    }
    const int32_t hour = HourOf(result.CorrectedMinute(contest, i, l));
    // The first line seen in an hour records that hour's slot in `hours`.
    auto [it, fresh] = hour_at.emplace(hour, hours.size());
    if (fresh) hours.push_back(html::HourCount{hour, {}});
    std::vector<int32_t>& per_band = hours[it->second].per_band;
    if (per_band.size() <= band) per_band.resize(band + 1, 0);
    ++per_band[band];
  }
  // Rows and chart columns in the contest's band order (160 m first), as
  // the plug-in and logcheck show bands; a line without a band goes last.
  const std::vector<uint32_t> rank = BandRanks(contest);
  auto band_rank = [&rank](uint8_t band) {
    // A band id outside the rank table, such as kNoBand, ranks last.
    return band < rank.size() ? rank[band] : UINT32_MAX;
  };
  // A stable sort keeps the plug-in's order among rows of equal rank.
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& x, const Row& y) {
    return band_rank(x.band) < band_rank(y.band);
  });
  std::vector<size_t> column(chart_bands.size());
  for (size_t c = 0; c < column.size(); ++c) column[c] = c;
  // column[c] is the original column shown at position c. Both each hour's counts and chart_bands
  // are permuted by it, so labels and counts stay aligned.
  std::sort(column.begin(), column.end(), [&](size_t x, size_t y) {
    return band_rank(chart_bands[x]) < band_rank(chart_bands[y]);
  });
  for (html::HourCount& h : hours) {
    // Hours seen before later bands were added have short count lists, so they are padded before
    // the reordering.
    h.per_band.resize(chart_bands.size(), 0);
    std::vector<int32_t> ordered(column.size());
    for (size_t c = 0; c < column.size(); ++c) ordered[c] = h.per_band[column[c]];
    h.per_band = std::move(ordered);
  }
  {
    std::vector<uint8_t> ordered(column.size());
    for (size_t c = 0; c < column.size(); ++c) ordered[c] = chart_bands[column[c]];
    chart_bands = std::move(ordered);
  }

  b << "<h2>Score by band</h2>\n<table>\n<tr><th rowspan=\"2\">band</th>"
       "<th colspan=\"3\">claimed</th><th colspan=\"3\">checked</th>"
       "<th colspan=\"3\">lost</th></tr>\n<tr>";
  for (int k = 0; k < 3; ++k) b << "<th>QSOs</th><th>mults</th><th>points</th>";
  b << "</tr>\n";
  Row total{kNoBand};
  auto print = [&b](const std::string& label, const Row& row, bool sum) {
    b << (sum ? "<tr><th>" : "<tr><td>") << label << (sum ? "</th>" : "</td>");
    // Points are QSOs plus three per multiplier, and lost is claimed minus checked. Claimed 50/10
    // (80 points) against checked 45/9 (72 points) gives lost 5, 1 and 8.
    const int64_t cells[9] = {
        row.claimed_qsos, row.claimed_mults,
        row.claimed_qsos + 3 * row.claimed_mults, row.qsos, row.mults,
        row.qsos + 3 * row.mults, row.claimed_qsos - row.qsos,
        row.claimed_mults - row.mults,
        row.claimed_qsos + 3 * row.claimed_mults - row.qsos - 3 * row.mults};
    for (int64_t v : cells) b << "<td class=\"n\">" << v << "</td>";
    b << "</tr>\n";
  };
  for (const Row& row : rows) {
    print(Escaped(BandText(contest, row.band)), row, false);
    total.claimed_qsos += row.claimed_qsos;
    total.claimed_mults += row.claimed_mults;
    total.qsos += row.qsos;
    total.mults += row.mults;
  }
  print("Total", total, true);
  b << "</table>\n";

  // Hours were appended in the order first seen, so they are sorted by hour here.
  std::sort(hours.begin(), hours.end(),
            [](const html::HourCount& x, const html::HourCount& y) {
              return x.tour_hour < y.tour_hour;
            });
  // A span under 72 hours is filled with empty hours so gaps show. For example, hours 3 and 6
  // become 3, 4, 5, 6, with 4 and 5 empty. A longer span keeps only the hours that have lines.
  if (!hours.empty() &&
      hours.back().tour_hour - hours.front().tour_hour < kFilledHours) {
    std::vector<html::HourCount> filled;
    for (int64_t h = hours.front().tour_hour; h <= hours.back().tour_hour;
         ++h) {
      filled.push_back(html::HourCount{h, {}});
    }
    for (html::HourCount& h : hours) {
      // Each counted hour moves into the slot at its offset from the first hour.
      filled[static_cast<size_t>(h.tour_hour - hours.front().tour_hour)] =
          std::move(h);
    }
    hours = std::move(filled);
  }
  // Filled hours have no counts yet, so every hour is padded to one count per column.
  for (html::HourCount& h : hours) h.per_band.resize(chart_bands.size(), 0);
  std::vector<std::string> band_labels;
  for (uint8_t band : chart_bands) band_labels.push_back(contest.band_names[band]);
  b << "<h2>QSO lines per hour (UTC, your clock corrected) by band</h2>\n"
    << html::HourlyChart(band_labels, hours);

  std::vector<uint32_t> lost;
  for (uint32_t i = log.first; i < log.first + log.count; ++i) {
    // Lost lines are listed in the log's own line order.
    if (!IsCredited(result.verdict[i])) lost.push_back(i);
  }
  b << "<h2>Not credited: " << int64_t(lost.size()) << "</h2>\n";
  if (!lost.empty()) {
    b << "<table>\n<tr><th>line</th><th>QSO</th><th>verdict</th><th>why</th>"
         "<th>the other log's line</th></tr>\n";
    for (uint32_t i : lost) {
      const uint32_t other = result.other[i];
      b << "<tr><td class=\"n\">" << int64_t{contest.lines[i].line}
        << "</td><td class=\"q\">" << Escaped(QsoLineText(contest, i))
        << "</td><td>" << VerdictName(result.verdict[i])
        << "</td><td class=\"y\">"
        << Escaped(NotCreditedWhy(contest, result, index, i))
        << "</td><td class=\"o\">"
        << (other != kNoLine && result.verdict[i] != Verdict::kInvalid
                ? Escaped(OtherLineText(contest, index, other))
                : std::string())
        << "</td></tr>\n";
    }
    b << "</table>\n";
  }

  const std::vector<uint32_t>& busts = index.BustsOf(l);
  b << "<h2>Who logged your call wrong: " << int64_t(busts.size())
    << "</h2>\n";
  if (!busts.empty()) {
    b << "<table>\n<tr><th>their line</th><th>your line</th></tr>\n";
    for (uint32_t i : busts) {
      // For each line of another log that busted this call, result.other points back to the
      // matching line of this log, if any.
      const uint32_t mine = result.other[i];
      b << "<tr><td class=\"q\">" << Escaped(OtherLineText(contest, index, i))
        << "</td><td class=\"q\">"
        << (mine != kNoLine ? "line " + Number(contest.lines[mine].line) +
                                  ": " +
                                  Escaped(QsoLineText(contest, mine))
                            : std::string())
        << "</td></tr>\n";
    }
    b << "</table>\n";
  }
  const std::vector<uint32_t>& code_busts = index.CodeBustsOf(l);
  b << "<h2>Who logged your code wrong: " << int64_t(code_busts.size())
    << "</h2>\n";
  if (!code_busts.empty()) {
    b << "<table>\n<tr><th>their line</th></tr>\n";
    for (uint32_t i : code_busts) {
      b << "<tr><td class=\"q\">" << Escaped(OtherLineText(contest, index, i))
        << "</td></tr>\n";
    }
    b << "</table>\n";
  }
  b << html::kPageEnd;
}

}  // namespace stats::crosscheck
