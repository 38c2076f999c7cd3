// Reads a Cabrillo 3.0 log: its tags, its QSO lines by column and the form
// faults of the file, line by line, into a sink the caller provides.
#ifndef STATS_CABRILLO_CABRILLO_READER_H_
#define STATS_CABRILLO_CABRILLO_READER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cabrillo/cabrillo_format.h"
#include "contest/contest_rules.h"
#include "contest/date_time.h"

namespace stats {

// What is wrong with the file's form.
enum class CabrilloFault {
  kNoStartOfLog,   // START-OF-LOG: is not the first line
  kNoEndOfLog,     // END-OF-LOG: is missing or not the last line
  kNoCallsign,     // no CALLSIGN: line, or an empty one
  kBadCategory,    // a CATEGORY-... tag or value Cabrillo 3.0 does not list
  kBadLine,        // a line that is neither a tag, the title nor a QSO
  kIncompleteQso,  // a QSO line without all its fields
  kBadDateTime,    // date or time impossible or not in their form
  kBadFrequency,   // not a frequency, or outside the amateur bands
};

// One QSO line. Texts are views of the bytes handed to ReadCabrillo.
struct CabrilloQso {
  size_t line = 0;  // 1-based line number
  // The fields as written, by CabrilloColumn; empty when missing.
  std::array<std::string_view, kCabrilloColumnCount> fields;
  // Every field is known to stand in its column: the line has the 10
  // fields (or 11, with a transmitter number), or it has the plug-in's
  // layout, where a field may be empty.
  bool columns_known = false;
  bool complete = false;  // `columns_known` and no field empty
  int32_t freq_khz = 0;   // the frequency field as kHz, 0 when it is none
  std::string_view band;  // the band plan's text; empty when none
  bool has_contest_mode = false;
  ContestMode mode = ContestMode::kCw;  // when `has_contest_mode`
  DateTime when;  // status invalid when the date and time are no moment
  int64_t utc_minute = 0;  // minutes since 1970 UTC, when `when` is valid

  std::string_view field(CabrilloColumn column) const {
    return fields[static_cast<size_t>(column)];
  }
};

// Receives what the reader finds, in the order of the file; header faults
// found only at the end (no START-OF-LOG:, no CALLSIGN:) come last and name
// their line.
class CabrilloSink {
 public:
  virtual ~CabrilloSink() = default;
  // Every tag line other than QSO:, with its trimmed value, e.g.
  // ("CATEGORY-POWER", "LOW"). The tag is trimmed, in the file's case.
  virtual void OnTag(size_t line, std::string_view tag,
                     std::string_view value) = 0;
  virtual void OnQso(const CabrilloQso& qso) = 0;
  // `qso_line` is set when the fault is one of the QSO line's (given before
  // the QSO itself); `text` says what is wrong, without the place.
  virtual void OnFault(CabrilloFault fault, size_t line, bool qso_line,
                       std::string text) = 0;
};

struct CabrilloReadSummary {
  bool has_start_of_log = false;  // a START-OF-LOG: line anywhere
  size_t qso_lines = 0;
};

// Reads `text` (a UTF-8 byte-order mark at the start is skipped; lines end
// in LF or CR LF). The plug-in's own conventions pass: the bare title line
// kContestTitle, category tags with an empty value.
CabrilloReadSummary ReadCabrillo(std::string_view text, CabrilloSink* sink);

// A Cabrillo date "yyyy-mm-dd" and time "hhmm", UTC, read into the host's
// date-time. Returns false, leaving the outputs alone, when they are not in
// that form or not a real moment (DateTimeOfCalendar).
bool ReadCabrilloDateTime(std::string_view date, std::string_view time,
                          DateTime* when, int64_t* utc_minute);

// True iff the text after "QSO:" has the plug-in's layout (kPluginQsoLayout),
// and then sets `fields`: reports are digits or empty, the codes and calls
// fill their columns, the frequency is right-aligned. On false `fields` may
// hold some of the fields read before the layout failed.
bool ReadPluginQsoLayout(
    std::string_view after_tag,
    std::array<std::string_view, kCabrilloColumnCount>* fields);

}  // namespace stats

#endif  // STATS_CABRILLO_CABRILLO_READER_H_
