// Reading a Cabrillo 3.0 log line by line.
#include "cabrillo/cabrillo_reader.h"

#include <vector>

#include "base/ascii.h"
#include "contest/band_plan.h"

namespace stats {
namespace {

// No digit check here: callers pass only text that AllDigits or the date shape check has already
// vetted.
int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// A tag is one or more letters of either case, digits, '-' or '_'; "QSO" and "CATEGORY-BAND" pass,
// while "QSO X" fails on the blank and its line is reported as not Cabrillo.
bool IsTag(std::string_view tag) {
  if (tag.empty()) return false;
  for (char c : tag) {
    const char u = AsciiUpper(c);
    if (!((u >= 'A' && u <= 'Z') || IsAsciiDigit(u) || u == '-' || u == '_')) {
      return false;
    }
  }
  return true;
}

// "dddd-dd-dd dddd": the plug-in's time stamp.
bool IsTimeStamp(std::string_view text) {
  static constexpr char kShape[] = "dddd-dd-dd dddd";
  // sizeof counts the terminating NUL, so the shape is 15 characters.
  if (text.size() != sizeof kShape - 1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (kShape[i] == 'd' ? !IsAsciiDigit(text[i]) : text[i] != kShape[i]) {
      return false;
    }
  }
  return true;
}

// A report is written as digits; an empty one is allowed.
bool ReportShape(std::string_view field) {
  return field.empty() || AllDigits(field);
}

// Only the space character counts here, not every blank IsAsciiBlank accepts.
bool NoBlank(std::string_view field) {
  return field.find(' ') == std::string_view::npos;
}

// One Reader serves one text: summary_ and the caches below carry over from line to line, and the
// string_views they keep point into that text, so they hold only while it lives.
class Reader {
 public:
  explicit Reader(CabrilloSink* sink) : sink_(sink) {}

  CabrilloReadSummary Run(std::string_view text) {
    // Three leading bytes, when present, are dropped so the first line's tag is read as written.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Line numbers start at 1, so 0 in the counters below means no such line yet.
    size_t line_number = 0;
    size_t first_line = 0;  // first line that is not blank
    size_t start_line = 0;  // the first START-OF-LOG: line
    size_t end_line = 0;    // the first END-OF-LOG: line
    size_t last_line = 0;   // last line that is not blank
    bool has_callsign = false;
    size_t pos = 0;
    // Lines end at '\n'; a final line without one is still read, and a text ending in '\n' yields
    // no extra empty line.
    while (pos < text.size()) {
      size_t eol = text.find('\n', pos);
      if (eol == std::string_view::npos) eol = text.size();
      std::string_view line = text.substr(pos, eol - pos);
      pos = eol + 1;
      ++line_number;
      // One '\r' is removed so CRLF and LF files read alike.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      const std::string_view trimmed = TrimAscii(line);
      // Blank lines are counted in line_number but skipped, and move neither first_line nor
      // last_line.
      if (trimmed.empty()) continue;
      if (first_line == 0) first_line = line_number;
      last_line = line_number;

      // The tag is the text before the first colon, so a colon inside a value does not split the
      // line again.
      const size_t colon = line.find(':');
      const std::string_view tag = colon == std::string_view::npos
                                       ? std::string_view()
                                       : TrimAscii(line.substr(0, colon));
      // A line without a colon, or whose text before the colon is no tag, is a bad line unless it
      // is the contest title.
      if (colon == std::string_view::npos || !IsTag(tag)) {
        // The plug-in names the contest by its title alone on a line.
        if (trimmed != kContestTitle) {
          sink_->OnFault(CabrilloFault::kBadLine, line_number, false,
                         "not a Cabrillo line: " + ShownText(trimmed));
        }
        continue;
      }
      const std::string_view after_tag = line.substr(colon + 1);
      // QSO lines are counted and read here and never reach OnTag.
      if (EqualsIgnoringAsciiCase(tag, kQsoTag)) {
        ++summary_.qso_lines;
        ReadQso(line_number, after_tag);
        continue;
      }
      const std::string_view value = TrimAscii(after_tag);
      // Only the first START-OF-LOG: and END-OF-LOG: are kept; repeats still go to OnTag.
      if (EqualsIgnoringAsciiCase(tag, kStartOfLogTag)) {
        if (start_line == 0) start_line = line_number;
      } else if (EqualsIgnoringAsciiCase(tag, kEndOfLogTag)) {
        if (end_line == 0) end_line = line_number;
      } else if (EqualsIgnoringAsciiCase(tag, kCallsignTag)) {
        // One CALLSIGN: with a value is enough; a later empty one does not undo it.
        has_callsign = has_callsign || !value.empty();
      } else if (StartsWithIgnoringAsciiCase(tag, kCategoryTagPrefix)) {
        CheckCategory(line_number, tag, value);
      }
      // Every other tag reaches the sink, known or not, after any category check.
      sink_->OnTag(line_number, tag, value);
    }
    summary_.has_start_of_log = start_line != 0;
    const std::string start_tag = std::string(kStartOfLogTag) + ":";
    const std::string end_tag = std::string(kEndOfLogTag) + ":";
    if (start_line == 0 || start_line != first_line) {
      sink_->OnFault(CabrilloFault::kNoStartOfLog,
                     first_line ? first_line : 1, false,
                     "the log does not begin with " + start_tag);
    }
    if (!has_callsign) {
      // Reported at the start line when there is one, else at the first non-blank line.
      sink_->OnFault(CabrilloFault::kNoCallsign,
                     start_line ? start_line : (first_line ? first_line : 1),
                     false,
                     "no " + std::string(kCallsignTag) +
                         ": with the station's call");
    }
    // With two END-OF-LOG: lines, the first is compared with last_line, so the fault names the
    // first.
    if (end_line == 0) {
      sink_->OnFault(CabrilloFault::kNoEndOfLog, last_line ? last_line : 1,
                     false, "the log does not end with " + end_tag);
    } else if (end_line != last_line) {
      sink_->OnFault(CabrilloFault::kNoEndOfLog, end_line, false,
                     end_tag + " is not the last line");
    }
    return summary_;
  }

