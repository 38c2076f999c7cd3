// The contest's rules applied to a whole log, and its two scores.
#include "logcheck/log_checker.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "base/ascii.h"
#include "contest/qso_arguments.h"
#include "contest/qso_table.h"
#include "contest/scoring.h"
#include "contest/tour_key.h"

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

// The index of a district code (exactly two bytes, case-sensitive, as
// IsValidExchange), or -1.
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

// Two QSOs of one tour that are the same QSO logged twice: every field of
// the Cabrillo line equal, and for an ADIF record those of the plug-in's
// duplicate test too.
bool IsExactRepeat(const LogQso& a, const LogQso& b) {
  return a.call == b.call && a.band_id == b.band_id &&
         a.mode_text == b.mode_text && a.rst_rcvd == b.rst_rcvd &&
         a.rst_sent == b.rst_sent && a.exch_rcvd == b.exch_rcvd &&
         a.exch_sent == b.exch_sent && a.prefix == b.prefix &&
         a.freq_text == b.freq_text && a.date_text == b.date_text &&
         a.time_text == b.time_text && a.when.status == b.when.status &&
         std::memcmp(&a.when.day_count, &b.when.day_count,
                     sizeof a.when.day_count) == 0;
}

TourKey TourKeyOf(const LogQso& q) {
  return MakeTourKey(q.call, q.band, q.contest_mode, q.utc_minute);
}

// The QSOs of each tour in the order they are added: an open-addressing
// table of each tour's first QSO and a chain through the later ones.
class TourIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr size_t kAhead = 8;  // QSOs fetched ahead

  explicit TourIndex(const std::vector<LogQso>& qsos)
      : qsos_(qsos), next_(qsos.size(), kNone), last_(qsos.size(), kNone) {
    size_t capacity = 16;
    while (capacity < 2 * qsos.size()) capacity *= 2;
    slots_.assign(capacity, Slot{kNone, 0});
  }

  // Fetches the slot where QSO `i`'s look-up will begin, so that it is in
  // the cache when Add(step, i) comes a few steps later.
  void Prefetch(size_t step, uint32_t i) {
    const uint64_t hash = TourHash(TourKeyOf(qsos_[i]));
    hashes_[step % hashes_.size()] = hash;
#if defined(__GNUC__)
    __builtin_prefetch(&slots_[hash & (slots_.size() - 1)], 1);
#endif
  }

  // Adds QSO `i` to its tour. Returns the tour's first QSO, or kNone when
  // `i` opens the tour. REQUIRES: Prefetch(step, i) came, and no Prefetch
  // for a step at least step + 2 x kAhead since.
  uint32_t Add(size_t step, uint32_t i) {
    const uint64_t hash = hashes_[step % hashes_.size()];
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
      if (slot.tag == tag &&
          SameTour(TourKeyOf(qsos_[slot.first]), TourKeyOf(qsos_[i]))) {
        const uint32_t first = slot.first;
        next_[last_[first]] = i;
        last_[first] = i;
        return first;
      }
    }
  }

  // The QSO added before `i` to the tour that begins with `first` and
  // equal to it, or kNone.
  uint32_t EarlierSame(uint32_t first, uint32_t i) const {
    for (uint32_t j = first; j != i && j != kNone; j = next_[j]) {
      if (IsExactRepeat(qsos_[j], qsos_[i])) return j;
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
    if (q.call.empty()) return;  // the plug-in scores no QSO without a call
    ++band.qsos;
    CountInModeColumn(q.contest_mode, &band.modes);
    if (!listed) ++band.checked_qsos;
    // The multiplier is the received exchange (ReadQsoArguments).
    const int code = CodeIndex(q.exch_rcvd);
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

// True iff the plug-in takes the QSO when the host hands it over: a QSO
// whose fields are known (the host handed those), admitted by the contest's
// rule.
bool PluginTakes(const LogQso& q) {
  return q.columns_known &&
         AdmissionOf(q.has_contest_mode, q.exch_sent, q.exch_rcvd) ==
             Admission::kAdmitted;
}

// The ADIF records the plug-in stores (1): a record may equal an earlier
// one, which the plug-in's duplicate test refuses, so its own table decides.
// (Each line of a Cabrillo log is a record of its own: the plug-in wrote one
// line per stored record, so it stores every line it takes.)
std::vector<uint8_t> AdifRecordsStored(const FinishedLog& log) {
  std::vector<uint8_t> stored(log.qsos.size(), 0);
  QsoTable table;
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const LogQso& q = log.qsos[i];
    if (!PluginTakes(q)) continue;
    const QsoArguments host = ReadQsoArguments(
        q.my_call, q.call, q.when, static_cast<uint32_t>(q.freq_khz) * 1000u,
        q.host_mode, q.rst_sent, q.rst_rcvd, q.exch_sent, q.exch_rcvd,
        q.prefix, {}, q.band);
    const size_t before = table.size();
    table.Admit(host.record);
    stored[i] = table.size() != before;
  }
  return stored;
}

// The findings of one check and the QSOs they list.
class Findings {
 public:
  Findings(const FinishedLog& log)
      : log_(log), found_(log.form_findings), listed_(log.qsos.size(), 0) {
    for (const Finding& f : found_) {
      if (f.qso >= 0 && f.lists_qso) listed_[static_cast<size_t>(f.qso)] = 1;
    }
  }

  void Add(FindingKind kind, size_t i, std::string text,
           size_t repeated_place = 0) {
    Finding finding{kind, log_.qsos[i].place, std::move(text),
                    static_cast<int64_t>(i)};
    finding.repeated_place = repeated_place;
    found_.push_back(std::move(finding));
    listed_[i] = 1;
  }
  void AddAboutLog(FindingKind kind, size_t place, std::string text) {
    found_.push_back(Finding{kind, place, std::move(text)});
  }

  bool listed(size_t i) const { return listed_[i] != 0; }
  size_t listed_count() const {
    return static_cast<size_t>(std::count(listed_.begin(), listed_.end(), 1));
  }
  std::vector<Finding> TakeInFileOrder() {
    std::stable_sort(
        found_.begin(), found_.end(),
        [](const Finding& a, const Finding& b) { return a.place < b.place; });
    return std::move(found_);
  }

 private:
  const FinishedLog& log_;
  std::vector<Finding> found_;
  std::vector<uint8_t> listed_;
};

// Each QSO's own rules: a contest mode, two district codes.
void CheckModesAndExchanges(const FinishedLog& log, Findings* findings) {
  const bool cabrillo = log.format == LogFormat::kCabrillo;
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const LogQso& q = log.qsos[i];
    if (!q.columns_known) continue;  // its fields are not known
    if (!q.has_contest_mode) {
      findings->Add(FindingKind::kBadMode, i,
                    q.mode_text.empty()
                        ? std::string("no mode")
                        : "mode " + ShownText(q.mode_text) +
                              " is not a contest mode (" +
                              (cabrillo ? "CW, PM, PH" : "CW, BPSK63, SSB") +
                              ")");
    }
    for (auto [text, what] : {std::pair(q.exch_sent, "sent"),
                              std::pair(q.exch_rcvd, "received")}) {
      if (text.empty()) {
        findings->Add(FindingKind::kBadExchange, i,
                      std::string(what) + " exchange is missing");
      } else if (CodeIndex(text) < 0) {
        findings->Add(FindingKind::kBadExchange, i,
                      std::string(what) + " exchange " + ShownText(text) +
                          " is not a district code");
      }
    }
  }
}

