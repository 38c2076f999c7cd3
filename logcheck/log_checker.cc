// The contest's rules applied to a whole log, and its two scores.
#include "logcheck/log_checker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

#include "plugin/qso_table.h"

namespace stats::logcheck {
namespace {

// Hours further apart than this are charted without the empty hours between.
constexpr int64_t kLongestFilledSpan = 7 * 24;

std::string Shown(std::string_view text) {
  std::string shown(text.substr(0, 60));
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (text.size() > 60) shown += "...";
  return shown;
}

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
struct ExactKey {
  const LogQso* qso;
  bool operator==(const ExactKey& other) const {
    const LogQso& a = *qso;
    const LogQso& b = *other.qso;
    if (a.call != b.call || a.band != b.band || a.mode != b.mode ||
        a.rst_rcvd != b.rst_rcvd || a.rst_sent != b.rst_sent ||
        a.exch_rcvd != b.exch_rcvd || a.exch_sent != b.exch_sent ||
        a.prefix != b.prefix || a.freq != b.freq || a.date != b.date ||
        a.time != b.time) {
      return false;
    }
    return a.when.status == b.when.status &&
           std::memcmp(&a.when.day_count, &b.when.day_count,
                       sizeof a.when.day_count) == 0;
  }
};

struct ExactHash {
  size_t operator()(const ExactKey& key) const {
    const LogQso& q = *key.qso;
    uint64_t h = 14695981039346656037ull;
    for (std::string_view text : {q.call, q.band, q.mode, q.rst_rcvd,
                                  q.rst_sent, q.exch_rcvd, q.exch_sent,
                                  q.prefix, q.freq, q.date, q.time}) {
      h = Mix(h, text);
    }
    uint64_t bits;
    std::memcpy(&bits, &q.when.day_count, sizeof bits);
    return static_cast<size_t>(Mix(h, bits));
  }
};

// BPSK62 is the host's other name for BPSK63: one mode for the tour rule.
int TourMode(ContestMode mode) {
  return mode == ContestMode::kBpsk62 ? static_cast<int>(ContestMode::kBpsk63)
                                      : static_cast<int>(mode);
}

struct TourKey {
  std::string_view call;
  std::string_view band;
  int mode;
  int64_t hour;
  bool operator==(const TourKey& o) const {
    return hour == o.hour && mode == o.mode && call == o.call &&
           band == o.band;
  }
};

struct TourHash {
  size_t operator()(const TourKey& key) const {
    uint64_t h = Mix(Mix(14695981039346656037ull, key.call), key.band);
    return static_cast<size_t>(
        Mix(Mix(h, static_cast<uint64_t>(key.mode)),
            static_cast<uint64_t>(key.hour)));
  }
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
    fields += text.empty() ? std::string("-") : Shown(text);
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
    view.mode = q.host_mode;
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
  const LogScore plugin = ScoreLog(&table);
  report.score = plugin.score();

  // The contest's rules, QSO by QSO.
  for (size_t i = 0; i < n; ++i) {
    const LogQso& q = qsos[i];
    if (cabrillo && !q.complete) continue;
    if (!q.is_contest_mode) {
      add(FindingKind::kBadMode, i,
          q.mode.empty() ? std::string("no mode")
                         : "mode " + Shown(q.mode) + " is not a contest mode (" +
                               (cabrillo ? "CW, PM, PH" : "CW, BPSK63, SSB") +
                               ")");
    }
    for (auto [text, what] : {std::pair(q.exch_sent, "sent"),
                              std::pair(q.exch_rcvd, "received")}) {
      if (text.empty()) {
        add(FindingKind::kBadExchange, i,
            std::string(what) + " exchange is missing");
      } else if (!IsValidExchange(text)) {
        add(FindingKind::kBadExchange, i,
            std::string(what) + " exchange " + Shown(text) +
                " is not a district code");
      }
    }
  }

  // Repeats, among the QSOs that pass every other check: the first stays.
  std::unordered_map<ExactKey, size_t, ExactHash> exact;
  std::unordered_map<TourKey, size_t, TourHash> tours;
  exact.reserve(n);
  tours.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (struck[i]) continue;
    const LogQso& q = qsos[i];
    auto [same, fresh] = exact.emplace(ExactKey{&q}, i);
    if (!fresh) {
      const LogQso& first = qsos[same->second];
      add(FindingKind::kExactRepeat, i,
          "exact repeat of " + place_name + " " + std::to_string(first.place),
          first.place);
      continue;
    }
    TourKey key{q.call, q.band, TourMode(q.contest_mode), q.hour};
    auto [tour, new_tour] = tours.emplace(key, i);
    if (!new_tour) {
      const LogQso& first = qsos[tour->second];
      add(FindingKind::kTourRepeat, i,
          "tour repeat of " + place_name + " " + std::to_string(first.place) +
              " (" + Shown(first.time) + ") in the tour " + TourText(q.hour) +
              " UTC",
          first.place);
    }
  }

  // The score with every listed QSO struck, per band of the plug-in's order.
  std::unordered_map<std::string_view, size_t> band_index;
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
  for (size_t i = 0; i < n; ++i) {
    if (!admitted[i]) continue;
    const LogQso& q = qsos[i];
    const size_t b = band_index.at(q.band);
    if (q.hour >= 0 && !q.call.empty()) {
      std::vector<int32_t>& counts = per_hour[q.hour];
      if (counts.empty()) counts.resize(report.bands.size());
      ++counts[b];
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
        report.hours.push_back(HourCount{
            h, it != per_hour.end() ? it->second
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
      found.push_back(Finding{FindingKind::kClaimedScore, log.claimed_line,
                              "CLAIMED-SCORE " + Shown(log.claimed_text) +
                                  " is not a number"});
    } else if (claimed != report.score) {
      found.push_back(Finding{FindingKind::kClaimedScore, log.claimed_line,
                              "CLAIMED-SCORE " + Shown(log.claimed_text) +
                                  " differs from the log's score " +
                                  std::to_string(report.score)});
    }
  }

  std::stable_sort(found.begin(), found.end(),
                   [](const Finding& a, const Finding& b) {
                     return a.place < b.place;
                   });
  report.findings = std::move(found);
  report.struck_count =
      static_cast<size_t>(std::count(struck.begin(), struck.end(), true));
  return report;
}

}  // namespace stats::logcheck
