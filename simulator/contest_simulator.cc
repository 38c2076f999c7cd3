// The contest simulator. How it works, and how it decides what no checker
// could judge from the logs alone:
//
// Stations get calls, district codes, an activity, a clock error (most
// none; some minutes off; a few kept in local time, whole hours off), a log
// form (the plug-in's Cabrillo, other loggers' Cabrillo with a CONTEST: tag,
// LF or CR LF, single blanks and DG for PSK63, or ADIF), and whether they
// send a log. True QSOs are drawn between stations weighted by activity, at
// a true minute, on a band and mode; some are worked again within the hour
// (a real tour repeat) or across it. Each sending side writes its line with
// the faults of real logs: the QSO left out, the call or the code miscopied,
// a code that is no district code, a typo in its own sent code, RTTY QSOs,
// QSOs just outside the period, and the minute written a minute late now
// and then. A few logs carry six times the faults.
//
// The truth of a line follows the rules from what happened. A line is
// marked undecidable when the logs alone cannot show what happened:
//  - both sides miscopied each other's call in the same QSO;
//  - the call was miscopied onto a call that is itself a station of the
//    contest or that other logs have, and the station really worked did not
//    confirm the QSO (it looks like NIL or NOLOG);
//  - the call was miscopied, the station worked did not confirm, and either
//    no log shows that station on that band within half an hour (it looks
//    UNIQUE), or another station one slip away from the miscopied call is
//    shown there too;
//  - a call that only this log has (UNIQUE) is one slip away from a station
//    other logs show on that band within half an hour (it looks busted);
//  - "within half an hour" is unclear for a couple of minutes either side
//    of its edge (logs write a minute late, clocks are known to a minute),
//    so the two rules above take the narrower window where being shown
//    makes a line decidable and the wider one where it makes it not;
//  - a station without a log whose true code is not what most of those who
//    worked it received (its lines);
//  - a log whose clock is off and which shares fewer than three QSOs with
//    other logs (its lines, and the lines of others that only it confirms);
//  - a QSO that every side logged a minute late across the hour or the
//    period's edge, when the tour or period decides its verdict (the
//    lines of the QSOs in those tours of the same stations, band and mode);
//  - two QSOs of the same stations, band and mode a minute apart in one
//    tour, two minutes apart when a side left one out or miscopied its
//    call, or up to five when each side holds only a different one of the
//    two: lines are paired by time, band and mode, and which QSO a lone
//    line belongs to cannot be told (frequencies do not tell it: loggers
//    may write a band's edge, and a run stays on one frequency).
#include "simulator/contest_simulator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "cabrillo/cabrillo_format.h"
#include "cabrillo/cabrillo_writer.h"
#include "contest/contest_rules.h"
#include "contest/date_time.h"

namespace stats::simulator {
namespace {

constexpr uint32_t kNone = UINT32_MAX;
constexpr int32_t kShownWindow = 30;
// Logs write minutes a minute late now and then, and a clock is known to a
// minute: within this much of the window's edge, being shown is unclear.
constexpr int32_t kShownSlack = 2;
// A call without a log that few logs have may be a miscopy.
constexpr size_t kWeakLogs = 3;

// splitmix64: small, fast, the same on every platform.
class Rng {
 public:
  // Neighbouring seeds start far apart in the sequence.
  explicit Rng(uint64_t seed) : state_(Mix(seed ^ 0x632BE59BD9B4E019ull)) {}
  uint64_t Next() { return Mix(state_ += 0x9E3779B97F4A7C15ull); }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  uint32_t Below(uint32_t n) {
    return static_cast<uint32_t>((Next() >> 32) * n >> 32);
  }
  bool Chance(double p) { return Unit() < p; }
  double Normal() {
    const double u = std::max(Unit(), 1e-12), v = Unit();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
  }

