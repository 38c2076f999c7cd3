// Cabrillo and ADIF logs read into QSOs, with the form faults of the file.
#include "logcheck/log_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "cabrillo/cabrillo_writer.h"
#include "adif/adif_reader.h"
#include "adif/adif_qso.h"
#include "contest/band_plan.h"

namespace stats::logcheck {
namespace {

// A table built at compile time marks space, tab, CR, LF, vertical tab and form feed as blank, so
// IsBlank is one lookup that ignores the locale. Indexing through unsigned char sends bytes of
// 0x80 and above to false.
constexpr std::array<bool, 256> kBlank = [] {
  std::array<bool, 256> blank{};
  for (unsigned char c : {' ', '\t', '\r', '\n', '\v', '\f'}) blank[c] = true;
  return blank;
}();

bool IsBlank(char c) { return kBlank[static_cast<unsigned char>(c)]; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only a to z are mapped. Every other byte passes through unchanged, so all comparisons built on
// this fold plain ASCII case only.
char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The result is a view into the same storage as the input. Text that is all blank yields an empty
// view.
std::string_view Trim(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Empty text returns false, so an empty date, time or frequency field never passes as a number.
// Signs and dots are not digits either.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// Sets the QSO's date-time and hour from the host's form of it.
void SetMoment(const DateTime& host_time, LogQso* qso) {
  // Only day_count and status are copied. The hour is counted from the civil epoch as days times
  // 24 plus the hour of the day, and it is -1 when the calendar conversion fails.
  qso->when.day_count = host_time.day_count;
  qso->when.status = host_time.status;
  CalendarTime t;
  if (ToCalendarTime(qso->when, &t)) {
    qso->hour = DaysFromCivil(t.year, t.month, t.day) * 24 + t.hour;
  } else {
    qso->hour = -1;
  }
}

// The number of lines of `text`, the last one without a line end too.
size_t CountLines(std::string_view text) {
  // Counting starts at 1, so empty text gives 1, "a\nb" gives 2 and "a\n" also gives 2. The count
  // is used as an upper bound on the number of QSO lines.
  size_t lines = 1;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end) {
    const void* found = std::memchr(at, '\n', static_cast<size_t>(end - at));
    if (found == nullptr) break;
    ++lines;
    at = static_cast<const char*>(found) + 1;
  }
  return lines;
}

// Gives each distinct band text an id, in order of first appearance, and
// keeps the text in the log's own storage. Most QSOs follow one of the same
// band, so the last band is tried before the hash.
class BandInterner {
 public:
  // The log must outlive the interner, because the map keys and the last id both point into the
  // log's storage.
  explicit BandInterner(LoadedLog* log) : log_(log) {}

  void Set(std::string_view text, LogQso* qso) {
    // The fast path holds while the band text matches the one last set. Otherwise the hash lookup
    // runs.
    if (last_ == kNone || log_->bands[last_] != text) {
      auto found = ids_.find(text);
      if (found == ids_.end()) {
        // The text is copied into the log, and the map key and the bands entry both view that
        // copy. The caller's text may be a temporary, as the std::string in SetBand is.
        log_->owned.emplace_back(text);
        const std::string_view kept = log_->owned.back();
        // The new id is bands.size() taken before the push, so ids run 0, 1, 2 in first-seen order
        // and index log->bands directly.
        found =
            ids_.emplace(kept, static_cast<uint32_t>(log_->bands.size())).first;
        log_->bands.push_back(kept);
      }
      last_ = found->second;
    }
    // Empty text is interned like any other, so an incomplete QSO still gets a valid band_id.
    qso->band_id = last_;
    qso->band = log_->bands[last_];
  }

 private:
  // This marks that no band has been set yet, so the first call always takes the slow path.
  static constexpr uint32_t kNone = UINT32_MAX;
  LoadedLog* log_;
  std::unordered_map<std::string_view, uint32_t> ids_;
  uint32_t last_ = kNone;
};

// The Cabrillo 3.0 category tags and their values.
struct Category {
  std::string_view tag;
  std::vector<std::string_view> values;
};

// The table is a function-local static, built on the first call. CheckCategory matches both tags
// and values against it without regard to case.
const std::vector<Category>& Categories() {
  static const std::vector<Category> kCategories = {
      {"CATEGORY-ASSISTED", {"ASSISTED", "NON-ASSISTED"}},
      {"CATEGORY-BAND",
       {"ALL",  "160M", "80M",  "40M",   "20M",        "15M",        "10M",
        "6M",   "4M",   "2M",   "222",   "432",        "902",        "1.2G",
        "2.3G", "3.4G", "5.7G", "10G",   "24G",        "47G",        "75G",
        "122G", "134G", "241G", "LIGHT", "VHF-3-BAND", "VHF-FM-ONLY"}},
      {"CATEGORY-MODE", {"CW", "DIGI", "FM", "RTTY", "SSB", "MIXED"}},
      {"CATEGORY-OPERATOR", {"SINGLE-OP", "MULTI-OP", "CHECKLOG"}},
      {"CATEGORY-POWER", {"HIGH", "LOW", "QRP"}},
      {"CATEGORY-STATION",
       {"DISTRIBUTED", "FIXED", "MOBILE", "PORTABLE", "ROVER", "ROVER-LIMITED",
        "ROVER-UNLIMITED", "EXPEDITION", "HQ", "SCHOOL", "EXPLORER"}},
      {"CATEGORY-TIME", {"6-HOURS", "8-HOURS", "12-HOURS", "24-HOURS"}},
      {"CATEGORY-TRANSMITTER", {"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"}},
      {"CATEGORY-OVERLAY",
       {"CLASSIC", "ROOKIE", "TB-WIRES", "YOUTH", "NOVICE-TECH", "OVER-50"}},
  };
  return kCategories;
}

// The VHF band names a Cabrillo frequency field may hold, with the host's
// band texts.
struct BandName {
  std::string_view cabrillo;
  std::string_view band;
};
// BandOfCabrilloFrequency checks these names before it parses digits, so a field of "50" means the
// 6 band and not 50 kHz.
constexpr BandName kCabrilloBandNames[] = {
    {"50", "6"},     {"70", "4"},     {"144", "2"},     {"222", "1.25"},
    {"432", "70cm"}, {"902", "33cm"}, {"1.2G", "23cm"},
};

// The contest title as the plug-in's Cabrillo header writes it, alone on
// its line.
std::string ContestTitle() {
  // Run compares each trimmed line exactly with this uppercased title and lets it pass without a
  // bad-line finding. A title written in another case is reported.
  std::string title(kContestName);
  for (char& c : title) c = AsciiUpper(c);
  return title;
}

// Reads Cabrillo text in one pass, appending QSOs and form findings to the log. Run is called
// once, and saw_start is read after it.
class CabrilloReader {
 public:
  explicit CabrilloReader(LoadedLog* log) : log_(log), bands_(log) {}

  void Run() {
    std::string_view text = log_->text;
    // A UTF-8 byte order mark is dropped so that the first tag is recognised.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::string title = ContestTitle();
    size_t line_number = 0;
    size_t first_line = 0;  // first line that is not blank
    size_t start_line = 0;  // the first START-OF-LOG: line
    size_t end_line = 0;    // the first END-OF-LOG: line
    size_t last_line = 0;   // last line that is not blank
    bool has_callsign_line = false;
    // Each QSO takes one line, so the line count bounds the number of QSOs and the vector never
    // grows during the pass.
    log_->qsos.reserve(CountLines(text));
    size_t pos = 0;
    while (pos < text.size()) {
      size_t eol = text.find('\n', pos);
      if (eol == std::string_view::npos) eol = text.size();
      std::string_view line = text.substr(pos, eol - pos);
      // On the last line pos may pass the end, which ends the loop. Text that ends in '\n'
      // therefore adds no empty line.
      pos = eol + 1;
      ++line_number;
      // CRLF line ends are handled by dropping the trailing CR.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      std::string_view trimmed = Trim(line);
      // Blank lines are skipped and never become the first or last line. Line numbers start at 1,
      // so 0 means unset.
      if (trimmed.empty()) continue;
      if (first_line == 0) first_line = line_number;
      last_line = line_number;

      // Only the first colon splits the line, so the value may contain further colons.
      size_t colon = line.find(':');
      std::string_view tag = colon == std::string_view::npos
                                 ? std::string_view()
                                 : Trim(line.substr(0, colon));
      // Example: "hello world" has no colon and gets kBadLine. "Time 12: x" has a space inside the
      // tag and gets kBadLine too.
      if (colon == std::string_view::npos || !IsTag(tag)) {
        if (trimmed != title) {
          AddForm(FindingKind::kBadLine, line_number,
                  "not a Cabrillo line: " + ShownText(trimmed));
        }
        continue;
      }
      std::string_view value = Trim(line.substr(colon + 1));
      // Tags match without regard to case. A tag that is neither one of these nor a CATEGORY- tag
      // is passed over with no finding.
      if (EqualsIgnoringCase(tag, "QSO")) {
        ReadQso(line_number, value);
      } else if (EqualsIgnoringCase(tag, "START-OF-LOG")) {
        if (start_line == 0) start_line = line_number;
      } else if (EqualsIgnoringCase(tag, "END-OF-LOG")) {
        if (end_line == 0) end_line = line_number;
      } else if (EqualsIgnoringCase(tag, "CALLSIGN")) {
        has_callsign_line = true;
        // Only the first non-empty CALLSIGN: value is kept, since an empty one is replaced by a
        // later one. Any CALLSIGN: line at all sets has_callsign_line.
        if (log_->callsign.empty()) log_->callsign = std::string(value);
      } else if (EqualsIgnoringCase(tag, "CLAIMED-SCORE")) {
        // Only the first CLAIMED-SCORE: line is recorded, along with its line number.
        if (!log_->has_claimed_score) {
          log_->has_claimed_score = true;
          log_->claimed_line = line_number;
          log_->claimed_text = std::string(value);
        }
      } else if (StartsWithIgnoringCase(tag, "CATEGORY-")) {
        CheckCategory(line_number, tag, value);
      }
    }
    saw_start_ = start_line != 0;
    if (start_line == 0 || start_line != first_line) {
      InsertForm(FindingKind::kNoStartOfLog, first_line ? first_line : 1,
                 "the log does not begin with START-OF-LOG:");
    }
    if (!has_callsign_line || log_->callsign.empty()) {
      InsertForm(FindingKind::kNoCallsign,
                 start_line ? start_line : (first_line ? first_line : 1),
                 "no CALLSIGN: with the station's call");
    }
    // Either END-OF-LOG: is missing or it is followed by more non-blank lines. Each case gives its
    // own message.
    if (end_line == 0) {
      AddForm(FindingKind::kNoEndOfLog, last_line ? last_line : 1,
              "the log does not end with END-OF-LOG:");
    } else if (end_line != last_line) {
      AddForm(FindingKind::kNoEndOfLog, end_line,
              "END-OF-LOG: is not the last line");
    }
  }

  bool saw_start() const { return saw_start_; }

 private:
  // After trimming, a tag may hold only letters, digits, '-' and '_', and it must not be empty.
  static bool IsTag(std::string_view tag) {
    if (tag.empty()) return false;
    for (char c : tag) {
      char u = AsciiUpper(c);
      if (!((u >= 'A' && u <= 'Z') || IsDigit(u) || u == '-' || u == '_')) {
        return false;
      }
    }
    return true;
  }

  // A qso of -1 means the finding is not tied to any QSO.
  void AddForm(FindingKind kind, size_t place, std::string text,
               int64_t qso = -1) {
    log_->form_findings.push_back(Finding{kind, place, std::move(text), qso});
  }

  // Header findings are found at the end but belong in file order.
  void InsertForm(FindingKind kind, size_t place, std::string text) {
    auto& list = log_->form_findings;
    // The new finding goes after every entry whose place is less than or equal to its own. For
    // places 3 and 5, a finding at 1 goes first and one at 5 goes after the existing 5.
    auto at = list.begin();
    while (at != list.end() && at->place <= place) ++at;
    list.insert(at, Finding{kind, place, std::move(text), -1});
  }

  // "CATEGORY-POWER: MEDIUM" gives an unknown-value finding. "CATEGORY-FOO: X" gives an
  // unknown-category finding. An empty value under a known tag passes.
  void CheckCategory(size_t line_number, std::string_view tag,
                     std::string_view value) {
    for (const Category& category : Categories()) {
      if (!EqualsIgnoringCase(tag, category.tag)) continue;
      // The plug-in writes every category tag, an empty one too.
      if (value.empty()) return;
      for (std::string_view allowed : category.values) {
        if (EqualsIgnoringCase(value, allowed)) return;
      }
      AddForm(FindingKind::kBadCategory, line_number,
              std::string(category.tag) + ": " + ShownText(value) +
                  " is not a Cabrillo 3.0 value");
      return;
    }
    AddForm(FindingKind::kBadCategory, line_number,
            ShownText(tag) + " is not a Cabrillo 3.0 category");
  }

  void ReadQso(size_t line_number, std::string_view fields) {
    // Only the first 12 tokens are kept, but count keeps rising, so a long line still reports its
    // true field count.
    std::array<std::string_view, 12> token;
    size_t count = 0;
    size_t pos = 0;
    while (pos < fields.size()) {
      while (pos < fields.size() && IsBlank(fields[pos])) ++pos;
      if (pos == fields.size()) break;
      size_t end = pos;
      while (end < fields.size() && !IsBlank(fields[end])) ++end;
      if (count < token.size()) token[count] = fields.substr(pos, end - pos);
      ++count;
      pos = end;
    }
    const int64_t index = static_cast<int64_t>(log_->qsos.size());
    // The QSO is appended even when it is incomplete, so findings can point at its index.
    LogQso& qso = log_->qsos.emplace_back();
    qso.place = line_number;
    std::string_view* slots[] = {&qso.freq,      &qso.mode,    &qso.date,
                                 &qso.time,      &qso.my_call, &qso.rst_sent,
                                 &qso.exch_sent, &qso.call,    &qso.rst_rcvd,
                                 &qso.exch_rcvd};
    for (size_t i = 0; i < 10 && i < count; ++i) *slots[i] = token[i];
    // An eleventh field is the transmitter of a multi-two station.
    const bool transmitter =
        count == 11 && (token[10] == "0" || token[10] == "1");
    // Example: 9 fields is incomplete, 11 fields ending in "2" is incomplete, and 12 fields is
    // incomplete.
    if (count < 10 || (count > 10 && !transmitter)) {
      bands_.Set({}, &qso);
      AddForm(FindingKind::kIncompleteQso, line_number,
              "QSO line has " + std::to_string(count) +
                  " fields, not the 10 of this contest",
              index);
      return;
    }
    // A QSO counts as complete once it has the right field count. A bad frequency or date adds a
    // finding but leaves complete set.
    qso.complete = true;
    bool is_number = false;
    const bool has_band = SetBand(&qso, &is_number);
    if (!has_band) {
      AddForm(FindingKind::kBadFrequency, line_number,
              "frequency " + ShownText(qso.freq) +
                  (is_number ? " kHz is outside the amateur bands"
                             : " is not a number of kHz"),
              index);
    }
    // Most QSOs share the mode, the date and often the minute with the one
    // before: what was made of those texts then holds again.
    if (!last_.valid || !Same(qso.mode, last_.mode)) SetMode(qso.mode);
    // The date and time are re-read when either text changes, and both are then remembered
    // together.
    if (!last_.valid || !Same(qso.date, last_.date) ||
        !Same(qso.time, last_.time)) {
      last_.date = qso.date;
      last_.time = qso.time;
      ReadMoment(qso.date, qso.time, &last_.when, &last_.hour);
    }
    last_.valid = true;
    qso.host_mode = last_.host_mode;
    qso.is_contest_mode = last_.is_contest_mode;
    qso.contest_mode = last_.contest_mode;
    qso.when = last_.when;
    qso.hour = last_.hour;
    // A negative hour is how ReadMoment signals an invalid date or time.
    if (qso.hour < 0) {
      AddForm(FindingKind::kBadDateTime, line_number,
              "date and time " + ShownText(qso.date) + " " +
                  ShownText(qso.time) +
                  " are not a valid UTC date (yyyy-mm-dd) and time (hhmm)",
              index);
    }
  }

  // A few bytes compared without a call.
  static bool Same(std::string_view a, std::string_view b) {
    // This comparison is byte for byte and case-sensitive, unlike EqualsIgnoringCase.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  // What a mode code reads as; the codes met so far are remembered.
  void SetMode(std::string_view code) {
    last_.mode = code;
    for (const LastQso& seen : modes_) {
      if (Same(seen.mode, code)) {
        last_.host_mode = seen.host_mode;
        last_.is_contest_mode = seen.is_contest_mode;
        last_.contest_mode = seen.contest_mode;
        return;
      }
    }
    last_.host_mode = HostModeOfCabrilloCode(code);
    last_.is_contest_mode =
        !last_.host_mode.empty() &&
        ParseContestMode(last_.host_mode, &last_.contest_mode);
    if (modes_.size() < 8) modes_.push_back(last_);
  }

  // The band of the QSO's frequency field. A number of kHz is looked up
  // once: later QSOs on the same kHz find it in a small cache.
  bool SetBand(LogQso* qso, bool* is_number) {
    const std::string_view freq = qso->freq;
    // Fields of 4 to 7 digits take this path, and 9999999 fits easily in uint32_t. Shorter digit
    // strings, such as "144", go through the name check below.
    if (freq.size() >= 4 && freq.size() <= 7 && AllDigits(freq)) {
      // Too long for a VHF band name in digits: a plain number of kHz.
      uint32_t khz = 0;
      for (char c : freq) khz = khz * 10 + static_cast<uint32_t>(c - '0');
      qso->freq_khz = static_cast<int32_t>(khz);
      *is_number = true;
      // The cache is direct-mapped with one slot per khz % 4096. For example, 14025 uses slot
      // 1737. A colliding frequency simply overwrites the slot. Storing khz + 1 means a zeroed
      // slot never matches, even for "0000".
      FrequencyCache& entry = frequencies_[khz % frequencies_.size()];
      if (entry.khz_plus_one != khz + 1) {
        int32_t ignored = 0;
        // The kHz value returned here is ignored, since it was already computed above.
        const std::string band =
            BandOfCabrilloFrequency(freq, &ignored, is_number);
        // On a miss the band is interned and the result is stored. On a hit the band comes from
        // the slot without touching the interner.
        bands_.Set(band, qso);
        entry = FrequencyCache{khz + 1, qso->band_id, !band.empty()};
      }
      qso->band_id = entry.band_id;
      qso->band = log_->bands[entry.band_id];
      return entry.has_band;
    }
    // Band names, fields of fewer than 4 digits and non-digit text all take this path.
    const std::string band =
        BandOfCabrilloFrequency(freq, &qso->freq_khz, is_number);
    bands_.Set(band, qso);
    return !band.empty();
  }

  // yyyy-mm-dd and hhmm, UTC: the host's value as the ADIF mapping makes
  // it, and the hour straight from the fields (the value holds whole
  // minutes, so its rounded calendar form is the same).
  static void ReadMoment(std::string_view date, std::string_view time,
                         DateTime* when, int64_t* hour) {
    DateTime moment;
    *hour = -1;
    // yyyy-mm-dd is checked for shape and then packed into the yyyymmdd form that the ADIF mapping
    // takes. Time "1427" gives hour 14.
    if (date.size() == 10 && date[4] == '-' && date[7] == '-' &&
        time.size() == 4) {
      const char compact[8] = {date[0], date[1], date[2], date[3],
                               date[5], date[6], date[8], date[9]};
      const std::string_view digits(compact, sizeof compact);
      if (AllDigits(digits) && AllDigits(time)) {
        moment = adif::QsoDateTime(digits, time);
        if (moment.status == kDateTimeValid) {
          auto number = [](std::string_view text) {
            int value = 0;
            for (char c : text) value = value * 10 + (c - '0');
            return value;
          };
          *hour = DaysFromCivil(number(digits.substr(0, 4)),
                                number(digits.substr(4, 2)),
                                number(digits.substr(6, 2))) *
                      24 +
                  number(time.substr(0, 2));
        }
      }
    }
    // When the shape check fails, a default-constructed DateTime is copied and the hour stays -1.
    when->day_count = moment.day_count;
    when->status = moment.status;
  }

  // What the previous QSO line's mode, date and time read as.
  struct LastQso {
    // valid is false before the first complete QSO, which therefore always works out its mode and
    // moment.
    bool valid = false;
    std::string_view mode;
    std::string_view host_mode;
    bool is_contest_mode = false;
    ContestMode contest_mode = ContestMode::kCw;
    std::string_view date;
    std::string_view time;
    DateTime when;
    int64_t hour = -1;
  };

  struct FrequencyCache {
    uint32_t khz_plus_one = 0;  // 0: empty
    uint32_t band_id = 0;
    bool has_band = false;
  };

  LoadedLog* log_;
  BandInterner bands_;
  // 4096 slots are used, each chosen by kHz modulo the size.
  std::vector<FrequencyCache> frequencies_ = std::vector<FrequencyCache>(4096);
  LastQso last_;
  std::vector<LastQso> modes_;  // the first few mode codes of the log
  bool saw_start_ = false;
};

// ADIF: the stand-in host's reader and its mapping onto the host's
// arguments, so a QSO reads here as the plug-in would be handed it.
bool ReadAdifLog(LoadedLog* log, ReadError* error) {
  adif::AdifLog adif;
  adif::AdifError adif_error;
  if (!adif::ParseAdif(log->text, &adif, &adif_error)) {
    error->message = adif_error.Message();
    return false;
  }
  if (!adif.has_header && adif.records.empty()) {
    error->message =
        "not a log: no ADIF record (<EOR>) and no Cabrillo "
        "START-OF-LOG: line";
    return false;
  }
  log->callsign = adif::OwnCall(adif, nullptr, "");
  log->qsos.reserve(adif.records.size());
  BandInterner bands(log);
  auto keep = [log](std::string text) -> std::string_view {
    log->owned.push_back(std::move(text));
    return log->owned.back();
  };
  size_t number = 0;
  for (const adif::AdifRecord& record : adif.records) {
    ++number;
    adif::AdifQso mapped = adif::MapQso(adif, record, "");
    LogQso qso;
    qso.place = number;
    const int64_t index = static_cast<int64_t>(log->qsos.size());
    // Hz are truncated to kHz, so 14025500 Hz gives 14025. The frequency text stays empty when no
    // frequency was mapped.
    qso.freq_khz = static_cast<int32_t>(mapped.freq_hz / 1000);
    qso.freq = mapped.freq_hz == 0 ? std::string_view()
                                   : keep(std::to_string(qso.freq_khz));
    // mode and host_mode view the same kept text.
    qso.mode = qso.host_mode = keep(mapped.mode);
    qso.is_contest_mode = ParseContestMode(qso.host_mode, &qso.contest_mode);
    qso.my_call = keep(mapped.my_call);
    qso.rst_sent = keep(mapped.rst_sent);
    qso.exch_sent = keep(mapped.exch_sent);
    qso.call = keep(mapped.call);
    qso.rst_rcvd = keep(mapped.rst_rcvd);
    qso.exch_rcvd = keep(mapped.exch_rcvd);
    qso.prefix = keep(mapped.prefix);
    SetMoment(mapped.time, &qso);
    // For a valid moment the stamp "yyyy-mm-dd hhmm" is split at 10 and 11 into date and time.
    // Otherwise the raw QSO_DATE and TIME_ON are shown, with absent fields left empty.
    if (qso.hour >= 0) {
      std::string stamp = FormatQsoTimeStamp(qso.when);  // yyyy-mm-dd hhmm
      qso.date = keep(stamp.substr(0, 10));
      qso.time = keep(stamp.substr(11));
    } else {
      const std::string* date = record.Find("QSO_DATE");
      const std::string* time = record.Find("TIME_ON");
      qso.date = keep(date ? *date : std::string());
      qso.time = keep(time ? *time : std::string());
    }
    bands.Set(mapped.band, &qso);

    // Missing names are joined with ", ", for example "missing CALL, RST_RCVD". Only these three
    // fields decide completeness.
    std::string missing;
    const std::pair<std::string_view, const char*> kNeeded[] = {
        {qso.call, "CALL"},
        {qso.rst_sent, "RST_SENT"},
        {qso.rst_rcvd, "RST_RCVD"}};
    for (const auto& [value, name] : kNeeded) {
      if (value.empty())
        missing += std::string(missing.empty() ? "" : ", ") + name;
    }
    qso.complete = missing.empty();
    if (!missing.empty()) {
      log->form_findings.push_back(Finding{FindingKind::kIncompleteQso, number,
                                           "missing " + missing, index});
    }
    if (qso.band.empty()) {
      log->form_findings.push_back(Finding{
          FindingKind::kBadFrequency, number,
          "no band: neither BAND nor FREQ names an amateur band", index});
    }
    if (qso.hour < 0) {
      log->form_findings.push_back(
          Finding{FindingKind::kBadDateTime, number,
                  "QSO_DATE and TIME_ON " + ShownText(qso.date) + " " +
                      ShownText(qso.time) +
                      " are not a valid UTC date (yyyymmdd) and time",
                  index});
    }
    // The QSO is pushed after its findings, and index was taken before the push, so it equals the
    // QSO's position.
    log->qsos.push_back(qso);
  }
  return true;
}

// Every '<' is checked for "<EOR>" or "<EOH>" without regard to case, so "<eoh>" matches.
bool LooksLikeAdif(std::string_view text) {
  for (size_t at = text.find('<'); at != std::string_view::npos;
       at = text.find('<', at + 1)) {
    if (StartsWithIgnoringCase(text.substr(at), "<EOR>") ||
        StartsWithIgnoringCase(text.substr(at), "<EOH>")) {
      return true;
    }
  }
  return false;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

// Values outside the listed kinds give "unknown".
std::string_view FindingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::kNoStartOfLog:
      return "no-start-of-log";
    case FindingKind::kNoEndOfLog:
      return "no-end-of-log";
    case FindingKind::kNoCallsign:
      return "no-callsign";
    case FindingKind::kBadCategory:
      return "bad-category";
    case FindingKind::kBadLine:
      return "bad-line";
    case FindingKind::kIncompleteQso:
      return "incomplete-qso";
    case FindingKind::kBadDateTime:
      return "bad-date-time";
    case FindingKind::kBadFrequency:
      return "bad-frequency";
    case FindingKind::kBadMode:
      return "bad-mode";
    case FindingKind::kBadExchange:
      return "bad-exchange";
    case FindingKind::kExactRepeat:
      return "exact-repeat";
    case FindingKind::kTourRepeat:
      return "tour-repeat";
    case FindingKind::kClaimedScore:
      return "claimed-score";
  }
  return "unknown";
}

// At most limit bytes are kept. Bytes below 0x20 and 0x7f become '?', and "..." marks a cut. With
// limit 5, "ABCDEFG" becomes "ABCDE...".
std::string ShownText(std::string_view text, size_t limit) {
  std::string shown(text.substr(0, limit));
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (text.size() > limit) shown += "...";
  return shown;
}

std::string_view HostModeOfCabrilloCode(std::string_view code) {
  // The first contest mode the plug-in writes with this code: "PM" is
  // written for BPSK63 and BPSK62 alike and reads back as BPSK63.
  for (std::string_view name : kContestModeNames) {
    ContestMode mode;
    ParseContestMode(name, &mode);
    if (CabrilloModeCode(mode) == code) return name;
  }
  // "DG" is read as BPSK63 when no contest mode's code matched it.
  if (code == "DG") return "BPSK63";
  return {};
}

// is_number is cleared first, and khz is written only for digit fields. An empty field is not all
// digits, so it returns an empty band with is_number false.
std::string BandOfCabrilloFrequency(std::string_view field, int32_t* khz,
                                    bool* is_number) {
  *is_number = false;
  for (const BandName& name : kCabrilloBandNames) {
    if (EqualsIgnoringCase(field, name.cabrillo)) {
      return std::string(name.band);
    }
  }
  if (!AllDigits(field) || field.size() > 7) return std::string();
  int32_t value = 0;
  for (char c : field) value = value * 10 + (c - '0');
  *khz = value;
  *is_number = true;
  // 4294967 × 1000 = 4294967000 still fits in uint32_t. Any larger value is rejected before the
  // multiply.
  if (value > 4294967) return std::string();  // beyond any band, in Hz too
  return std::string(BandOfHz(static_cast<uint32_t>(value) * 1000u));
}

// The text is moved into the log, so every view that QSOs and bands hold stays valid as long as
// the log does.
bool ReadLog(std::string text, std::string_view file_name, LoadedLog* log,
             ReadError* error) {
  log->text = std::move(text);
  std::string_view body = log->text;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  // Only the first 64 bytes are examined, after leading blanks are trimmed. A leading START-OF-LOG
  // wins over the file name, and the file name wins over scanning the content for ADIF markers.
  std::string_view start = Trim(body.substr(0, 64));
  bool adif;
  if (StartsWithIgnoringCase(start, "START-OF-LOG")) {
    adif = false;
  } else if (EndsWithIgnoringCase(file_name, ".adi") ||
             EndsWithIgnoringCase(file_name, ".adif")) {
    adif = true;
  } else {
    adif = LooksLikeAdif(body);
  }
  if (adif) {
    log->format = LogFormat::kAdif;
    return ReadAdifLog(log, error);
  }
  log->format = LogFormat::kCabrillo;
  CabrilloReader reader(log);
  reader.Run();
  // A Cabrillo read with no START-OF-LOG: and no QSO lines is not a log, so its findings are
  // dropped. The text, format and callsign stay in the log.
  if (!reader.saw_start() && log->qsos.empty()) {
    error->message =
        "not a log: no Cabrillo START-OF-LOG: or QSO: line and "
        "no ADIF record";
    log->qsos.clear();
    log->form_findings.clear();
    return false;
  }
  return true;
}

}  // namespace stats::logcheck
