// The logs of a whole contest in the compact form the cross-check works on:
// one small record per QSO line, calls as integer ids, one log after another.
#ifndef STATS_CROSSCHECK_CONTEST_LOGS_H_
#define STATS_CROSSCHECK_CONTEST_LOGS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contest/contest_rules.h"

namespace stats::crosscheck {

// A call (or any short text of a log) interned once; ids are dense from 0.
using CallId = uint32_t;
inline constexpr CallId kNoCall = UINT32_MAX;

// The contest's modes as the cross-check groups them: PSK63 is one mode
// whatever name or Cabrillo code a logger gives it (PM, DG, BPSK63, BPSK62).
enum ModeGroup : uint8_t { kModeCw = 0, kModePh = 1, kModePm = 2, kModeOther = 3 };
inline constexpr int kModeGroups = 3;

// District codes are their index in kDistrictCodes (0-34); these two mark
// an empty field and a text that is not one of the 35.
inline constexpr uint8_t kNoCode = 255;
inline constexpr uint8_t kBadCode = 254;

inline constexpr uint8_t kNoBand = 255;
inline constexpr int32_t kNoMinute = INT32_MIN;

// A line the reader could not make a whole QSO of (fields missing).
inline constexpr uint8_t kLineIncomplete = 1;

// One QSO line of a log, as read: 24 bytes, no text.
struct QsoLine {
  uint32_t line = 0;         // 1-based line (Cabrillo) or record (ADIF)
  CallId call = kNoCall;     // the worked call, upper-cased
  CallId written = kNoCall;  // the worked call exactly as logged
  int32_t minute = kNoMinute;  // the log's own clock, minutes since 1970
  uint8_t band = kNoBand;    // index into ContestLogs::band_names
  uint8_t mode = kModeOther;
  uint8_t sent = kNoCode;    // own code as this line writes it
  uint8_t rcvd = kNoCode;    // the code received
  uint8_t flags = 0;
};

// Interns texts: the same bytes always get the same id. Every QSO line of
// the contest asks it once, so it is a flat open-addressed table whose slot
// holds the hash, the length and the first eight bytes beside the id: a
// call of up to eight characters is found with one look into memory.
class CallTable {
 public:
  CallId Intern(std::string_view text);
  // The id of `text` upper-cased and trimmed (kNoCall when that is empty),
  // given the id of `text` itself; remembered per id.
  CallId UpperOf(CallId id);
  // kNoCall when `text` was never interned.
  CallId Find(std::string_view text) const;
  std::string_view Text(CallId id) const { return texts_[id]; }
  size_t size() const { return texts_.size(); }
  // Interns every text of `other` in the order of its ids and returns, by
  // its id, the id here: interning two runs of texts one after the other
  // gives the same ids as interning the first here and then taking in a
  // table that interned the second. The upper-case ids it knows come along.
  std::vector<CallId> TakeIn(const CallTable& other);

 private:
  struct Slot {
    uint32_t check = 0;   // high 24 bits of the hash, the length below
    CallId id = kNoCall;  // kNoCall: empty
    uint64_t head = 0;    // the first eight bytes, zero-padded
  };
  // The slot's check and head of `text`.
  static Slot Key(std::string_view text);
  // The slot that holds the text of `key`, or the empty one where it goes.
  size_t SlotOf(std::string_view text, const Slot& key) const;
  void Grow();

  // Texts are kept end to end in blocks that never move once written.
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t block_used_ = 0;
  size_t block_size_ = 0;
  std::vector<std::string_view> texts_;
  std::vector<CallId> upper_;  // kUnknownUpper until asked
  std::vector<Slot> slots_;    // a power of two, at most half full
};

enum class LogForm : uint8_t { kCabrillo, kAdif };

// What the plug-in would claim on one band of a log: its QSOs in a contest
// mode with both codes, and the distinct received code texts among them.
struct BandClaim {
  uint8_t band = kNoBand;  // index into ContestLogs::band_names
  int32_t qsos = 0;
  int32_t mults = 0;
};

// One log file read.
struct LogEntry {
  std::string name;          // as the outputs name it
  CallId station = kNoCall;  // the station's call, upper-cased
  LogForm form = LogForm::kCabrillo;
  bool has_claimed = false;
  int64_t claimed = 0;
  // CATEGORY-OPERATOR, CATEGORY-BAND and CATEGORY-POWER as the log states
  // them (trimmed; empty when not stated).
  std::string category_operator, category_band, category_power;
  // The plug-in's own count of this log, band by band in order of first
  // appearance: its score is the sum of qsos + 3 x mults.
  std::vector<BandClaim> claimed_bands;
  uint32_t first = 0;  // its lines are lines[first, first + count)
  uint32_t count = 0;
  // The other log of the same station that was checked instead; empty
  // while this log is checked.
  std::string refused_for;
};

// A file that was not checked, with the reason in plain words.
struct RefusedFile {
  std::string name;
  std::string reason;
};

struct ContestLogs {
  std::vector<LogEntry> logs;  // in the order read
  std::vector<QsoLine> lines;
  CallTable calls;
  std::vector<std::string> band_names;  // the host's band texts ("80")
  std::vector<RefusedFile> refused;

  uint8_t BandId(std::string_view band_name);
  // Appends the logs read into `part` after those read here, as if they
  // had been read here one after another: ids of calls and bands, lines
  // and refused files come out as that would have made them.
  void Append(const ContestLogs& part);
};

// The district code index of a received or sent field, case-blind
// (kNoCode when empty, kBadCode when not one of the 35).
uint8_t CodeOf(std::string_view field);

// "MW" for 0 ... ; "" for kNoCode, "?" for kBadCode.
std::string_view CodeText(uint8_t code);

// The mode group of a contest mode: BPSK62 and BPSK63 are one, PM.
ModeGroup ModeGroupOf(ContestMode mode);

// "CW", "PH", "PM", or "other".
std::string_view ModeGroupText(uint8_t mode);

// Upper-cased with blanks around removed.
std::string NormalCall(std::string_view text);

// True iff `a` and `b` differ by one edit: one character changed, dropped,
// added, or two neighbours swapped. Equal texts are not close.
bool CallsAreClose(std::string_view a, std::string_view b);

// Minutes since 1970-01-01 00:00 of a Cabrillo date "yyyy-mm-dd" and time
// "hhmm" (the --start and --end of the command line).
// kNoMinute when either is malformed.
int32_t MinuteOfDateTime(std::string_view date, std::string_view time);

// A moment in minutes since 1970 as the compact record keeps it: kNoMinute
// when it lies beyond 32 bits of minutes (about 4,000 years either side).
int32_t CompactMinute(int64_t utc_minute);

// "yyyy-mm-dd hh:mm" of a minute since 1970.
std::string MinuteText(int32_t minute);

}  // namespace stats::crosscheck

#endif  // STATS_CROSSCHECK_CONTEST_LOGS_H_