std::string TourText(int64_t tour_hour) {
  int y = 0, m = 0, d = 0;
  CivilFromDays(tour_hour >= 0 ? tour_hour / 24 : (tour_hour - 23) / 24, &y,
                &m, &d);
  const int h = static_cast<int>(((tour_hour % 24) + 24) % 24);
  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02d:00-%02d:59",
                static_cast<long long>(y), static_cast<long long>(m),
                static_cast<long long>(d), h, h);
  return text;
}

// The repeats among the QSOs no other finding lists, taken in time order
// (ties in file order): the earliest QSO of a tour stays, each later one is
// listed, as an exact repeat of an equal earlier one or as a tour repeat.
void FindRepeats(const FinishedLog& log, Findings* findings) {
  const std::vector<LogQso>& qsos = log.qsos;
  const std::string place_name = PlaceName(log.format);
  std::vector<uint32_t> order;
  order.reserve(qsos.size());
  bool in_time_order = true;
  int64_t last_minute = INT64_MIN;
  for (size_t i = 0; i < qsos.size(); ++i) {
    if (findings->listed(i) || !qsos[i].dated()) continue;
    order.push_back(static_cast<uint32_t>(i));
    in_time_order = in_time_order && qsos[i].utc_minute >= last_minute;
    last_minute = qsos[i].utc_minute;
  }
  // A log is written in time order; only one that is not pays for a sort.
  if (!in_time_order) {
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return qsos[a].utc_minute < qsos[b].utc_minute;
    });
  }
  TourIndex tours(qsos);
  for (size_t k = 0; k < order.size() && k < TourIndex::kAhead; ++k) {
    tours.Prefetch(k, order[k]);
  }
  for (size_t k = 0; k < order.size(); ++k) {
    if (k + TourIndex::kAhead < order.size()) {
      tours.Prefetch(k + TourIndex::kAhead, order[k + TourIndex::kAhead]);
    }
    const uint32_t i = order[k];
    const uint32_t first = tours.Add(k, i);
    if (first == TourIndex::kNone) continue;
    const uint32_t same = tours.EarlierSame(first, i);
    if (same != TourIndex::kNone) {
      const size_t place = qsos[same].place;
      findings->Add(FindingKind::kExactRepeat, i,
                    "exact repeat of " + place_name + " " +
                        std::to_string(place),
                    place);
    } else {
      findings->Add(FindingKind::kTourRepeat, i,
                    "tour repeat of " + place_name + " " +
                        std::to_string(qsos[first].place) + " (" +
                        ShownText(qsos[first].time_text) + ") in the tour " +
                        TourText(TourHourOf(qsos[i].utc_minute)) + " UTC",
                    qsos[first].place);
    }
  }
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
    if (!IsAsciiDigit(text[i])) return false;
    v = v * 10 + (text[i] - '0');
  }
  *value = negative ? -v : v;
  return true;
}