 private:
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

enum class Form : uint8_t { kPlugin, kOtherCrlf, kOtherLf, kAdif };

struct Station {
  std::string call;
  uint8_t code = 0;
  bool sender = false;
  int32_t clock = 0;
  Form form = Form::kPlugin;
  bool lower_calls = false;
  bool bad = false;
  bool no_callsign = false;
  double weight = 1;
};

enum Mode : uint8_t { kCw, kPh, kPm, kRtty };

struct Qso {
  uint32_t station[2];
  int32_t minute;  // true
  uint8_t band;    // index into kBands
  uint8_t mode;
  int32_t khz;
  uint32_t sibling = kNone;  // the other QSO of a repeat
};

// One side's line of a QSO.
struct Entry {
  uint32_t bust = kNone;  // index into busts: the call as miscopied
  int32_t minute = 0;     // as written, own clock
  uint32_t line = 0;
  uint32_t log = kNone;
  uint8_t rcvd = 0;  // code index, or 100 + k for kNotCodes[k]
  uint8_t sent = 0;
  bool logged = false;
  bool late = false;
};

struct Band {
  const char* name;
  int32_t cw, pm, ph_low, ph_high;  // kHz
  double weight;
};
constexpr Band kBands[] = {
    {"160", 1800, 1840, 1850, 1950, 0.10}, {"80", 3500, 3580, 3600, 3750, 0.25},
    {"40", 7000, 7040, 7060, 7180, 0.25},  {"20", 14000, 14070, 14150, 14300, 0.20},
    {"15", 21000, 21070, 21200, 21400, 0.10}, {"10", 28000, 28070, 28400, 28600, 0.10},
};
constexpr const char* kNotCodes[] = {"ZZ", "M", "MWA", "00", "XX"};
constexpr const char* kPrefixes[] = {"QQ", "QR", "QS", "QT", "QU", "QV", "QW", "QX"};
// Morse and sound-alike confusions.
constexpr const char* kSimilar[] = {"EI", "IS", "SH", "H5", "TM", "MO", "AN", "ND",
                                    "DB", "B6", "UV", "V4", "AW", "WJ", "J1", "KR",
                                    "GW", "RL", "FL", "PX", "CY", "QZ", "O0", "12",
                                    "23", "34", "45", "56", "67", "78", "89", "90"};

bool Close(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() - b.size() > 1 || a == b) return false;
  size_t i = 0;
  while (i < b.size() && a[i] == b[i]) ++i;
  if (a.size() == b.size()) {
    if (a.substr(i + 1) == b.substr(i + 1)) return true;
    return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
           a.substr(i + 2) == b.substr(i + 2);
  }
  return a.substr(i + 1) == b.substr(i);
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The k-th prefix: the first eight are fixed, the rest two letters in turn.
std::string Prefix(uint32_t k) {
  if (k < 8) return kPrefixes[k];
  return {static_cast<char>('A' + (k / 26) % 26), static_cast<char>('A' + k % 26)};
}

std::string MakeCall(Rng& rng, int prefixes) {
  std::string call = Prefix(rng.Below(static_cast<uint32_t>(std::max(prefixes, 1))));
  call += static_cast<char>('0' + rng.Below(10));
  const double r = rng.Unit();
  const int letters = r < 0.03 ? 1 : r < 0.25 ? 2 : 3;
  for (int i = 0; i < letters; ++i) call += static_cast<char>('A' + rng.Below(26));
  if (rng.Chance(0.02)) call += "/P";
  return call;
}

// A call as an operator miscopies it: a similar sign, one dropped, one added
// or two swapped.
std::string Miscopy(Rng& rng, const std::string& call) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::string out = call;
    const double r = rng.Unit();
    const size_t at = rng.Below(static_cast<uint32_t>(call.size()));
    if (r < 0.6) {
      std::vector<char> options;
      for (const char* pair : kSimilar) {
        if (pair[0] == call[at]) options.push_back(pair[1]);
        if (pair[1] == call[at]) options.push_back(pair[0]);
      }
      out[at] = options.empty() ? static_cast<char>('A' + rng.Below(26))
                                : options[rng.Below(static_cast<uint32_t>(options.size()))];
    } else if (r < 0.7) {
      out.erase(at, 1);
    } else if (r < 0.8) {
      out.insert(at, 1, static_cast<char>('A' + rng.Below(26)));
    } else if (at + 1 < call.size()) {
      std::swap(out[at], out[at + 1]);
    }
    if (out != call && out.size() >= 3 && Close(out, call)) return out;
  }
  return call + "X";
}

int32_t FloorDiv(int32_t a, int32_t b) {
  int32_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

DateTime HostTime(int32_t minute) {
  int year, month, day;
  CivilFromDays(FloorDiv(minute, 1440), &year, &month, &day);
  const int32_t rest = minute - FloorDiv(minute, 1440) * 1440;
  CalendarTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = rest / 60;
  t.minute = rest % 60;
  return FromCalendarTime(t);
}

std::string DateText(int32_t minute, bool compact) {
  int year, month, day;
  CivilFromDays(FloorDiv(minute, 1440), &year, &month, &day);
  char text[40];
  std::snprintf(text, sizeof text, compact ? "%04d%02d%02d" : "%04d-%02d-%02d",
                year, month, day);
  return text;
}

std::string TimeText(int32_t minute) {
  const int32_t rest = minute - FloorDiv(minute, 1440) * 1440;
  char text[24];
  std::snprintf(text, sizeof text, "%02d%02d", rest / 60, rest % 60);
  return text;
}

std::string AdifField(const char* name, std::string_view value) {
  return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" +
         std::string(value) + " ";
}

class Simulator {
 public:
  Simulator(const SimulationSettings& s, const LogSink& sink)
      : s_(s), sink_(sink), rng_(s.seed) {}

  SimulatedContest Run() {
    out_.period.start = static_cast<int32_t>(DaysFromCivil(2012, 3, 3) * 1440 + 12 * 60);
    out_.period.end = out_.period.start + s_.tours * 60;
    MakeStations();
    DrawQsos();
    LogQsos();
    WriteLogs();
    if (s_.keep_truth) Judge();
    return std::move(out_);
  }

 private:
  void MakeStations() {
    const int total = std::max(
        s_.log_count + 1,
        static_cast<int>(std::lround(s_.log_count / (1.0 - s_.no_log_share))));
    std::unordered_set<std::string> taken;
    while (static_cast<int>(stations_.size()) < total) {
      Station st;
      st.call = s_.near_calls > 0 && !stations_.empty() && rng_.Chance(s_.near_calls)
                    ? NearCall(stations_[rng_.Below(static_cast<uint32_t>(stations_.size()))].call)
                    : MakeCall(rng_, s_.prefixes);
      if (!taken.insert(st.call).second) continue;
      st.code = static_cast<uint8_t>(rng_.Below(35));
      stations_.push_back(std::move(st));
    }
    // The first log_count send logs (the calls are random already).
    for (int i = 0; i < total; ++i) {
      Station& st = stations_[i];
      st.sender = i < s_.log_count;
      st.weight = std::exp(0.8 * rng_.Normal() - (st.sender ? 0.0 : 0.5));
      if (st.sender) {
        const double r = rng_.Unit();
        const double utc = 1.0 - s_.clock_minutes - s_.local_time;
        const int32_t small = std::min(s_.clock_minutes_max, 5);
        const int32_t large = s_.clock_minutes_max - small;
        const double small_share = large > 0 ? s_.clock_minutes * 5.0 / 6.0 : s_.clock_minutes;
        if (r < utc || (small < 1 && r < utc + s_.clock_minutes)) {
          st.clock = 0;
        } else if (r < utc + small_share) {
          st.clock = static_cast<int32_t>(1 + rng_.Below(static_cast<uint32_t>(small))) * (rng_.Chance(0.5) ? 1 : -1);
        } else if (r < utc + s_.clock_minutes) {
          st.clock = static_cast<int32_t>(6 + rng_.Below(static_cast<uint32_t>(std::max(large, 1)))) * (rng_.Chance(0.5) ? 1 : -1);
        } else {
          st.clock = static_cast<int32_t>(60 * (1 + rng_.Below(static_cast<uint32_t>(std::max(s_.local_hours_max, 1)))) * (rng_.Chance(1.0 - s_.local_negative) ? 1 : -1) + (rng_.Chance(s_.local_minutes) ? static_cast<int32_t>(rng_.Below(5)) - 2 : 0));
        }
        const double f = rng_.Unit();
        const double crlf = s_.plugin_share + (1.0 - s_.plugin_share - s_.adif_share) * 20.0 / 38.0;
        st.form = f < s_.plugin_share ? Form::kPlugin : f < crlf ? Form::kOtherCrlf : f < 1.0 - s_.adif_share ? Form::kOtherLf : Form::kAdif;
        st.lower_calls = rng_.Chance(0.03);
        st.bad = rng_.Chance(s_.bad_log_share);
        st.no_callsign = st.form != Form::kAdif && rng_.Chance(0.01);
      }
    }
    // Some stations without a log are heard by about one station only.
    double others = 0;
    for (const Station& st : stations_) others += st.weight;
    const double qsos = static_cast<double>(s_.line_count) / 1.5;
    for (int i = s_.log_count; i < total; ++i) {
      if (rng_.Chance(s_.faint_share)) stations_[i].weight = others / (2.0 * qsos);
    }
    cumulative_.resize(stations_.size());
    double sum = 0, senders = 0;
    for (size_t i = 0; i < stations_.size(); ++i) {
      sum += stations_[i].weight;
      if (stations_[i].sender) senders += stations_[i].weight;
      cumulative_[i] = sum;
    }
    sender_share_ = senders / sum;
    for (uint32_t i = 0; i < stations_.size(); ++i) by_call_[stations_[i].call] = i;
  }

  // A call one letter of the suffix away from `base` (a similar sign when
  // there is one), new to the contest; a fresh call when none is found.
  std::string NearCall(const std::string& base) {
    size_t digit = base.find_first_of("0123456789");
    size_t end = base.find('/');
    if (end == std::string::npos) end = base.size();
    if (digit != std::string::npos && digit + 1 < end) {
      for (int attempt = 0; attempt < 10; ++attempt) {
        std::string call = base.substr(0, end);
        const size_t at = digit + 1 + rng_.Below(static_cast<uint32_t>(end - digit - 1));
        std::vector<char> options;
        for (const char* pair : kSimilar) {
          if (pair[0] == call[at] && pair[1] >= 'A') options.push_back(pair[1]);
          if (pair[1] == call[at] && pair[0] >= 'A') options.push_back(pair[0]);
        }
        call[at] = !options.empty() && rng_.Chance(0.7)
                       ? options[rng_.Below(static_cast<uint32_t>(options.size()))]
                       : static_cast<char>('A' + rng_.Below(26));
        if (call != base.substr(0, end)) return call;
      }
    }
    return MakeCall(rng_, s_.prefixes);
  }

  uint32_t PickStation() {
    const double x = rng_.Unit() * cumulative_.back();
    return static_cast<uint32_t>(
        std::upper_bound(cumulative_.begin(), cumulative_.end(), x) -
        cumulative_.begin()) % static_cast<uint32_t>(stations_.size());
  }

  uint8_t PickBand() {
    double x = rng_.Unit();
    for (uint8_t b = 0; b < 6; ++b) {
      x -= kBands[b].weight;
      if (x < 0) return b;
    }
    return 5;
  }

  int32_t Frequency(uint8_t band, uint8_t mode) {
    const Band& b = kBands[band];
    switch (mode) {
      case kCw: return b.cw + static_cast<int32_t>(rng_.Below(60));
      case kPm: return b.pm + static_cast<int32_t>(rng_.Below(5));
      case kPh: return b.ph_low + static_cast<int32_t>(rng_.Below(static_cast<uint32_t>(b.ph_high - b.ph_low)));
      default: return b.cw + 80 + static_cast<int32_t>(rng_.Below(10));
    }
  }

  void DrawQsos() {
    const double lines_per_qso = 2.0 * sender_share_ * (1.0 - s_.missed);
    const int64_t count = static_cast<int64_t>(static_cast<double>(s_.line_count) / std::max(lines_per_qso, 0.1));
    const int32_t length = s_.tours * 60;
    qsos_.reserve(static_cast<size_t>(count * 1.05));
    while (static_cast<int64_t>(qsos_.size()) < count) {
      Qso q;
      q.station[0] = PickStation();
      do q.station[1] = PickStation(); while (q.station[1] == q.station[0]);
      q.band = PickBand();
      const double m = rng_.Unit();
      q.mode = m < 0.5 ? kCw : m < 0.8 ? kPh : kPm;
      if (rng_.Chance(s_.other_mode)) q.mode = kRtty;
      q.minute = out_.period.start + static_cast<int32_t>(rng_.Below(static_cast<uint32_t>(length)));
      if (rng_.Chance(s_.outside)) {
        q.minute = rng_.Chance(0.5) ? out_.period.start - 1 - static_cast<int32_t>(rng_.Below(40))
                                    : out_.period.end + static_cast<int32_t>(rng_.Below(40));
      }
      q.khz = Frequency(q.band, q.mode);
      if (rng_.Chance(s_.repeat) && q.mode != kRtty) {
        Qso again = q;
        const int32_t hour = FloorDiv(q.minute, 60) * 60;
        if (rng_.Chance(s_.rework_share) && hour + 60 < out_.period.end) {
          // Worked again across the hour: legal, whatever the clocks say.
          q.minute = hour + 55 + static_cast<int32_t>(rng_.Below(5));
          again.minute = hour + 60 + static_cast<int32_t>(rng_.Below(5));
        } else {
          // Worked again within the tour: a repeat.
          q.minute = hour + static_cast<int32_t>(rng_.Below(40));
          again.minute = q.minute + 3 + static_cast<int32_t>(rng_.Below(15));
        }
        again.khz = Frequency(q.band, q.mode);
        const uint32_t first = static_cast<uint32_t>(qsos_.size());
        q.sibling = first + 1;
        again.sibling = first;
        qsos_.push_back(q);
        qsos_.push_back(again);
      } else {
        qsos_.push_back(q);
      }
    }
  }

  void LogQsos() {
    entries_.resize(qsos_.size() * 2);
    for (uint32_t k = 0; k < qsos_.size(); ++k) {
      const Qso& q = qsos_[k];
      for (int side = 0; side < 2; ++side) {
        const Station& me = stations_[q.station[side]];
        const Station& them = stations_[q.station[1 - side]];
        Entry& e = entries_[2 * k + side];
        if (!me.sender) continue;
        const double f = me.bad ? 6.0 : 1.0;
        e.logged = !rng_.Chance(s_.missed * f);
        if (!e.logged) continue;
        e.late = rng_.Chance(s_.late);
        e.minute = q.minute + (e.late ? 1 : 0) + me.clock;
        if (rng_.Chance(s_.busted_call * f)) {
          std::string wrong = Miscopy(rng_, them.call);
          if (wrong == me.call) wrong += "X";
          e.bust = static_cast<uint32_t>(busts_.size());
          busts_.push_back(std::move(wrong));
        }
        if (rng_.Chance(s_.invalid_code * f)) {
          e.rcvd = static_cast<uint8_t>(100 + rng_.Below(5));
        } else if (rng_.Chance(s_.busted_code * f)) {
          e.rcvd = static_cast<uint8_t>((them.code + 1 + rng_.Below(34)) % 35);
        } else {
          e.rcvd = them.code;
        }
        e.sent = rng_.Chance(s_.sent_typo * f)
                     ? static_cast<uint8_t>((me.code + 1 + rng_.Below(34)) % 35)
                     : me.code;
      }
    }
  }

  std::string LoggedCall(uint32_t entry) const {
    const Entry& e = entries_[entry];
    if (e.bust != kNone) return busts_[e.bust];
    return stations_[qsos_[entry / 2].station[1 - entry % 2]].call;
  }

  std::string_view CodeText(uint8_t code) const {
    return code >= 100 ? std::string_view(kNotCodes[code - 100]) : kDistrictCodes[code];
  }

  void WriteLogs() {
    // Each sender's lines, in the order its clock gives.
    std::vector<std::vector<uint32_t>> by_station(stations_.size());
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].logged) by_station[qsos_[i / 2].station[i % 2]].push_back(i);
    }
    for (uint32_t st = 0; st < stations_.size(); ++st) {
      if (!stations_[st].sender) continue;
      std::vector<uint32_t>& mine = by_station[st];
      std::sort(mine.begin(), mine.end(), [&](uint32_t a, uint32_t b) {
        if (entries_[a].minute != entries_[b].minute) return entries_[a].minute < entries_[b].minute;
        return a < b;
      });
      const uint32_t log = static_cast<uint32_t>(out_.logs.size());
      log_station_.push_back(st);
      TruthLog truth;
      truth.callsign = stations_[st].call;
      truth.clock_offset = stations_[st].clock;
      truth.name = FileName(stations_[st]);
      std::string text = LogText(st, mine, log);
      out_.logs.push_back(truth);
      log_entries_.push_back(std::move(mine));
      sink_(out_.logs.back().name, std::move(text));
    }
  }

  std::string FileName(const Station& st) const {
    std::string base;
    for (char c : st.call) base += c == '/' ? '_' : c;
    switch (st.form) {
      case Form::kPlugin: return base + ".cbr";
      case Form::kOtherCrlf: return Lower(base) + ".log";
      case Form::kOtherLf: return base + ".LOG";
      default: return base + ".adi";
    }
  }

  // The score the station's own software would claim: every line it wrote.
  int64_t ClaimedScore(const std::vector<uint32_t>& mine) const {
    std::array<uint64_t, 6> codes{};
    int64_t count = 0;
    for (uint32_t i : mine) {
      const Qso& q = qsos_[i / 2];
      if (q.mode == kRtty || entries_[i].rcvd >= 35) continue;
      ++count;
      codes[q.band] |= uint64_t{1} << entries_[i].rcvd;
    }
    for (uint64_t c : codes) {
      for (; c != 0; c &= c - 1) count += 3;
    }
    return count;
  }

  std::string LogText(uint32_t st, const std::vector<uint32_t>& mine, uint32_t log) {
    const Station& me = stations_[st];
    std::string text;
    uint32_t line = 0;
    const bool crlf = me.form != Form::kOtherLf;
    const char* end = crlf ? "\r\n" : "\n";
    auto add = [&](const std::string& s) {
      text += s;
      text += end;
      ++line;
    };
    const std::string claimed = std::to_string(ClaimedScore(mine));
    if (me.form == Form::kAdif) {
      text = "Log of " + me.call + " for the Tarvok Melindrastu contest\r\n" +
             AdifField("ADIF_VER", "3.1.0") + AdifField("PROGRAMID", "SIMLOG") + "<EOH>\r\n";
    } else if (me.form == Form::kPlugin) {
      add(std::string(kStartOfLogTag) + ": 3.0");
      add(kContestTitle);
      if (!me.no_callsign) add("CALLSIGN: " + me.call);
      add("CATEGORY-OPERATOR: SINGLE-OP");
      add("CATEGORY-BAND: ALL");
      add("CATEGORY-POWER: LOW");
      add("CLAIMED-SCORE: " + claimed);
    } else {
      add(std::string(kStartOfLogTag) + ": 3.0");
      add("CREATED-BY: SimLogger 2.1");
      add("CONTEST: TARVOK-MELINDRASTU");
      if (!me.no_callsign) add("CALLSIGN: " + me.call);
      add("CATEGORY-OPERATOR: SINGLE-OP");
      add("CLAIMED-SCORE: " + claimed);
      add("OPERATORS: " + me.call);
    }
    std::vector<std::string> plugin_lines;
    uint32_t record = 0;
    for (uint32_t i : mine) {
      Entry& e = entries_[i];
      const Qso& q = qsos_[i / 2];
      std::string call = LoggedCall(i);
      if (me.lower_calls) call = Lower(call);
      const char* rst = q.mode == kPh ? "59" : "599";
      e.log = log;
      if (me.form == Form::kAdif) {
        static constexpr const char* kModes[] = {"CW", "SSB", "PSK", "RTTY"};
        char mhz[24];
        std::snprintf(mhz, sizeof mhz, "%d.%03d", q.khz / 1000, q.khz % 1000);
        text += AdifField("CALL", call) + AdifField("QSO_DATE", DateText(e.minute, true)) +
                AdifField("TIME_ON", TimeText(e.minute)) + AdifField("FREQ", mhz) +
                AdifField("BAND", std::string(kBands[q.band].name) + "m") +
                AdifField("MODE", kModes[q.mode]) +
                (q.mode == kPm ? AdifField("SUBMODE", "PSK63") : std::string()) +
                AdifField("RST_SENT", rst) + AdifField("RST_RCVD", rst) +
                AdifField("STX_STRING", CodeText(e.sent)) +
                AdifField("SRX_STRING", CodeText(e.rcvd)) +
                AdifField("STATION_CALLSIGN", me.call) + "<EOR>\r\n";
        e.line = ++record;
        continue;
      }
      if (me.form == Form::kPlugin) {
        static constexpr const char* kCodes[] = {"CW", "PH", "PM", "RY"};
        plugin_lines.clear();
        AddCabrilloQso(&plugin_lines, me.call, call, q.khz, kCodes[q.mode], HostTime(e.minute),
                       rst, CodeText(e.sent), rst, CodeText(e.rcvd));
        text += plugin_lines[0];
        e.line = ++line;
        continue;
      }
      static constexpr const char* kCodes[] = {"CW", "PH", "DG", "RY"};
      add("QSO: " + std::to_string(q.khz) + " " + kCodes[q.mode] + " " + DateText(e.minute, false) +
          " " + TimeText(e.minute) + " " + me.call + " " + rst + " " + std::string(CodeText(e.sent)) +
          " " + call + " " + rst + " " + std::string(CodeText(e.rcvd)));
      e.line = line;
    }
    if (me.form != Form::kAdif) add(std::string(kEndOfLogTag) + ":");
    return text;
  }

  // ---- The truth ----

  bool Contest(const Qso& q) const { return q.mode != kRtty; }
  bool InPeriod(int32_t minute) const {
    return minute >= out_.period.start && minute < out_.period.end;
  }
  uint32_t Partner(uint32_t entry) const { return qsos_[entry / 2].station[1 - entry % 2]; }
  uint32_t Owner(uint32_t entry) const { return qsos_[entry / 2].station[entry % 2]; }

  void BuildIndexes() {
    for (uint32_t k = 0; k < qsos_.size(); ++k) twins_[TwinKey(k)].push_back(k);
    // Which logs have a call (as logged, upper-cased), contest modes only:
    // up to two distinct logs.
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (!e.logged || !Contest(qsos_[i / 2])) continue;
      auto& seen = logs_with_[LoggedCall(i)];
      if (seen.size() < 4 && std::find(seen.begin(), seen.end(), e.log) == seen.end()) {
        seen.push_back(e.log);
      }
      if (e.bust == kNone) shown_by_others_[Partner(i)].push_back({qsos_[i / 2].band, qsos_[i / 2].minute, e.log});
      own_activity_[Owner(i)].push_back({qsos_[i / 2].band, qsos_[i / 2].minute, e.log});
    }
    // Stations by their calls with one character dropped.
    for (uint32_t st = 0; st < stations_.size(); ++st) {
      const std::string& c = stations_[st].call;
      for (size_t k = 0; k <= c.size(); ++k) {
        std::string v = k == c.size() ? c : c.substr(0, k) + c.substr(k + 1);
        variants_[v].push_back(st);
      }
    }
  }

  // The distinct logs that have `call`, counted up to four.
  size_t LogsWith(const std::string& call) const {
    auto it = logs_with_.find(call);
    return it == logs_with_.end() ? 0 : it->second.size();
  }

  // Whether the logs show station `st` on `band` within half an hour of
  // `minute`: two other logs have it there, or its own log works there.
  bool Shown(uint32_t st, uint8_t band, int32_t minute, uint32_t asking_log,
             int32_t window) const {
    uint32_t first = kNone;
    auto others = shown_by_others_.find(st);
    if (others != shown_by_others_.end()) {
      for (const Seen& s : others->second) {
        if (s.band != band || std::abs(s.minute - minute) > window || s.log == asking_log) continue;
        if (first == kNone) first = s.log;
        else if (s.log != first) return true;
      }
    }
    auto own = own_activity_.find(st);
    if (own != own_activity_.end()) {
      for (const Seen& s : own->second) {
        if (s.band == band && std::abs(s.minute - minute) <= window) return true;
      }
    }
    return false;
  }

  // The stations one slip from `call` that the logs show near the line.
  std::vector<uint32_t> ShownNeighbours(const std::string& call, uint8_t band, int32_t minute,
                                        uint32_t asking_log, uint32_t except,
                                        uint32_t except_too, int32_t window) const {
    std::vector<uint32_t> found;
    for (size_t k = 0; k <= call.size(); ++k) {
      std::string v = k == call.size() ? call : call.substr(0, k) + call.substr(k + 1);
      auto it = variants_.find(v);
      if (it == variants_.end()) continue;
      for (uint32_t st : it->second) {
        if (st == except || st == except_too || !Close(stations_[st].call, call)) continue;
        if (std::find(found.begin(), found.end(), st) != found.end()) continue;
        if (Shown(st, band, minute, asking_log, window)) found.push_back(st);
      }
    }
    return found;
  }

  // Whether every log of QSO `k` writes the minute after an hour's or the
  // period's edge, where its tour or the period decides a verdict.
  bool EdgeMisread(uint32_t k) const {
    const Qso& q = qsos_[k];
    const Entry& a = entries_[2 * k];
    const Entry& b = entries_[2 * k + 1];
    if (!a.logged && !b.logged) return false;
    if ((a.logged && !a.late) || (b.logged && !b.late)) return false;
    const int32_t next = q.minute + 1;
    if (next == out_.period.start || next == out_.period.end) return true;
    if (next % 60 != 0) return false;
    // Across the hour it matters only when the pair worked again on that
    // band and mode in either of the two tours.
    for (uint32_t other : Twins(k)) {
      if (other != k && FloorDiv(qsos_[other].minute, 60) >= FloorDiv(q.minute, 60) &&
          FloorDiv(qsos_[other].minute, 60) <= FloorDiv(next, 60)) {
        return true;
      }
    }
    return false;
  }

  // The QSOs of the same two stations on the same band and mode as `k`.
  const std::vector<uint32_t>& Twins(uint32_t k) const {
    return twins_.at(TwinKey(k));
  }
  uint64_t TwinKey(uint32_t k) const {
    const Qso& q = qsos_[k];
    const uint64_t lo = std::min(q.station[0], q.station[1]);
    const uint64_t hi = std::max(q.station[0], q.station[1]);
    return (lo << 40) | (hi << 16) | (uint64_t{q.band} << 8) | q.mode;
  }

  // Whether QSO `k` lies within a few minutes of another QSO of the same
  // stations, band and mode that not both logs hold rightly: the logs pair
  // lines by time, band and mode, and then cannot tell which QSO a lone line
  // belongs to (frequencies do not tell either: a logger may write the
  // band's edge, and a run stays on one frequency).
  bool CrossedTwin(uint32_t k) const {
    const auto& twins = Twins(k);
    if (twins.size() < 2) return false;
    // Whether station `st` holds QSO `x` under the right call.
    auto holds = [&](uint32_t x, uint32_t st) {
      const int side = qsos_[x].station[0] == st ? 0 : 1;
      const Entry& e = entries_[2 * x + side];
      return e.logged && e.bust == kNone;
    };
    const uint32_t a = qsos_[k].station[0], b = qsos_[k].station[1];
    for (uint32_t other : twins) {
      if (other == k) continue;
      const int32_t gap = std::abs(qsos_[other].minute - qsos_[k].minute);
      // A minute apart in one tour: which line is the repeat is unclear.
      if (gap <= 1 && FloorDiv(qsos_[other].minute, 60) == FloorDiv(qsos_[k].minute, 60)) return true;
      if (!stations_[a].sender || !stations_[b].sender) continue;
      const bool whole = holds(k, a) && holds(k, b) && holds(other, a) && holds(other, b);
      // Each side holds a different one of the two: the lone lines pair up.
      const bool crossed = (holds(k, a) && !holds(other, a) && holds(other, b) && !holds(k, b)) ||
                           (holds(k, b) && !holds(other, b) && holds(other, a) && !holds(k, a));
      if ((crossed && gap <= 5) || (!whole && gap <= 2)) return true;
    }
    return false;
  }

  void Judge() {
    BuildIndexes();
    const uint32_t n_logs = static_cast<uint32_t>(out_.logs.size());
    // Clocks: QSOs each log shares with another log that has them rightly.
    std::vector<uint32_t> shared(n_logs, 0);
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      const Entry& o = entries_[i ^ 1];
      if (e.logged && o.logged && e.bust == kNone && o.bust == kNone && Contest(qsos_[i / 2])) ++shared[e.log];
    }
    std::vector<bool> clock_unknown(n_logs, false);
    for (uint32_t l = 0; l < n_logs; ++l) {
      const int32_t clock = stations_[log_station_[l]].clock;
      clock_unknown[l] = clock != 0 && shared[l] < 3;
      out_.logs[l].clock_decidable = !clock_unknown[l];
    }
    // What those who worked a station without a log received from it.
    std::unordered_map<uint32_t, std::array<uint32_t, 35>> heard;
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (!e.logged || e.bust != kNone || e.rcvd >= 35 || !Contest(qsos_[i / 2])) continue;
      if (stations_[Partner(i)].sender) continue;
      auto& counts = heard.try_emplace(Partner(i)).first->second;
      ++counts[e.rcvd];
    }
    std::unordered_set<uint32_t> unclear_code;
    for (const auto& [st, counts] : heard) {
      const uint8_t code = stations_[st].code;
      for (uint8_t k = 0; k < 35; ++k) {
        if (k != code && counts[k] >= counts[code]) unclear_code.insert(st);
      }
    }

    struct Judged {
      std::string verdict, correct;
      bool decidable = true;
      bool credited = false;
    };
    std::vector<Judged> judged(entries_.size());
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (!e.logged) continue;
      const Entry& o = entries_[i ^ 1];
      const Qso& q = qsos_[i / 2];
      const uint32_t me = Owner(i), them = Partner(i);
      const Station& partner = stations_[them];
      Judged& j = judged[i];
      const bool partner_confirms = partner.sender && o.logged;
      if (CrossedTwin(i / 2)) j.decidable = false;
      for (uint32_t twin : Twins(i / 2)) {
        const int32_t tour = FloorDiv(q.minute, 60);
        if (EdgeMisread(twin) && FloorDiv(qsos_[twin].minute, 60) <= tour &&
            tour <= FloorDiv(qsos_[twin].minute + 1, 60)) {
          j.decidable = false;
        }
      }
      if (clock_unknown[e.log] || (o.logged && clock_unknown[o.log])) j.decidable = false;
      if (!Contest(q) || e.rcvd >= 35 || !InPeriod(q.minute)) {
        j.verdict = "INVALID";
        continue;
      }
      const std::string logged = LoggedCall(i);
      if (e.bust != kNone) {
        j.verdict = "BUSTED-CALL";
        j.correct = partner.call;
        if (o.logged && o.bust != kNone) {
          j.decidable = false;  // both miscopied
        } else if (!partner_confirms) {
          auto call = by_call_.find(logged);
          const bool sender = call != by_call_.end() && stations_[call->second].sender;
          if (sender || LogsWith(logged) > kWeakLogs) {
            j.decidable = false;
          } else {
            const auto shown = ShownNeighbours(logged, q.band, q.minute, e.log, me, me,
                                               kShownWindow - kShownSlack);
            const auto wide = ShownNeighbours(logged, q.band, q.minute, e.log, me, me,
                                              kShownWindow + kShownSlack);
            if (shown.size() != 1 || shown[0] != them || wide.size() != 1) j.decidable = false;
          }
        }
        continue;
      }
      if (partner.sender) {
        j.verdict = o.logged ? "OK" : "NIL";
      } else {
        j.verdict = LogsWith(logged) > 1 ? "NOLOG" : "UNIQUE";
        if (LogsWith(logged) <= kWeakLogs &&
            !ShownNeighbours(logged, q.band, q.minute, e.log, them, me,
                             kShownWindow + kShownSlack).empty()) {
          j.decidable = false;
        }
      }
      if (j.verdict != "NIL") {
        if (!partner.sender && unclear_code.count(them)) j.decidable = false;
        if (e.rcvd != partner.code) {
          j.verdict = "BUSTED-EXCH";
          j.correct = std::string(kDistrictCodes[partner.code]);
        } else {
          j.credited = true;
        }
      }
    }
    // Tours: the first credited QSO of a station, band and mode in a tour
    // counts; the later lines that are not invalid or busted calls are DUPE.
    for (uint32_t l = 0; l < n_logs; ++l) {
      std::vector<uint32_t> group;
      for (uint32_t i : log_entries_[l]) {
        const std::string& v = judged[i].verdict;
        if (v != "INVALID" && v != "BUSTED-CALL") group.push_back(i);
      }
      std::sort(group.begin(), group.end(), [&](uint32_t a, uint32_t b) {
        const Qso& qa = qsos_[a / 2];
        const Qso& qb = qsos_[b / 2];
        if (Partner(a) != Partner(b)) return Partner(a) < Partner(b);
        if (qa.band != qb.band) return qa.band < qb.band;
        if (qa.mode != qb.mode) return qa.mode < qb.mode;
        if (qa.minute != qb.minute) return qa.minute < qb.minute;
        return entries_[a].line < entries_[b].line;
      });
      for (size_t at = 0; at < group.size();) {
        const Qso& first = qsos_[group[at] / 2];
        const int32_t tour = FloorDiv(first.minute, 60);
        bool credited = false;
        size_t end = at;
        for (; end < group.size(); ++end) {
          const Qso& q = qsos_[group[end] / 2];
          if (Partner(group[end]) != Partner(group[at]) || q.band != first.band ||
              q.mode != first.mode || FloorDiv(q.minute, 60) != tour) {
            break;
          }
          Judged& j = judged[group[end]];
          if (credited) {
            j.verdict = "DUPE";
            j.correct.clear();
            j.credited = false;
          } else if (j.credited) {
            credited = true;
          }
        }
        at = end;
      }
    }
    // Lines in file order, and the scores.
    for (uint32_t l = 0; l < n_logs; ++l) {
      std::array<uint64_t, 6> codes{};
      int64_t credited = 0;
      for (uint32_t i : log_entries_[l]) {
        const Judged& j = judged[i];
        TruthLine t;
        t.log = l;
        t.line = entries_[i].line;
        t.verdict = j.verdict;
        t.correct = j.correct;
        t.decidable = j.decidable;
        if (!j.decidable) out_.logs[l].all_decidable = false;
        if (j.credited) {
          ++credited;
          codes[qsos_[i / 2].band] |= uint64_t{1} << entries_[i].rcvd;
        }
        out_.lines.push_back(std::move(t));
      }
      for (uint64_t c : codes) {
        for (; c != 0; c &= c - 1) credited += 3;
      }
      out_.logs[l].score = credited;
    }
  }

  struct Seen {
    uint8_t band;
    int32_t minute;
    uint32_t log;
  };

  const SimulationSettings& s_;
  const LogSink& sink_;
  Rng rng_;
  SimulatedContest out_;
  std::vector<Station> stations_;
  std::vector<double> cumulative_;
  double sender_share_ = 1;
  std::unordered_map<std::string, uint32_t> by_call_;
  std::vector<Qso> qsos_;
  std::vector<Entry> entries_;  // 2 per QSO
  std::vector<std::string> busts_;
  std::vector<uint32_t> log_station_;
  std::vector<std::vector<uint32_t>> log_entries_;
  std::unordered_map<std::string, std::vector<uint32_t>> logs_with_;
  std::unordered_map<uint32_t, std::vector<Seen>> shown_by_others_, own_activity_;
  std::unordered_map<std::string, std::vector<uint32_t>> variants_;
  std::unordered_map<uint64_t, std::vector<uint32_t>> twins_;
};

std::string Field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

SimulatedContest Simulate(const SimulationSettings& settings, const LogSink& sink) {
  Simulator simulator(settings, sink);
  return simulator.Run();
}

std::string TruthVerdictsCsv(const SimulatedContest& contest) {
  std::string out = "log,line,verdict,correct,decidable\r\n";
  for (const TruthLine& t : contest.lines) {
    out += Field(contest.logs[t.log].name) + "," + std::to_string(t.line) + "," + t.verdict +
           "," + Field(t.correct) + "," + (t.decidable ? "1" : "0") + "\r\n";
  }
  return out;
}

std::string TruthScoresCsv(const SimulatedContest& contest) {
  std::string out = "log,callsign,score,clock_offset_min,clock_decidable\r\n";
  for (const TruthLog& t : contest.logs) {
    out += Field(t.name) + "," + Field(t.callsign) + "," + std::to_string(t.score) + "," +
           std::to_string(t.clock_offset) + "," + (t.clock_decidable ? "1" : "0") + "\r\n";
  }
  return out;
}

std::string MomentText(int32_t minute) {
  return DateText(minute, false) + "T" + TimeText(minute).substr(0, 2) + ":" +
         TimeText(minute).substr(2);
}

}  // namespace stats::simulator
