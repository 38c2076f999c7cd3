// The compact contest records: interning, codes, modes, calls and minutes.
#include "crosscheck/contest_logs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/ascii.h"
#include "cabrillo/cabrillo_reader.h"
#include "contest/contest_rules.h"
#include "contest/date_time.h"

namespace stats::crosscheck {
namespace {

// Marks an upper_ entry not yet worked out; it differs from kNoCall, which UpperOf stores when the
// trimmed, upper-cased text is empty.
constexpr CallId kUnknownUpper = kNoCall - 1;

}  // namespace

CallTable::Slot CallTable::Key(std::string_view text) {
  // Calls are short: eight bytes at a time, each word mixed in by a
  // multiply, the length folded in so that a text and its zero-padded
  // neighbour differ.
  Slot key;
  // Seeding with the length keeps "AB" and "AB\0" apart: both have the same zero-padded head and
  // the same words, but their seeds differ.
  uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
  const char* at = text.data();
  size_t left = text.size();
  while (left > 0) {
    uint64_t word = 0;
    const size_t n = left < 8 ? left : 8;
    std::memcpy(&word, at, n);
    // Only the first word becomes the head; a text of eight bytes or fewer is wholly in it.
    if (at == text.data()) key.head = word;
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
    at += n;
    left -= n;
  }
  const uint32_t hash = static_cast<uint32_t>(h ^ (h >> 29));
  // The top 24 bits pick the starting slot, and the low byte holds the length capped at 255. Texts
  // longer than eight bytes are compared in full, so the cap costs nothing.
  key.check = (hash & 0xFFFFFF00u) |
              static_cast<uint32_t>(std::min<size_t>(text.size(), 255));
  return key;
}

size_t CallTable::SlotOf(std::string_view text, const Slot& key) const {
  const size_t mask = slots_.size() - 1;
  // Linear probing. The loop ends because Intern keeps at most half of the slots in use, so an
  // empty slot always exists.
  for (size_t at = (key.check >> 8) & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.id == kNoCall) return at;
    // Up to eight bytes, the length and the head are the whole text.
    if (slot.check == key.check && slot.head == key.head &&
        (text.size() <= 8 || texts_[slot.id] == text)) {
      return at;
    }
  }
}

void CallTable::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  // The size is always a power of two (1024, then doubling), so `& mask` wraps the probe. Slots
  // are moved by their stored check, without hashing the texts again.
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.id == kNoCall) continue;
    size_t at = (slot.check >> 8) & mask;
    while (slots_[at].id != kNoCall) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

CallId CallTable::Intern(std::string_view text) {
  if (2 * (texts_.size() + 1) > slots_.size()) Grow();
  const Slot key = Key(text);
  Slot& slot = slots_[SlotOf(text, key)];
  if (slot.id != kNoCall) return slot.id;
  // The rest of the current block is left unused. Blocks are never reallocated, so the views in
  // texts_ stay valid.
  if (block_size_ - block_used_ < text.size()) {
    // A text longer than a block (a line of garbage) gets a block its size.
    block_size_ = std::max<size_t>(size_t{1} << 16, text.size());
    blocks_.push_back(std::make_unique<char[]>(block_size_));
    block_used_ = 0;
  }
  // An empty text interned before any block exists gets a null pointer with length 0, and nothing
  // is copied.
  char* kept = blocks_.empty() ? nullptr : blocks_.back().get() + block_used_;
  if (!text.empty()) std::memcpy(kept, text.data(), text.size());
  block_used_ += text.size();
  const CallId id = static_cast<CallId>(texts_.size());
  texts_.emplace_back(kept, text.size());
  upper_.push_back(kUnknownUpper);
  slot = key;
  slot.id = id;
  return id;
}

CallId CallTable::UpperOf(CallId id) {
  // Intern may add texts and grow slots_, so the result is stored by index, never through a
  // reference taken before the call. For example, "qq1aaa" interns "QQ1AAA"; an upper-case text
  // finds its own id.
  if (upper_[id] == kUnknownUpper) {
    const std::string upper = NormalCall(texts_[id]);
    const CallId found = upper.empty() ? kNoCall : Intern(upper);
    upper_[id] = found;
  }
  return upper_[id];
}

std::vector<CallId> CallTable::TakeIn(const CallTable& other) {
  std::vector<CallId> ids(other.size());
  for (CallId id = 0; id < other.size(); ++id) ids[id] = Intern(other.Text(id));
  for (CallId id = 0; id < other.size(); ++id) {
    const CallId upper = other.upper_[id];
    // An upper id this table already knows is kept; one that `other` never asked for stays
    // unknown.
    if (upper == kUnknownUpper || upper_[ids[id]] != kUnknownUpper) continue;
    upper_[ids[id]] = upper == kNoCall ? kNoCall : ids[upper];
  }
  return ids;
}

CallId CallTable::Find(std::string_view text) const {
  // An empty slots_ means nothing was interned, and SlotOf would divide by a zero-size mask.
  if (slots_.empty()) return kNoCall;
  return slots_[SlotOf(text, Key(text))].id;
}