void CheckClaimedScore(const FinishedLog& log, int32_t score,
                       Findings* findings) {
  if (!log.has_claimed_score) return;
  int64_t claimed = 0;
  if (!ParseScore(log.claimed_text, &claimed)) {
    findings->AddAboutLog(
        FindingKind::kClaimedScore, log.claimed_line,
        "CLAIMED-SCORE " + ShownText(log.claimed_text) + " is not a number");
  } else if (claimed != score) {
    findings->AddAboutLog(FindingKind::kClaimedScore, log.claimed_line,
                          "CLAIMED-SCORE " + ShownText(log.claimed_text) +
                              " differs from the log's score " +
                              std::to_string(score));
  }
}

// Both scores band by band, the code grid, and the QSOs per hour.
void ScoreBands(const FinishedLog& log, const Findings& findings,
                CheckReport* report) {
  const bool cabrillo = log.format == LogFormat::kCabrillo;
  const std::vector<uint8_t> stored =
      cabrillo ? std::vector<uint8_t>() : AdifRecordsStored(log);
  ScoreTally tally(log.bands.size());
  std::map<int64_t, std::vector<int32_t>> per_hour;  // per band id
  int64_t counted_hour = 0;  // a log runs in time order: one lookup an hour
  std::vector<int32_t>* counts = nullptr;
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const LogQso& q = log.qsos[i];
    if (cabrillo ? !PluginTakes(q) : !stored[i]) continue;
    tally.Add(q, findings.listed(i));
    if (q.dated() && !q.call.empty()) {
      const int64_t hour = TourHourOf(q.utc_minute);
      if (counts == nullptr || hour != counted_hour) {
        counted_hour = hour;
        counts = &per_hour[hour];
        if (counts->empty()) counts->resize(log.bands.size());
      }
      ++(*counts)[q.band_id];
    }
  }

  // The rows in the contest's band order.
  const std::vector<uint32_t> order = tally.Order(log.bands);
  report->bands.reserve(order.size());
  report->codes.reserve(order.size());
  for (uint32_t band_id : order) {
    const ScoreTally::Band& band = tally.band(band_id);
    BandRow row;
    row.band = std::string(log.bands[band_id]);
    row.plugin.qsos = band.qsos;
    row.plugin.mults = PopCount(band.codes) + band.other_mults;
    row.plugin.points = BandPoints(row.plugin.qsos, row.plugin.mults);
    row.checked.qsos = band.checked_qsos;
    row.checked.mults = PopCount(band.checked_codes);
    row.checked.points = BandPoints(row.checked.qsos, row.checked.mults);
    row.modes = band.modes;
    for (auto [total, t] : {std::pair(&report->plugin_total, row.plugin),
                            std::pair(&report->checked_total, row.checked)}) {
      total->qsos += t.qsos;
      total->mults += t.mults;
      total->points += t.points;
    }
    report->bands.push_back(std::move(row));
    auto& codes = report->codes.emplace_back();
    for (size_t c = 0; c < codes.size(); ++c) {
      const uint64_t bit = uint64_t{1} << c;
      codes[c] = (band.checked_codes & bit) ? CodeState::kWorked
                 : (band.codes & bit)       ? CodeState::kOnlyListed
                                            : CodeState::kMissing;
    }
  }
  report->score = report->plugin_total.points;
  report->checked_score = report->checked_total.points;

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
        report->hours.push_back(HourCount{
            h, it != per_hour.end() ? in_row_order(it->second)
                                    : std::vector<int32_t>(order.size())});
      }
    } else {
      for (auto& [hour, hour_counts] : per_hour) {
        report->hours.push_back(HourCount{hour, in_row_order(hour_counts)});
      }
    }
  }
}

}  // namespace

const char* PlaceName(LogFormat format) {
  return format == LogFormat::kCabrillo ? "line" : "record";
}

CheckReport CheckLog(const FinishedLog& log) {
  CheckReport report;
  report.format = log.format;
  report.qso_count = log.qsos.size();
  Findings findings(log);
  CheckModesAndExchanges(log, &findings);
  FindRepeats(log, &findings);
  ScoreBands(log, findings, &report);
  report.has_claimed_score = log.has_claimed_score;
  report.claimed_text = log.claimed_text;
  CheckClaimedScore(log, report.score, &findings);
  report.listed_count = findings.listed_count();
  report.findings = findings.TakeInFileOrder();
  return report;
}

}  // namespace stats::logcheck
