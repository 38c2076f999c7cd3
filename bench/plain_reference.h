// A scorer that walks the whole log at every step, written the plain way:
// the yardstick that the indexed plug-in is measured against.
#ifndef STATS_BENCH_PLAIN_REFERENCE_H_
#define STATS_BENCH_PLAIN_REFERENCE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/contest_plugin.h"
#include "contest/qso_record.h"

namespace stats {

// The contest's rules over a plain array of records: every admission scans
// the band list and the whole log for an equal record, the scoring orders
// the bands by an exchange sort over padded copies and scans the log once
// per band with a list of the codes seen, and the call check scans the log.
// Admission therefore costs O(n) and a pass O(n^2).
//
// It writes no files (no "err.txt", no settings): the benchmarks compare
// the table and scoring work, and the plug-in's few file writes per pass
// are a fixed cost. Refused QSOs are counted, not reported.
class PlainContest {
 public:
  // Empties the log and the band list.
  void ResetStats();

  // Returns kAccepted (stored, or an equal record already stored) or
  // kRefused.
  int AddData(const HostQso& qso);

  // Appends the QSO without the band and duplicate scans. Only for a log
  // known to hold no equal QSOs, which a benchmark must load quickly before
  // it measures something else.
  void AppendKnownNew(const HostQso& qso);

  // Removes the first record with the QSO's call, mode and band. Returns 0
  // when an exchange is empty, else 1.
  int RemoveData(const HostQso& qso);

  // Scores the log and returns the summary text (valid until the next
  // call); `*score` receives the score.
  const std::string& GetResult(int32_t* score);

  // Returns kCallWarned and writes the warning (cut to
  // kCallWarningBufferSize bytes with its NUL) when a record with this
  // call, band and mode has its QSO hour equal to `utc_hour`; else
  // kCallClear.
  int CheckCall(std::string_view call, std::string_view mode,
                std::string_view band, int utc_hour, char* warning) const;

  size_t size() const { return records_.size(); }

 private:
  std::vector<QsoRecord> records_;
  std::vector<std::string> bands_;
  std::string result_text_;
};

}  // namespace stats

#endif  // STATS_BENCH_PLAIN_REFERENCE_H_
