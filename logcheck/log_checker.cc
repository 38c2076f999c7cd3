// The contest's rules applied to a whole log, and its two scores.
#include "logcheck/log_checker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

#include "contest/qso_table.h"

namespace stats::logcheck {
namespace {

// Hours further apart than this are charted without the empty hours between.
constexpr int64_t kLongestFilledSpan = 7 * 24;

int CodeIndex(std::string_view code) {
  if (code.size() != 2) return -1;
  for (size_t i = 0; i < kDistrictCodes.size(); ++i) {
    if (kDistrictCodes[i] == code) return static_cast<int>(i);
  }
  return -1;
}

uint64_t Mix(uint64_t h, std::string_view text) {
  // FNV-1a over the bytes, then the length, so "ab","c" differs from "a","bc".
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return (h ^ text.size()) * 1099511628211ull;
}

uint64_t Mix(uint64_t h, uint64_t value) {
  return (h ^ value) * 1099511628211ull + (value >> 29);
}

// The fields that make a QSO the same as another: those of the Cabrillo
// line, and for an ADIF record those of the plug-in's duplicate test.
bool SameQso(const LogQso& a, const LogQso& b) {
  return a.call == b.call && a.band == b.band && a.mode == b.mode &&
         a.rst_rcvd == b.rst_rcvd && a.rst_sent == b.rst_sent &&
         a.exch_rcvd == b.exch_rcvd && a.exch_sent == b.exch_sent &&
         a.prefix == b.prefix && a.freq == b.freq && a.date == b.date &&
         a.time == b.time && a.when.status == b.when.status &&
         std::memcmp(&a.when.day_count, &b.when.day_count,
                     sizeof a.when.day_count) == 0;
}

// BPSK62 is the host's other name for BPSK63: one mode for the tour rule.
int TourMode(ContestMode mode) {
  return mode == ContestMode::kBpsk62 ? static_cast<int>(ContestMode::kBpsk63)
                                      : static_cast<int>(mode);
}

bool SameTour(const LogQso& a, const LogQso& b) {
  return a.hour == b.hour &&
         TourMode(a.contest_mode) == TourMode(b.contest_mode) &&
         a.call == b.call && a.band == b.band;
}

uint64_t TourHash(const LogQso& q) {
  uint64_t h = Mix(Mix(14695981039346656037ull, q.call), q.band);
  h = Mix(Mix(h, static_cast<uint64_t>(TourMode(q.contest_mode))),
          static_cast<uint64_t>(q.hour));
  return h ^ (h >> 31);
}

// The QSOs of each tour (call, band, mode and clock hour), in file order:
// an open-addressing table of each tour's first QSO and a chain through the
// later ones.
class TourIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  TourIndex(const std::vector<LogQso>& qsos)
      : qsos_(qsos), next_(qsos.size(), kNone), last_(qsos.size(), kNone) {
    size_t capacity = 16;
    while (capacity < 2 * qsos.size()) capacity *= 2;
    slots_.assign(capacity, kNone);
  }

  // Adds QSO `i` to its tour. Returns the tour's first QSO, or kNone when
  // `i` opens the tour.
  uint32_t Add(uint32_t i) {
    const LogQso& q = qsos_[i];
    const size_t mask = slots_.size() - 1;
    for (size_t at = TourHash(q) & mask;; at = (at + 1) & mask) {
      const uint32_t first = slots_[at];
      if (first == kNone) {
        slots_[at] = i;
        last_[i] = i;
        return kNone;
      }
      if (SameTour(qsos_[first], q)) {
        next_[last_[first]] = i;
        last_[first] = i;
        return first;
      }
    }
  }

  // The earlier QSO of the tour that begins with `first` equal to `i`.
  uint32_t EarlierSame(uint32_t first, uint32_t i) const {
    for (uint32_t j = first; j != i && j != kNone; j = next_[j]) {
      if (SameQso(qsos_[j], qsos_[i])) return j;
    }
    return kNone;
  }

 private:
  const std::vector<LogQso>& qsos_;
  std::vector<uint32_t> slots_;
  std::vector<uint32_t> next_;
  std::vector<uint32_t> last_;  // meaningful for each tour's first QSO
};

std::string TourText(int64_t hour) {
  // Civil date of a day count since 1970-01-01.
  int64_t z = (hour >= 0 ? hour / 24 : (hour - 23) / 24) + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2);
  const int h = static_cast<int>(((hour % 24) + 24) % 24);
  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02d:00-%02d:59",
                static_cast<long long>(y), static_cast<long long>(m),
                static_cast<long long>(d), h, h);
  return text;
}