 private:
  // Called for any tag beginning with kCategoryTagPrefix; an empty value passes because the
  // plug-in writes empty category tags.
  void CheckCategory(size_t line, std::string_view tag,
                     std::string_view value) {
    const CabrilloCategory* category = FindCabrilloCategory(tag);
    if (category == nullptr) {
      sink_->OnFault(CabrilloFault::kBadCategory, line, false,
                     ShownText(tag) + " is not a Cabrillo 3.0 category");
      return;
    }
    // The plug-in writes every category tag, an empty one too.
    if (value.empty() || IsCabrilloCategoryValue(*category, value)) return;
    sink_->OnFault(CabrilloFault::kBadCategory, line, false,
                   std::string(category->tag) + ": " + ShownText(value) +
                       " is not a Cabrillo 3.0 value");
  }

  // The plug-in's fixed layout is tried first, the blank-separated reading only when it fails.
  void ReadQso(size_t line, std::string_view after_tag) {
    CabrilloQso qso;
    qso.line = line;
    // A line the plug-in wrote is read by its layout, so that an empty
    // field or a call with a blank in it keeps every other field in its
    // column; any other line by its blank-separated fields.
    if (ReadPluginQsoLayout(after_tag, &qso.fields)) {
      qso.columns_known = true;
      std::string missing;
      // Names the empty columns; with empty own call and call the fault reads "QSO line has no own
      // call, call". Time is skipped because an empty date is named as "date and time".
      for (size_t i = 0; i < kCabrilloColumnCount; ++i) {
        // The date and time are one text to the plug-in: named once.
        if (!qso.fields[i].empty() ||
            i == static_cast<size_t>(CabrilloColumn::kTime)) {
          continue;
        }
        missing += (missing.empty() ? "" : ", ") +
                   std::string(i == static_cast<size_t>(CabrilloColumn::kDate)
                                   ? "date and time"
                                   : kCabrilloColumnNames[i]);
      }
      // An incomplete layout line still goes through ReadFields and to the sink.
      qso.complete = missing.empty();
      if (!qso.complete) {
        sink_->OnFault(CabrilloFault::kIncompleteQso, line, true,
                       "QSO line has no " + missing);
      }
    } else {
      // Cleared because ReadPluginQsoLayout may have filled its first columns before rejecting the
      // line.
      qso.fields = {};  // what the layout read before it failed
      const std::string_view value = TrimAscii(after_tag);
      // Up to 12 tokens are kept but count counts them all, so a line of 15 fields reports 15.
      std::array<std::string_view, 12> token;
      size_t count = 0;
      size_t pos = 0;
      while (pos < value.size()) {
        while (pos < value.size() && IsAsciiBlank(value[pos])) ++pos;
        if (pos == value.size()) break;
        size_t end = pos;
        while (end < value.size() && !IsAsciiBlank(value[end])) ++end;
        if (count < token.size()) token[count] = value.substr(pos, end - pos);
        ++count;
        pos = end;
      }
      for (size_t i = 0; i < kCabrilloColumnCount && i < count; ++i) {
        qso.fields[i] = token[i];
      }
      // An eleventh field is the transmitter of a multi-two station.
      const bool transmitter =
          count == 11 && (token[10] == "0" || token[10] == "1");
      // Ten fields, or eleven ending in "0" or "1", are taken as the columns in order; the
      // transmitter token is not stored in fields.
      qso.columns_known = count == kCabrilloColumnCount || transmitter;
      qso.complete = qso.columns_known;
      // A line of any other shape reaches the sink without ReadFields, so its band, mode and time
      // stay at their defaults.
      if (!qso.columns_known) {
        sink_->OnFault(CabrilloFault::kIncompleteQso, line, true,
                       "QSO line has " + std::to_string(count) +
                           " fields, not the 10 of this contest");
        sink_->OnQso(qso);
        return;
      }
    }
    ReadFields(&qso);
    sink_->OnQso(qso);
  }

