// Reads a finished contest log, Cabrillo or ADIF, into QSOs that logcheck
// can check, with the form faults the reading itself finds.
#ifndef STATS_LOGCHECK_LOG_READER_H_
#define STATS_LOGCHECK_LOG_READER_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "contest/contest_rules.h"
#include "contest/date_time.h"

namespace stats::logcheck {

enum class LogFormat { kCabrillo, kAdif };

// What is wrong, as a short stable name (used by --json and the tests).
enum class FindingKind {
  kNoStartOfLog,   // START-OF-LOG: is not the first line
  kNoEndOfLog,     // END-OF-LOG: is not the last line
  kNoCallsign,     // no CALLSIGN: line, or an empty one
  kBadCategory,    // a CATEGORY-... value Cabrillo 3.0 does not list
  kBadLine,        // a line that is neither a tag, the title nor a QSO
  kIncompleteQso,  // a QSO without all its fields
  kBadDateTime,    // date or time missing or impossible
  kBadFrequency,   // not a frequency, or outside the amateur bands
  kBadMode,        // a mode outside the contest
  kBadExchange,    // an exchange outside the 35 district codes
  kExactRepeat,    // the same QSO logged twice
  kTourRepeat,     // same call, band and mode again within one tour
  kClaimedScore,   // CLAIMED-SCORE differs from the score of the log
};

// "no-start-of-log", "tour-repeat", ...
std::string_view FindingKindName(FindingKind kind);

// One QSO of the log. Texts are views of the log's own bytes (Cabrillo) or
// of the mapped record (ADIF), owned by the LoadedLog.
struct LogQso {
  size_t place = 0;  // 1-based line (Cabrillo) or record (ADIF) number
  // The QSO's fields as the log writes them, in the order of a Cabrillo QSO
  // line; an ADIF record shows them as the plug-in would write them.
  std::string_view freq;
  std::string_view mode;  // Cabrillo mode code, or the host's mode name
  std::string_view date;  // yyyy-mm-dd
  std::string_view time;  // hhmm
  std::string_view my_call;
  std::string_view rst_sent;
  std::string_view exch_sent;
  std::string_view call;
  std::string_view rst_rcvd;
  std::string_view exch_rcvd;

  bool complete = false;  // every field present and readable
  std::string_view band;  // the host's band text; empty when unknown
  uint32_t band_id = 0;   // index of `band` in LoadedLog::bands
  int32_t freq_khz = 0;
  // The host's mode name the plug-in would be handed, empty when the mode
  // maps to none; `contest_mode` is set when it is one of the contest's.
  std::string_view host_mode;
  bool is_contest_mode = false;
  ContestMode contest_mode = ContestMode::kCw;
  DateTime when;            // status not valid when there is no date-time
  int64_t hour = -1;        // hours since 1970-01-01 00:00 UTC, or -1
  std::string_view prefix;  // ADIF only: the plug-in's duplicate test reads it
};

// A fault tied to a place in the file; `qso` is the QSO's index, or -1.
struct Finding {
  FindingKind kind;
  size_t place = 0;
  std::string text;  // what is wrong, without the place
  int64_t qso = -1;
  size_t repeats = 0;  // for repeats: the place of the QSO repeated
};

struct LoadedLog {
  LogFormat format = LogFormat::kCabrillo;
  std::vector<LogQso> qsos;
  // The distinct band texts of the QSOs (the empty one too), in order of
  // first appearance: LogQso::band_id indexes this.
  std::vector<std::string_view> bands;
  std::vector<Finding> form_findings;  // in the order of the file
  std::string callsign;                // CALLSIGN:, or the ADIF own call
  bool has_claimed_score = false;
  size_t claimed_line = 0;
  std::string claimed_text;  // the value as written

  // The bytes the views point into; a deque never moves its elements.
  std::string text;
  std::deque<std::string> owned;  // ADIF: the mapped texts; band texts
};

// Where and why a file is not a log at all.
struct ReadError {
  std::string message;  // one line naming the place, no line end
};

// Reads `text`. The format is told by the content where it is plain (a
// START-OF-LOG: line, ADIF tags with <EOR>), else by the extension of
// `file_name` (.adi/.adif ADIF, anything else Cabrillo). Returns false with
// `error` when the bytes are not a log in either form. `log` must be fresh.
bool ReadLog(std::string text, std::string_view file_name, LoadedLog* log,
             ReadError* error);

// A text of the log as a report shows it: control bytes as "?", cut after
// `limit` bytes with "..." behind.
std::string ShownText(std::string_view text, size_t limit = 60);

// The contest mode a Cabrillo mode code stands for: the codes the plug-in
// writes ("CW", "PM", "PH") and "DG", Cabrillo's code for a digital mode,
// which other loggers write for PSK63. Returns the host's mode name, or an
// empty view.
std::string_view HostModeOfCabrilloCode(std::string_view code);

// The band of a Cabrillo frequency field: kHz, or the VHF band names that
// Cabrillo allows instead ("50", "144", "432", "1.2G", ...). Sets `khz` when
// the field is a number of kHz. Returns the host's band text, or empty.
std::string BandOfCabrilloFrequency(std::string_view field, int32_t* khz,
                                    bool* is_number);

}  // namespace stats::logcheck

#endif  // STATS_LOGCHECK_LOG_READER_H_
