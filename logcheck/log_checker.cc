// The contest's rules applied to a whole log, and its two scores.
#include "logcheck/log_checker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "contest/qso_table.h"
#include "contest/scoring.h"

namespace stats::logcheck {
namespace {

// Hours further apart than this are charted without the empty hours between.
constexpr int64_t kLongestFilledSpan = 7 * 24;

// The district codes' indexes in kDistrictCodes by their two capital
// letters, -1 where a pair is no code.
constexpr std::array<int8_t, 26 * 26> kCodeIndex = [] {
  std::array<int8_t, 26 * 26> index{};
  for (int8_t& i : index) i = -1;
  for (size_t i = 0; i < kDistrictCodes.size(); ++i) {
    index[static_cast<size_t>(kDistrictCodes[i][0] - 'A') * 26 +
          static_cast<size_t>(kDistrictCodes[i][1] - 'A')] =
        static_cast<int8_t>(i);
  }
  return index;
}();
static_assert(kDistrictCodes.size() <= 64, "the codes of a band fit a word");

// The index of a district code (exactly two bytes, case-sensitive), or -1.
int CodeIndex(std::string_view code) {
  if (code.size() != 2) return -1;
  const unsigned first = static_cast<unsigned char>(code[0]) - 'A';
  const unsigned second = static_cast<unsigned char>(code[1]) - 'A';
  if (first >= 26 || second >= 26) return -1;
  return kCodeIndex[first * 26 + second];
}

int32_t PopCount(uint64_t bits) {
  int32_t count = 0;
  for (; bits != 0; bits &= bits - 1) ++count;
  return count;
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
  return a.call == b.call && a.band_id == b.band_id && a.mode == b.mode &&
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
         a.call == b.call && a.band_id == b.band_id;
}

uint64_t TourHash(const LogQso& q) {
  uint64_t h = Mix(Mix(14695981039346656037ull, q.call), q.band_id);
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
  static constexpr size_t kAhead = 8;  // QSOs fetched ahead

  TourIndex(const std::vector<LogQso>& qsos)
      : qsos_(qsos), next_(qsos.size(), kNone), last_(qsos.size(), kNone) {
    size_t capacity = 16;
    while (capacity < 2 * qsos.size()) capacity *= 2;
    slots_.assign(capacity, Slot{kNone, 0});
  }

  // Fetches the slot where QSO `i`'s look-up will begin, so that it is in
  // the cache when Add(i) comes a few QSOs later.
  void Prefetch(uint32_t i) {
    const uint64_t hash = TourHash(qsos_[i]);
    hashes_[i % hashes_.size()] = hash;
#if defined(__GNUC__)
    __builtin_prefetch(&slots_[hash & (slots_.size() - 1)], 1);
#endif
  }

  // Adds QSO `i` to its tour. Returns the tour's first QSO, or kNone when
  // `i` opens the tour. REQUIRES: Prefetch(i) came, and no Prefetch(j) for
  // a j at least i + 2 x kAhead since.
  uint32_t Add(uint32_t i) {
    const LogQso& q = qsos_[i];
    const uint64_t hash = hashes_[i % hashes_.size()];
    // The hash's high half rides in the slot: a QSO is looked at only when
    // it matches, so a new tour costs no visit to other QSOs.
    const uint32_t tag = static_cast<uint32_t>(hash >> 32);
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.first == kNone) {
        slot = Slot{i, tag};
        last_[i] = i;
        return kNone;
      }
      if (slot.tag == tag && SameTour(qsos_[slot.first], q)) {
        const uint32_t first = slot.first;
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
  struct Slot {
    uint32_t first;  // the tour's first QSO, or kNone
    uint32_t tag;
  };

  const std::vector<LogQso>& qsos_;
  std::array<uint64_t, 2 * kAhead> hashes_{};  // of the QSOs prefetched
  std::vector<Slot> slots_;
  std::vector<uint32_t> next_;
  std::vector<uint32_t> last_;  // meaningful for each tour's first QSO
};

// The plug-in's per-band tallies, kept over the log's band ids: QSOs with
// a call, their distinct multiplier texts (a district code as a bit; any
// other text in a set, as only a listed QSO carries one) and mode columns;
// and the same without the listed QSOs. The band list is the plug-in's:
// every band of a stored QSO, in order of first appearance.
class ScoreTally {
 public:
  struct Band {
    int32_t qsos = 0;
    int32_t checked_qsos = 0;
    uint64_t codes = 0;  // bit i: kDistrictCodes[i] received
    uint64_t checked_codes = 0;
    int32_t other_mults = 0;  // distinct texts that are no district code
    ModeCounts modes;
    bool in_list = false;  // in the band list
  };

  explicit ScoreTally(size_t band_count) : bands_(band_count) {}

  // Counts a QSO the plug-in stores; `listed` when a finding lists it.
  void Add(const LogQso& q, bool listed) {
    Band& band = bands_[q.band_id];
    if (!band.in_list) {
      band.in_list = true;
      list_.push_back(q.band_id);
    }
    if (q.call.empty()) return;
    ++band.qsos;
    switch (q.contest_mode) {
      case ContestMode::kCw:
        ++band.modes.cw;
        break;
      case ContestMode::kBpsk63:
        ++band.modes.bpsk63;
        break;
      case ContestMode::kSsb:
        ++band.modes.ssb;
        break;
      case ContestMode::kBpsk62:
        break;  // scored, but in no mode column
    }
    if (!listed) ++band.checked_qsos;
    const int code = CodeIndex(q.exch_rcvd);  // the multiplier text
    if (code >= 0) {
      const uint64_t bit = uint64_t{1} << code;
      band.codes |= bit;
      if (!listed) band.checked_codes |= bit;
    } else if (!q.exch_rcvd.empty() &&
               others_.emplace(q.band_id, q.exch_rcvd).second) {
      ++band.other_mults;
    }
  }

  const Band& band(uint32_t band_id) const { return bands_[band_id]; }

  // The band list's ids in the contest's band order.
  std::vector<uint32_t> Order(
      const std::vector<std::string_view>& texts) const {
    return OrderBandList(list_, [&](uint32_t id) { return texts[id]; });
  }

 private:
  std::vector<Band> bands_;
  std::vector<uint32_t> list_;
  std::set<std::pair<uint32_t, std::string_view>> others_;
};

bool PluginTakes(const LogQso& q, LogFormat format) {
  if (format == LogFormat::kCabrillo && !q.complete) return false;
  return q.is_contest_mode && !q.exch_sent.empty() && !q.exch_rcvd.empty();
}

std::string TourText(int64_t hour) {
  int y = 0, m = 0, d = 0;
  CivilFromDays(hour >= 0 ? hour / 24 : (hour - 23) / 24, &y, &m, &d);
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

void PluginTable(const LoadedLog& log, QsoTable* table,
                 std::vector<uint8_t>* stored) {
  const bool cabrillo = log.format == LogFormat::kCabrillo;
  stored->assign(log.qsos.size(), 0);
  std::string extra;
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const LogQso& q = log.qsos[i];
    if (!PluginTakes(q, log.format)) continue;
    // The plug-in wrote one line per stored record: the line number stands
    // for what made the records differ.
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
    const size_t before = table->size();
    table->Admit(view);
    (*stored)[i] = table->size() != before;
  }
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
  std::vector<uint8_t> struck(n, 0);
  for (const Finding& f : found) {
    if (f.qso >= 0) struck[static_cast<size_t>(f.qso)] = 1;
  }
  auto add = [&](FindingKind kind, size_t i, std::string text,
                 size_t repeats = 0) {
    found.push_back(Finding{kind, qsos[i].place, std::move(text),
                            static_cast<int64_t>(i), repeats});
    struck[i] = 1;
  };

  // The QSOs the plug-in stores. Each line of a Cabrillo log is a record
  // of its own (the plug-in wrote one line per stored record), so it stores
  // every line it takes; an ADIF record may equal an earlier one, which the
  // plug-in's duplicate test refuses.
  std::vector<uint8_t> stored;
  if (!cabrillo) {
    QsoTable table;
    PluginTable(log, &table, &stored);
  }

  // One pass in file order: a QSO's own rules; then, when it passes them,
  // the repeats (the first of a tour stays, so a QSO is listed only for an
  // earlier one); then both scores, the plug-in's over the stored QSOs and
  // the checked one over those no finding lists.
  TourIndex tours(qsos);
  ScoreTally tally(log.bands.size());
  std::map<int64_t, std::vector<int32_t>> per_hour;  // per band id
  int64_t counted_hour = -1;  // a log runs in time order: one lookup an hour
  std::vector<int32_t>* counts = nullptr;
  for (size_t i = 0; i < n && i < TourIndex::kAhead; ++i) {
    tours.Prefetch(static_cast<uint32_t>(i));
  }
  for (size_t i = 0; i < n; ++i) {
    const LogQso& q = qsos[i];
    if (!cabrillo || q.complete) {
      if (!q.is_contest_mode) {
        add(FindingKind::kBadMode, i,
            q.mode.empty()
                ? std::string("no mode")
                : "mode " + ShownText(q.mode) + " is not a contest mode (" +
                      (cabrillo ? "CW, PM, PH" : "CW, BPSK63, SSB") + ")");
      }
      for (auto [text, what] : {std::pair(q.exch_sent, "sent"),
                                std::pair(q.exch_rcvd, "received")}) {
        if (text.empty()) {
          add(FindingKind::kBadExchange, i,
              std::string(what) + " exchange is missing");
        } else if (CodeIndex(text) < 0) {
          add(FindingKind::kBadExchange, i,
              std::string(what) + " exchange " + ShownText(text) +
                  " is not a district code");
        }
      }
    }

    if (i + TourIndex::kAhead < n) {
      tours.Prefetch(static_cast<uint32_t>(i + TourIndex::kAhead));
    }
    if (!struck[i]) {
      const uint32_t first = tours.Add(static_cast<uint32_t>(i));
      if (first != TourIndex::kNone) {
        const uint32_t same =
            tours.EarlierSame(first, static_cast<uint32_t>(i));
        if (same != TourIndex::kNone) {
          const size_t place = qsos[same].place;
          add(FindingKind::kExactRepeat, i,
              "exact repeat of " + place_name + " " + std::to_string(place),
              place);
        } else {
          add(FindingKind::kTourRepeat, i,
              "tour repeat of " + place_name + " " +
                  std::to_string(qsos[first].place) + " (" +
                  ShownText(qsos[first].time) + ") in the tour " +
                  TourText(q.hour) + " UTC",
              qsos[first].place);
        }
      }
    }

    if (cabrillo ? !PluginTakes(q, log.format) : !stored[i]) continue;
    tally.Add(q, struck[i] != 0);
    if (q.hour >= 0 && !q.call.empty()) {
      if (q.hour != counted_hour) {
        counted_hour = q.hour;
        counts = &per_hour[q.hour];
        if (counts->empty()) counts->resize(log.bands.size());
      }
      ++(*counts)[q.band_id];
    }
  }

  // The rows in the contest's band order.
  const std::vector<uint32_t> order = tally.Order(log.bands);
  report.bands.reserve(order.size());
  report.codes.reserve(order.size());
  for (uint32_t band_id : order) {
    const ScoreTally::Band& band = tally.band(band_id);
    BandRow row;
    row.band = std::string(log.bands[band_id]);
    row.plugin.qsos = band.qsos;
    row.plugin.mults = PopCount(band.codes) + band.other_mults;
    row.plugin.points = 3 * row.plugin.mults + row.plugin.qsos;
    row.checked.qsos = band.checked_qsos;
    row.checked.mults = PopCount(band.checked_codes);
    row.checked.points = 3 * row.checked.mults + row.checked.qsos;
    row.modes = band.modes;
    for (Tally* total : {&report.plugin_total, &report.checked_total}) {
      const Tally& t = total == &report.plugin_total ? row.plugin : row.checked;
      total->qsos += t.qsos;
      total->mults += t.mults;
      total->points += t.points;
    }
    report.bands.push_back(std::move(row));
    auto& codes = report.codes.emplace_back();
    for (size_t c = 0; c < codes.size(); ++c) {
      const uint64_t bit = uint64_t{1} << c;
      codes[c] = (band.checked_codes & bit) ? CodeState::kWorked
                 : (band.codes & bit)       ? CodeState::kStruck
                                            : CodeState::kMissing;
    }
  }
  report.score = report.plugin_total.points;
  report.checked_score = report.checked_total.points;

  auto in_row_order = [&](const std::vector<int32_t>& by_id) {
    std::vector<int32_t> row_counts(order.size());
    for (size_t r = 0; r < order.size(); ++r) row_counts[r] = by_id[order[r]];
    return row_counts;
  };
  if (!per_hour.empty()) {
    const int64_t first = per_hour.begin()->first;
    const int64_t last = per_hour.rbegin()->first;
    if (last - first <= kLongestFilledSpan) {
      for (int64_t h = first; h <= last; ++h) {
        auto it = per_hour.find(h);
        report.hours.push_back(HourCount{
            h, it != per_hour.end() ? in_row_order(it->second)
                                    : std::vector<int32_t>(order.size())});
      }
    } else {
      for (auto& [hour, hour_counts] : per_hour) {
        report.hours.push_back(HourCount{hour, in_row_order(hour_counts)});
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
      static_cast<size_t>(std::count(struck.begin(), struck.end(), 1));
  return report;
}

}  // namespace stats::logcheck