  // Turns the frequency, mode and date/time texts into band, contest mode and moment, reusing the
  // previous QSO's result when a text repeats.
  void ReadFields(CabrilloQso* qso) {
    const std::string_view freq = qso->field(CabrilloColumn::kFreq);
    // An empty frequency gets no band and no fault here; the layout path names it as missing.
    if (!freq.empty()) {
      bool is_number = false;
      // Four to seven digits take the cached path; shorter digit strings and names such as "1.2G"
      // go to BandOfCabrilloFrequency, which tries VHF band names first.
      if (freq.size() >= 4 && freq.size() <= 7 && AllDigits(freq)) {
        // Too long for a VHF band name in digits: a plain number of kHz.
        // Its band is looked up once; later QSOs on the same kHz find it
        // in a small cache.
        uint32_t khz = 0;
        for (char c : freq) khz = khz * 10 + static_cast<uint32_t>(c - '0');
        qso->freq_khz = static_cast<int32_t>(khz);
        is_number = true;
        // A direct-mapped cache of 4096 slots keyed by kHz: 7025 sits in slot 7025 % 4096 = 2929,
        // and 11121 (7025 + 4096) would replace it. Storing khz + 1 keeps 0 as the empty mark,
        // since "0000" is a valid key of 0 kHz.
        KhzBand& entry = khz_bands_[khz % khz_bands_.size()];
        if (entry.khz_plus_one != khz + 1) {
          entry = KhzBand{khz + 1, BandOfKhz(khz)};
        }
        qso->band = entry.band;
      } else {
        qso->band = BandOfCabrilloFrequency(freq, &qso->freq_khz, &is_number);
      }
      // The wording follows is_number: a number outside the plan, or a text that is neither number
      // nor band name.
      if (qso->band.empty()) {
        sink_->OnFault(CabrilloFault::kBadFrequency, qso->line, true,
                       "frequency " + ShownText(freq) +
                           (is_number ? " kHz is outside the amateur bands"
                                      : " is not a number of kHz"));
      }
    }
    // Most QSOs share the mode, the date and often the minute with the one
    // before: what was made of those texts then holds again.
    const std::string_view mode = qso->field(CabrilloColumn::kMode);
    // Compared as text against the last mode; an unknown code leaves last_contest_mode_ as it was,
    // so qso->mode means something only where has_contest_mode is true.
    if (!has_last_mode_ || mode != last_mode_) {
      has_last_mode_ = true;
      last_mode_ = mode;
      last_has_contest_mode_ = ContestModeOfCabrilloCode(mode, &last_contest_mode_);
    }
    qso->has_contest_mode = last_has_contest_mode_;
    qso->mode = last_contest_mode_;

    const std::string_view date = qso->field(CabrilloColumn::kDate);
    const std::string_view time = qso->field(CabrilloColumn::kTime);
    // Both are empty only on the layout path, where the missing field has already been reported.
    if (date.empty() && time.empty()) return;  // told as a missing field
    if (!has_last_moment_ || date != last_date_ || time != last_time_) {
      has_last_moment_ = true;
      last_date_ = date;
      last_time_ = time;
      // Reset first because ReadCabrilloDateTime leaves its outputs untouched on failure; without
      // this a bad stamp would take the previous good moment.
      last_when_ = DateTime{0.0, kDateTimeInvalid};
      last_minute_ = 0;
      ReadCabrilloDateTime(date, time, &last_when_, &last_minute_);
    }
    qso->when = last_when_;
    qso->utc_minute = last_minute_;
    // A cached invalid result is reported again on every line that repeats the same texts.
    if (qso->when.status != kDateTimeValid) {
      sink_->OnFault(CabrilloFault::kBadDateTime, qso->line, true,
                     "date and time " + ShownText(date) + " " +
                         ShownText(time) +
                         " are not a valid UTC date (yyyy-mm-dd) and time "
                         "(hhmm)");
    }
  }

