// "err.txt": the report of the QSOs that the contest's rules refuse.
#ifndef STATS_CONTEST_REJECTED_REPORT_H_
#define STATS_CONTEST_REJECTED_REPORT_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "contest/qso_arguments.h"

namespace stats {

inline constexpr char kRejectedReportPath[] = "err.txt";
// The report's first line is kContestTitle, this text and the own call.
inline constexpr char kRejectedReportTitleTail[] = " TEST UBN file ";
inline constexpr char kReasonNoContestMode[] = " No contest mode \n";
inline constexpr char kReasonNoExchange[] = "No RX number\n";

// One report line, exactly as written, before line-end translation.
std::string FormatReportLine(const QsoArguments& qso, std::string_view reason);

// The report of one scoring pass. The file is written as a text-mode stream
// would write it (every LF reaches the disk as CR LF) and flushed after
// every line, so it is complete on disk whenever the host looks.
class RejectedReport {
 public:
  explicit RejectedReport(Platform* platform) : platform_(platform) {}

  // Closes the previous pass's file, creates "err.txt" anew and writes the
  // header. When the file cannot be created the pass has no report.
  void Start(std::string_view my_call);

  // Writes one line; does nothing while there is no report.
  void Write(const QsoArguments& qso, std::string_view reason);

 private:
  void WriteText(std::string_view text);

  Platform* platform_;
  std::unique_ptr<WritableFile> file_;
};

}  // namespace stats

#endif  // STATS_CONTEST_REJECTED_REPORT_H_