uint8_t ContestLogs::BandId(std::string_view band_name) {
  for (size_t i = 0; i < band_names.size(); ++i) {
    if (band_names[i] == band_name) return static_cast<uint8_t>(i);
  }
  // Far more band texts than amateur bands exist means a broken reader.
  if (band_names.size() >= kNoBand) return kNoBand;
  band_names.emplace_back(band_name);
  return static_cast<uint8_t>(band_names.size() - 1);
}

void ContestLogs::Append(const ContestLogs& part) {
  // Calls and bands of `part` are mapped first, in `part`'s own order, so its lines and logs can
  // be renumbered. The offset is read before any line is appended: with one line already here,
  // `part`'s log at first 0 becomes first 1.
  const std::vector<CallId> call = calls.TakeIn(part.calls);
  std::vector<uint8_t> band(part.band_names.size());
  for (size_t b = 0; b < band.size(); ++b) band[b] = BandId(part.band_names[b]);
  const uint32_t offset = static_cast<uint32_t>(lines.size());
  lines.reserve(lines.size() + part.lines.size());
  for (QsoLine line : part.lines) {
    if (line.call != kNoCall) line.call = call[line.call];
    if (line.written != kNoCall) line.written = call[line.written];
    if (line.band != kNoBand) line.band = band[line.band];
    lines.push_back(line);
  }
  for (LogEntry log : part.logs) {
    if (log.station != kNoCall) log.station = call[log.station];
    log.first += offset;
    logs.push_back(std::move(log));
  }
  refused.insert(refused.end(), part.refused.begin(), part.refused.end());
}

// The district code of two upper-case letters, by a table of all 676.
const std::array<uint8_t, 26 * 26>& CodeTable() {
  // Built once, on the first call. Letter pairs that are not a district code stay kBadCode.
  static const std::array<uint8_t, 26 * 26> table = [] {
    std::array<uint8_t, 26 * 26> t;
    t.fill(kBadCode);
    for (size_t i = 0; i < kDistrictCodes.size(); ++i) {
      t[(kDistrictCodes[i][0] - 'A') * 26 + (kDistrictCodes[i][1] - 'A')] =
          static_cast<uint8_t>(i);
    }
    return t;
  }();
  return table;
}

uint8_t CodeOf(std::string_view field) {
  // An exact two-byte field skips trimming. " J" still fails, because a blank is not a letter.
  if (field.size() != 2) {
    field = TrimAscii(field);
    if (field.empty()) return kNoCode;
    if (field.size() != 2) return kBadCode;
  }
  const char a = AsciiUpper(field[0]), b = AsciiUpper(field[1]);
  if (a < 'A' || a > 'Z' || b < 'A' || b > 'Z') return kBadCode;
  return CodeTable()[(a - 'A') * 26 + (b - 'A')];
}

std::string_view CodeText(uint8_t code) {
  if (code < kDistrictCodes.size()) return kDistrictCodes[code];
  // Any value past the codes other than kNoCode reads "?".
  return code == kNoCode ? "" : "?";
}

ModeGroup ModeGroupOf(ContestMode mode) {
  if (mode == ContestMode::kCw) return kModeCw;
  if (mode == ContestMode::kSsb) return kModePh;
  return kModePm;
}

std::string_view ModeGroupText(uint8_t mode) {
  static constexpr std::string_view kNames[] = {"CW", "PH", "PM", "other"};
  // Every value of 3 or more reads "other".
  return kNames[mode < 3 ? mode : 3];
}

std::string NormalCall(std::string_view text) {
  return AsciiUpper(TrimAscii(text));
}

bool CallsAreClose(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  const size_t la = a.size();
  const size_t lb = b.size();
  // `a` is the longer text, so the unsigned difference cannot wrap.
  if (la - lb > 1 || a == b) return false;
  size_t i = 0;
  while (i < lb && a[i] == b[i]) ++i;
  if (la == lb) {
    // One change at i, or i and i+1 swapped.
    if (a.substr(i + 1) == b.substr(i + 1)) return true;
    return i + 1 < la && a[i] == b[i + 1] && a[i + 1] == b[i] &&
           a.substr(i + 2) == b.substr(i + 2);
  }
  // `a` has one character more: dropping a[i] gives b.
  return a.substr(i + 1) == b.substr(i);
}

int32_t MinuteOfDateTime(std::string_view date, std::string_view time) {
  DateTime when;
  int64_t utc_minute = 0;
  if (!ReadCabrilloDateTime(date, time, &when, &utc_minute)) return kNoMinute;
  return CompactMinute(utc_minute);
}

int32_t CompactMinute(int64_t utc_minute) {
  // kNoMinute itself is refused too, so a real minute never equals the mark.
  if (utc_minute <= kNoMinute || utc_minute > INT32_MAX) return kNoMinute;
  return static_cast<int32_t>(utc_minute);
}

std::string MinuteText(int32_t minute) {
  if (minute == kNoMinute) return "(no time)";
  const int64_t m = minute;
  int64_t days = m / 1440;
  int64_t rest = m % 1440;
  // Floor division for minutes before 1970. For -720, days is 0 and rest is -720, which become
  // rest 720 and days -1: "1969-12-31 12:00".
  if (rest < 0) {
    rest += 1440;
    --days;
  }
  int year = 0, month = 0, day = 0;
  CivilFromDays(days, &year, &month, &day);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", year, month, day,
                static_cast<int>(rest / 60), static_cast<int>(rest % 60));
  return text;
}

}  // namespace stats::crosscheck