  CabrilloSink* sink_;
  CabrilloReadSummary summary_;
  struct KhzBand {
    uint32_t khz_plus_one = 0;  // 0: empty
    std::string_view band;
  };
  // Allocated once per Reader, so once per text read.
  std::vector<KhzBand> khz_bands_ = std::vector<KhzBand>(4096);
  bool has_last_mode_ = false;
  std::string_view last_mode_;
  bool last_has_contest_mode_ = false;
  ContestMode last_contest_mode_ = ContestMode::kCw;
  bool has_last_moment_ = false;
  std::string_view last_date_;
  std::string_view last_time_;
  DateTime last_when_{0.0, kDateTimeInvalid};
  int64_t last_minute_ = 0;
};

}  // namespace

// Checks the shape first: ten characters with '-' at 4 and 7 and digits between, and a four-digit
// time; IsCalendarTime then judges the ranges. "1307" reads as hour 13, minute 7. On false neither
// output is written.
bool ReadCabrilloDateTime(std::string_view date, std::string_view time,
                          DateTime* when, int64_t* utc_minute) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-' ||
      time.size() != 4 || !AllDigits(time) || !AllDigits(date.substr(0, 4)) ||
      !AllDigits(date.substr(5, 2)) || !AllDigits(date.substr(8, 2))) {
    return false;
  }
  CalendarTime moment;
  moment.year = Number(date.substr(0, 4));
  moment.month = Number(date.substr(5, 2));
  moment.day = Number(date.substr(8, 2));
  moment.hour = Number(time.substr(0, 2));
  moment.minute = Number(time.substr(2, 2));
  if (!IsCalendarTime(moment)) return false;
  *when = DateTimeOfCalendar(moment);
  *utc_minute = UtcMinuteOf(moment);
  return true;
}

