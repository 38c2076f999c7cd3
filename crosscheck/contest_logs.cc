// The compact contest records: interning, codes, modes, calls and minutes.
#include "crosscheck/contest_logs.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "contest/contest_rules.h"
#include "contest/date_time.h"

namespace stats::crosscheck {
namespace {

constexpr CallId kUnknownUpper = kNoCall - 1;

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' ||
         c == '\f';
}

bool Digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

CallId CallTable::Intern(std::string_view text) {
  auto found = ids_.find(text);
  if (found != ids_.end()) return found->second;
  storage_.emplace_back(text);
  const std::string_view kept = storage_.back();
  const CallId id = static_cast<CallId>(texts_.size());
  texts_.push_back(kept);
  upper_.push_back(kUnknownUpper);
  ids_.emplace(kept, id);
  return id;
}

CallId CallTable::UpperOf(CallId id) {
  if (upper_[id] == kUnknownUpper) {
    const std::string upper = NormalCall(texts_[id]);
    const CallId found = upper.empty() ? kNoCall : Intern(upper);
    upper_[id] = found;
  }
  return upper_[id];
}

CallId CallTable::Find(std::string_view text) const {
  auto found = ids_.find(text);
  return found == ids_.end() ? kNoCall : found->second;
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

// The district code of two upper-case letters, by a table of all 676.
const std::array<uint8_t, 26 * 26>& CodeTable() {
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
  if (field.size() != 2) {
    while (!field.empty() && IsBlank(field.front())) field.remove_prefix(1);
    while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
    if (field.empty()) return kNoCode;
    if (field.size() != 2) return kBadCode;
  }
  const char a = Upper(field[0]), b = Upper(field[1]);
  if (a < 'A' || a > 'Z' || b < 'A' || b > 'Z') return kBadCode;
  return CodeTable()[(a - 'A') * 26 + (b - 'A')];
}

std::string_view CodeText(uint8_t code) {
  if (code < kDistrictCodes.size()) return kDistrictCodes[code];
  return code == kNoCode ? "" : "?";
}

ModeGroup ModeGroupOfHostMode(std::string_view host_mode) {
  ContestMode mode;
  if (!ParseContestMode(host_mode, &mode)) return kModeOther;
  if (mode == ContestMode::kCw) return kModeCw;
  if (mode == ContestMode::kSsb) return kModePh;
  return kModePm;
}

std::string_view ModeGroupText(uint8_t mode) {
  static constexpr std::string_view kNames[] = {"CW", "PH", "PM", "other"};
  return kNames[mode < 3 ? mode : 3];
}

std::string NormalCall(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  std::string call(text);
  for (char& c : call) c = Upper(c);
  return call;
}

bool CallsAreClose(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  const size_t la = a.size();
  const size_t lb = b.size();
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
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return kNoMinute;
  if (time.size() != 4 || !Digits(time)) return kNoMinute;
  const std::string_view y = date.substr(0, 4), m = date.substr(5, 2),
                         d = date.substr(8, 2);
  if (!Digits(y) || !Digits(m) || !Digits(d)) return kNoMinute;
  const int year = Number(y), month = Number(m), day = Number(d);
  const int hour = Number(time.substr(0, 2)), minute = Number(time.substr(2));
  if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59) {
    return kNoMinute;
  }
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) {
    return kNoMinute;
  }
  // The minute count must fit 32 bits: years 1970 to 5000 do.
  if (year < 1970 || year > 5000) return kNoMinute;
  const int64_t days = DaysFromCivil(year, month, day);
  return static_cast<int32_t>(days * 1440 + hour * 60 + minute);
}

std::string MinuteText(int32_t minute) {
  if (minute == kNoMinute) return "(no time)";
  const int64_t m = minute;
  int64_t days = m / 1440;
  int64_t rest = m % 1440;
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