bool ParseScore(std::string_view text, int64_t* value) {
  size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size() || text.size() - i > 12) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  *value = negative ? -v : v;
  return true;
}

}  // namespace

const char* PlaceName(LogFormat format) {
  return format == LogFormat::kCabrillo ? "line" : "record";
}

std::string QsoFields(const LogQso& qso) {
  std::string fields;
  for (std::string_view text :
       {qso.freq, qso.mode, qso.date, qso.time, qso.my_call, qso.rst_sent,
        qso.exch_sent, qso.call, qso.rst_rcvd, qso.exch_rcvd}) {
    if (!fields.empty()) fields += ' ';
    fields += text.empty() ? std::string("-") : ShownText(text);
  }
  return fields;
}

CheckReport CheckLog(const LoadedLog& log) {
  CheckReport report;
  report.format = log.format;
  const bool cabrillo = log.format == LogFormat::kCabrillo;
  const std::vector<LogQso>& qsos = log.qsos;
  const size_t n = qsos.size();
  report.qso_count = n;
  const std::string place_name = PlaceName(log.format);

  std::vector<Finding> found = log.form_findings;
  std::vector<bool> struck(n, false);
  for (const Finding& f : found) {
    if (f.qso >= 0) struck[static_cast<size_t>(f.qso)] = true;
  }
  auto add = [&](FindingKind kind, size_t i, std::string text,
                 size_t repeats = 0) {
    found.push_back(Finding{kind, qsos[i].place, std::move(text),
                            static_cast<int64_t>(i), repeats});
    struck[i] = true;
  };

  // The plug-in's own pass: every QSO it would admit, each line of a
  // Cabrillo log as a record of its own (the plug-in wrote one line per
  // stored record).
  QsoTable table;
  std::vector<bool> admitted(n, false);
  std::string extra;
  for (size_t i = 0; i < n; ++i) {
    const LogQso& q = qsos[i];
    if (cabrillo && !q.complete) continue;
    if (!q.is_contest_mode || q.exch_sent.empty() || q.exch_rcvd.empty()) {
      continue;
    }
    extra = cabrillo ? std::to_string(q.place) : std::string();
    QsoRecordView view;
    view.call = q.call;
    view.prefix = q.prefix;
    view.extra = extra;
    view.band = q.band;
    view.mode = q.contest_mode;
    view.rst_rcvd = q.rst_rcvd;
    view.rst_sent = q.rst_sent;
    view.exch_rcvd = q.exch_rcvd;
    view.exch_sent = q.exch_sent;
    view.mult = q.exch_rcvd;
    view.freq_khz = q.freq_khz;
    view.time = q.when;
    const size_t before = table.size();
    table.Admit(view);
    admitted[i] = table.size() != before;
  }
  const LogScore plugin = ScoreLog(table);
  report.score = plugin.score();

  // The contest's rules, QSO by QSO.
  for (size_t i = 0; i < n; ++i) {
    const LogQso& q = qsos[i];
    if (cabrillo && !q.complete) continue;
    if (!q.is_contest_mode) {
      add(FindingKind::kBadMode, i,
          q.mode.empty()
              ? std::string("no mode")
              : "mode " + ShownText(q.mode) + " is not a contest mode (" +
                    (cabrillo ? "CW, PM, PH" : "CW, BPSK63, SSB") + ")");
    }
    for (auto [text, what] :
         {std::pair(q.exch_sent, "sent"), std::pair(q.exch_rcvd, "received")}) {
      if (text.empty()) {
        add(FindingKind::kBadExchange, i,
            std::string(what) + " exchange is missing");
      } else if (!IsValidExchange(text)) {
        add(FindingKind::kBadExchange, i,
            std::string(what) + " exchange " + ShownText(text) +
                " is not a district code");
      }
    }
  }

  // Repeats, among the QSOs that pass every other check: the first stays.
  TourIndex tours(qsos);
  for (size_t i = 0; i < n; ++i) {
    if (struck[i]) continue;
    const uint32_t first = tours.Add(static_cast<uint32_t>(i));
    if (first == TourIndex::kNone) continue;
    const uint32_t same = tours.EarlierSame(first, static_cast<uint32_t>(i));
    if (same != TourIndex::kNone) {
      const size_t place = qsos[same].place;
      add(FindingKind::kExactRepeat, i,
          "exact repeat of " + place_name + " " + std::to_string(place), place);
    } else {
      const LogQso& q = qsos[i];
      add(FindingKind::kTourRepeat, i,
          "tour repeat of " + place_name + " " +
              std::to_string(qsos[first].place) + " (" +
              ShownText(qsos[first].time) + ") in the tour " +
              TourText(q.hour) + " UTC",
          qsos[first].place);
    }
  }

  // The score with every listed QSO struck, per band of the plug-in's order.
  std::unordered_map<std::string_view, size_t> band_index;
  std::string_view last_band;  // most QSOs follow one of the same band
  size_t last_index = SIZE_MAX;
  report.bands.reserve(plugin.bands.size());
  for (const BandTally& tally : plugin.bands) {
    band_index.emplace(tally.band, report.bands.size());
    BandRow row;
    row.band = tally.band;
    row.plugin = Tally{tally.qsos, tally.new_codes, tally.points};
    report.bands.push_back(std::move(row));
    report.codes.emplace_back();
    report.codes.back().fill(CodeState::kMissing);
  }
  std::map<int64_t, std::vector<int32_t>> per_hour;
  int64_t counted_hour = -1;  // a log runs in time order: one lookup an hour
  std::vector<int32_t>* counts = nullptr;
  for (size_t i = 0; i < n; ++i) {
    if (!admitted[i]) continue;
    const LogQso& q = qsos[i];
    if (last_index == SIZE_MAX || q.band.data() != last_band.data() ||
        q.band != last_band) {
      last_band = q.band;
      last_index = band_index.at(q.band);
    }
    const size_t b = last_index;
    if (q.hour >= 0 && !q.call.empty()) {
      if (q.hour != counted_hour) {
        counted_hour = q.hour;
        counts = &per_hour[q.hour];
        if (counts->empty()) counts->resize(report.bands.size());
      }
      ++(*counts)[b];
    }
    if (q.call.empty()) continue;
    const int code = CodeIndex(q.exch_rcvd);
    CodeState* state = code >= 0 ? &report.codes[b][code] : nullptr;
    if (struck[i]) {
      if (state && *state == CodeState::kMissing) *state = CodeState::kStruck;
      continue;
    }
    BandRow& row = report.bands[b];
    ++row.checked.qsos;
    if (state && *state != CodeState::kWorked) {
      *state = CodeState::kWorked;
      ++row.checked.mults;
    }
  }
  for (BandRow& row : report.bands) {
    row.checked.points = 3 * row.checked.mults + row.checked.qsos;
    for (Tally* total : {&report.plugin_total, &report.checked_total}) {
      const Tally& t = total == &report.plugin_total ? row.plugin : row.checked;
      total->qsos += t.qsos;
      total->mults += t.mults;
      total->points += t.points;
    }
  }
  report.checked_score = report.checked_total.points;

  if (!per_hour.empty()) {
    const int64_t first = per_hour.begin()->first;
    const int64_t last = per_hour.rbegin()->first;
    if (last - first <= kLongestFilledSpan) {
      for (int64_t h = first; h <= last; ++h) {
        auto it = per_hour.find(h);
        report.hours.push_back(
            HourCount{h, it != per_hour.end()
                             ? it->second
                             : std::vector<int32_t>(report.bands.size())});
      }
    } else {
      for (auto& [hour, counts] : per_hour) {
        report.hours.push_back(HourCount{hour, counts});
      }
    }
  }

  if (log.has_claimed_score) {
    report.has_claimed_score = true;
    report.claimed_text = log.claimed_text;
    int64_t claimed = 0;
    if (!ParseScore(log.claimed_text, &claimed)) {
      found.push_back(Finding{
          FindingKind::kClaimedScore, log.claimed_line,
          "CLAIMED-SCORE " + ShownText(log.claimed_text) + " is not a number"});
    } else if (claimed != report.score) {
      found.push_back(Finding{FindingKind::kClaimedScore, log.claimed_line,
                              "CLAIMED-SCORE " + ShownText(log.claimed_text) +
                                  " differs from the log's score " +
                                  std::to_string(report.score)});
    }
  }

  std::stable_sort(
      found.begin(), found.end(),
      [](const Finding& a, const Finding& b) { return a.place < b.place; });
  report.findings = std::move(found);
  report.struck_count =
      static_cast<size_t>(std::count(struck.begin(), struck.end(), true));
  return report;
}

}  // namespace stats::logcheck