// Accepts only lines in kPluginQsoLayout's exact widths; a text wider than its column makes it
// return false, and the caller then splits the line by blanks. Every field is a view into
// after_tag.
bool ReadPluginQsoLayout(
    std::string_view after_tag,
    std::array<std::string_view, kCabrilloColumnCount>* fields) {
  // Walked by pointer: every QSO line of a big log comes through here.
  const char* at = after_tag.data();
  const char* const end = at + after_tag.size();
  auto field = [fields](CabrilloColumn column) -> std::string_view& {
    return (*fields)[static_cast<size_t>(column)];
  };
  // "QSO: " and the frequency right-aligned in its width.
  if (at == end || *at != ' ') return false;
  ++at;
  const char* const freq_column = at;
  while (at < end && *at == ' ') ++at;
  const char* const freq_begin = at;
  while (at < end && *at != ' ') ++at;
  const size_t freq_size = static_cast<size_t>(at - freq_begin);
  // freq_span covers padding and digits. With width 5, " 7025" gives span 5 and passes, and
  // "1240000" gives span 7 with no padding and passes; padding before more than five digits is
  // rejected, as %5i never writes it.
  const size_t freq_span = static_cast<size_t>(at - freq_column);
  const size_t freq_width = kPluginQsoLayout[0].width;
  if (freq_size == 0 || freq_span < freq_width ||
      (freq_span > freq_width && freq_begin != freq_column)) {
    return false;
  }
  const std::string_view freq(freq_begin, freq_size);
  // The host's frequency is a signed number.
  if (!AllDigits(freq[0] == '-' ? freq.substr(1) : freq)) return false;
  // " %2s ": the mode code.
  if (end - at < 4 || at[0] != ' ' || at[1] == ' ' || at[2] == ' ' ||
      at[3] != ' ') {
    return false;
  }
  // Exactly two non-blank characters between single blanks.
  const std::string_view mode(at + 1, 2);
  at += 4;
  // The time stamp, or nothing, then a blank.
  std::string_view date, time;
  // An empty time stamp leaves only its following blank; otherwise 15 characters of "dddd-dd-dd
  // dddd" and a blank, split into a 10-character date and a 4-character time.
  if (at < end && *at == ' ') {
    ++at;
  } else {
    if (end - at < 16 || !IsTimeStamp(std::string_view(at, 15)) ||
        at[15] != ' ') {
      return false;
    }
    date = std::string_view(at, 10);
    time = std::string_view(at + 11, 4);
    at += 16;
  }
  // Written before the loop can still fail, which is why ReadQso clears fields on false.
  field(CabrilloColumn::kFreq) = freq;
  field(CabrilloColumn::kMode) = mode;
  field(CabrilloColumn::kDate) = date;
  field(CabrilloColumn::kTime) = time;
  // The left-aligned columns up to the received report, each padded to its
  // width and followed by a blank.
  for (size_t i = static_cast<size_t>(CabrilloColumn::kOwnCall);
       i <= static_cast<size_t>(CabrilloColumn::kRstRcvd); ++i) {
    // Each column is exactly width characters plus a separating blank; trailing padding is
    // trimmed, and a leading blank is rejected unless the whole column is blank. Own call and call
    // may hold an inner blank; the sent exchange may not, and reports must be digits or empty.
    const size_t width = kPluginQsoLayout[i].width;
    if (static_cast<size_t>(end - at) < width + 1 || at[width] != ' ') {
      return false;
    }
    size_t size = width;
    while (size > 0 && at[size - 1] == ' ') --size;
    if (size > 0 && at[0] == ' ') return false;  // left-aligned
    const std::string_view text(at, size);
    const auto column = static_cast<CabrilloColumn>(i);
    if (column == CabrilloColumn::kRstSent ||
        column == CabrilloColumn::kRstRcvd) {
      if (!ReportShape(text)) return false;
    } else if (column == CabrilloColumn::kExchSent && !NoBlank(text)) {
      return false;
    }
    (*fields)[i] = text;
    at += width + 1;
  }
  // The received exchange has no padding: it must start right after the report's blank, hold no
  // inner blank, and may be empty or followed by blanks.
  const std::string_view rest(at, static_cast<size_t>(end - at));
  const std::string_view received = TrimAscii(rest);
  if ((!rest.empty() && rest[0] == ' ' && !received.empty()) ||
      !NoBlank(received)) {
    return false;
  }
  field(CabrilloColumn::kExchRcvd) = received;
  return true;
}

// A fresh Reader per call, so caches and counts never carry between texts.
CabrilloReadSummary ReadCabrillo(std::string_view text, CabrilloSink* sink) {
  Reader reader(sink);
  return reader.Run(text);
}

}  // namespace stats
