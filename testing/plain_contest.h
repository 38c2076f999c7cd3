// The contest written the plain way: the oracle of the table test and the
// exports fuzzer, and the yardstick of the benchmarks.
#ifndef STATS_TESTING_PLAIN_CONTEST_H_
#define STATS_TESTING_PLAIN_CONTEST_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contest/date_time.h"
#include "contest/qso_record.h"
#include "testing/host_arguments.h"

namespace stats {

// One stored QSO as the rules describe it: ten texts, the frequency in kHz
// and the host's date-time, nothing derived.
struct PlainQso {
  std::string call;
  std::string prefix;
  std::string extra;
  std::string band;
  std::string mode;
  std::string rst_rcvd;
  std::string rst_sent;
  std::string exch_rcvd;
  std::string exch_sent;
  std::string mult;
  int32_t freq_khz = 0;
  DateTime time;
};

// The contest's rules over a plain array: every admission scans the band
// list and the whole log for an equal record, the band order is an exchange
// sort over padded copies, each band is tallied by a scan with a list of
// the codes seen, and the call check scans the log. A pass costs O(n^2).
// It shares no code with the plug-in beyond the date-time's calendar form,
// so a misreading of the rules has to be made twice to go unnoticed.
//
// It writes no files: the report of refused QSOs is kept as text, exactly
// as a text-mode stream leaves it on disk.
class PlainContest {
 public:
  // Starts a pass: an empty log and band list, a report with its header.
  void Reset(std::string_view my_call);

  // The admission rule, then Admit. Returns 1 (stored, or an equal QSO
  // already stored) or 0 (refused, with its report line).
  int Add(const HostArguments& qso);

  // Appends the QSO without the band and duplicate scans. Only for a log
  // known to hold no equal QSOs, which a benchmark must load quickly before
  // it measures something else.
  void AppendKnownNew(const HostArguments& qso);

  // Returns 0 when an exchange is empty; else removes the first QSO with
  // this call, mode and band, if any, and returns 1.
  int Remove(const HostArguments& qso);

  // The table alone: adds the band unless listed, then the QSO unless an
  // equal one is stored; removes the first QSO with this call, mode and
  // band (true iff one was there); finds one of them in a clock hour.
  void Admit(const PlainQso& qso);
  bool RemoveFirst(std::string_view call, std::string_view mode,
                   std::string_view band);
  bool HasQsoInHour(std::string_view call, std::string_view band,
                    std::string_view mode, int hour) const;

  // The warning CheckCall0 writes (cut to `buffer_size` bytes with its NUL),
  // or an empty text when a QSO with this call, band and mode is not in
  // hour `utc_hour`.
  std::string CallWarning(std::string_view call, std::string_view mode,
                          std::string_view band, int utc_hour,
                          size_t buffer_size) const;

  // Orders the band list in place, as the plug-in does, and returns the
  // summary text; `*score` receives the score.
  std::string Summary(int32_t* score);

  const std::vector<PlainQso>& records() const { return records_; }
  const std::vector<std::string>& bands() const { return bands_; }
  const std::string& report() const { return report_; }

 private:
  std::vector<PlainQso> records_;
  std::vector<std::string> bands_;
  std::string report_;
};

// The record the plug-in stores for `qso`: the multiplier key is the
// received exchange, the frequency is in whole kHz.
PlainQso PlainQsoOf(const HostArguments& qso);

// True iff the plug-in's records are the model's, field for field, in
// order. Day counts compare as values, and two NaNs count as the same.
bool SameRecords(const std::vector<QsoRecord>& table,
                 const std::vector<PlainQso>& plain);

}  // namespace stats

#endif  // STATS_TESTING_PLAIN_CONTEST_H_
