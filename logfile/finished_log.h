// Reads a finished contest log, Cabrillo or ADIF, into one kind of QSO with
// the form faults found while reading. logcheck and the organizer's
// cross-check read every log through here.
#ifndef STATS_LOGFILE_FINISHED_LOG_H_
#define STATS_LOGFILE_FINISHED_LOG_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "contest/contest_rules.h"
#include "contest/date_time.h"

namespace stats::logfile {

enum class LogFormat { kCabrillo, kAdif };

// What is wrong, as a short stable name (FindingKindName; used by --json
// and the tests). The reader finds the form faults; the rules over a whole
// log (logcheck) add the others.
enum class FindingKind {
  kNoStartOfLog,   // the Cabrillo start tag is not the first line
  kNoEndOfLog,     // the Cabrillo end tag is not the last line
  kNoCallsign,     // no CALLSIGN: line, or an empty one
  kBadCategory,    // a CATEGORY-... value Cabrillo 3.0 does not list
  kBadLine,        // a line that is neither a tag, the title nor a QSO
  kIncompleteQso,  // a QSO without all its fields
  kBadDateTime,    // date or time missing or impossible
  kBadFrequency,   // not a frequency, or outside the amateur bands
  kBadBand,        // ADIF: a BAND that names no band or not FREQ's band
  kBadMode,        // a mode outside the contest
  kBadExchange,    // an exchange outside the 35 district codes
  kExactRepeat,    // the same QSO logged twice
  kTourRepeat,     // same call, band and mode again within one tour
  kClaimedScore,   // CLAIMED-SCORE differs from the score of the log
};

// "no-start-of-log", "tour-repeat", ...
std::string_view FindingKindName(FindingKind kind);

// A fault tied to a place in the file.
struct Finding {
  FindingKind kind;
  size_t place = 0;  // 1-based line (Cabrillo) or record (ADIF)
  std::string text;  // what is wrong, without the place
  int64_t qso = -1;  // index of the QSO it is about, or -1
  // The QSO is listed: the contest's robot would strike it, so the checked
  // score leaves it out. A note about a QSO that still counts (a BAND that
  // disagrees with FREQ) does not list it.
  bool lists_qso = true;
  size_t repeated_place = 0;  // a repeat: the place of the QSO it repeats
};

// One QSO of a finished log. Texts are views of the log's own bytes
// (Cabrillo) or of texts the FinishedLog keeps (ADIF).
struct LogQso {
  size_t place = 0;  // 1-based line (Cabrillo) or record (ADIF) number
  // The fields as the log writes them, in the order of a Cabrillo QSO line;
  // an ADIF record shows them as the plug-in would write them.
  std::string_view freq_text;  // kHz
  std::string_view mode_text;  // Cabrillo mode code, or the ADIF mode name
  std::string_view date_text;  // yyyy-mm-dd (ADIF: as written when invalid)
  std::string_view time_text;  // hhmm
  std::string_view my_call;
  std::string_view rst_sent;
  std::string_view exch_sent;
  std::string_view call;
  std::string_view rst_rcvd;
  std::string_view exch_rcvd;
  std::string_view prefix;  // ADIF PFX: the plug-in's duplicate test reads it

  // Every field stands in its column (a Cabrillo line of 10 fields, or in
  // the plug-in's layout; every ADIF record): the plug-in was handed these.
  bool columns_known = false;
  bool complete = false;  // `columns_known` and every field there
  int32_t freq_khz = 0;   // 0 when the log gives no frequency
  std::string_view band;  // the host's band text; empty when unknown
  uint32_t band_id = 0;   // index of `band` in FinishedLog::bands
  // The contest mode, when the mode is one; `host_mode` is the mode name
  // the host would hand the plug-in ("BPSK63" for Cabrillo's PM and DG).
  bool has_contest_mode = false;
  ContestMode contest_mode = ContestMode::kCw;
  std::string_view host_mode;
  DateTime when;  // the host's value; status invalid when there is none
  int64_t utc_minute = 0;  // minutes since 1970-01-01 00:00 UTC, if dated()

  bool dated() const { return when.status == kDateTimeValid; }
};

// A header line of a Cabrillo log (CATEGORY-POWER: LOW), or a header
// field of an ADIF log. Texts as written, trimmed.
struct HeaderTag {
  size_t place = 0;
  std::string tag;
  std::string value;
};

struct FinishedLog {
  LogFormat format = LogFormat::kCabrillo;
  std::vector<LogQso> qsos;
  // The distinct band texts of the QSOs (the empty one too), in order of
  // first appearance: LogQso::band_id indexes this.
  std::vector<std::string_view> bands;
  std::vector<Finding> form_findings;  // in the order of the file
  std::string callsign;                // CALLSIGN:, or the ADIF own call
  std::vector<HeaderTag> tags;         // in the order of the file
  bool has_claimed_score = false;
  size_t claimed_line = 0;
  std::string claimed_text;  // the value as written

  // The first tag of that name (any case), or null.
  const HeaderTag* FindTag(std::string_view tag) const;

  // The bytes the views point into; a deque never moves its elements.
  std::string text;
  std::deque<std::string> owned;  // ADIF: the mapped texts
};

// Where and why a file is not a log at all.
struct ReadError {
  std::string message;  // one line naming the place, no line end
};

// Bytes a program reads before it reads a whole file: enough for
// MayBeLog, little enough for any file.
inline constexpr size_t kLogHeadSize = 64 * 1024;

// False when the first bytes of a file (up to kLogHeadSize) show that it is
// no log: no Cabrillo tag line and no ADIF tag among them, or a NUL byte.
// Then `why` holds the one-line reason, as ReadFinishedLog gives it.
bool MayBeLog(std::string_view head, std::string* why);

// Reads `text`. The format is told by the content where it is plain (a
// kStartOfLogTag line, ADIF tags with <EOR>), else by the extension of
// `file_name` (.adi/.adif ADIF, anything else Cabrillo). Returns false with
// `error` when the bytes are not a log in either form (the plug-in's own
// "err.txt" included). `log` must be fresh. May throw std::bad_alloc.
bool ReadFinishedLog(std::string text, std::string_view file_name,
                     FinishedLog* log, ReadError* error);

// The QSO's fields in the order of a Cabrillo QSO line, a blank between
// them and "-" for an empty one; control bytes shown as "?".
std::string QsoFields(const LogQso& qso);

}  // namespace stats::logfile

#endif  // STATS_LOGFILE_FINISHED_LOG_H_
