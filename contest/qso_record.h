// One accepted contact as the plug-in keeps it.
#ifndef STATS_CONTEST_QSO_RECORD_H_
#define STATS_CONTEST_QSO_RECORD_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "contest/contest_rules.h"
#include "contest/date_time.h"

namespace stats {

// A record over texts of its own (QsoRecord), or over texts owned elsewhere
// (QsoRecordView: the host's arguments, which the table hashes and compares
// before it copies anything).
template <typename Text>
struct BasicQsoRecord {
  Text call;    // the worked station
  Text prefix;  // its country prefix
  Text extra;   // a further host text; only the duplicate test reads it
  Text band;    // as the host names it ("80", "20m", ...)
  ContestMode mode = ContestMode::kCw;
  Text rst_rcvd;
  Text rst_sent;
  Text exch_rcvd;  // the district code received
  Text exch_sent;
  // The multiplier key. It is a field of its own, not read from
  // `exch_rcvd`, because the record and its duplicate test are the host's
  // contest-plug-in form, whatever the contest counts as a multiplier; this
  // contest fills it with the received exchange.
  Text mult;
  int32_t freq_khz = 0;
  DateTime time;
};

using QsoRecord = BasicQsoRecord<std::string>;
using QsoRecordView = BasicQsoRecord<std::string_view>;

// The record's texts in field order: the one list of them that copying,
// comparing and hashing a record walk. The mode, which the host also hands
// over as a text, is kept parsed.
template <typename Record>
inline constexpr auto kRecordTexts = std::array{
    &Record::call,     &Record::prefix,    &Record::extra,
    &Record::band,     &Record::rst_rcvd,  &Record::rst_sent,
    &Record::exch_rcvd, &Record::exch_sent, &Record::mult};

QsoRecordView ViewOf(const QsoRecord& record);
QsoRecord OwnedCopy(const QsoRecordView& view);

// The duplicate test: all texts, the mode, the frequency and the time
// (status and day count) equal. A NaN day count equals nothing, as in a plain comparison.
bool SameQso(const QsoRecord& a, const QsoRecordView& b);
inline bool operator==(const QsoRecord& a, const QsoRecord& b) {
  return SameQso(a, ViewOf(b));
}

}  // namespace stats

#endif  // STATS_CONTEST_QSO_RECORD_H_
