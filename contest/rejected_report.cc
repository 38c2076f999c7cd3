// The report of refused QSOs, laid out field by field with two blanks.
#include "contest/rejected_report.h"

#include "contest/contest_rules.h"

namespace stats {

// The line is "QSO: " and the frequency, then eight fields, each led by two blanks. The reason
// follows directly, so any separator or line end comes from the reason text itself.
std::string FormatReportLine(const QsoArguments& qso, std::string_view reason) {
  const QsoRecordView& r = qso.record;
  const std::string time_stamp = FormatQsoTimeStamp(r.time);
  std::string line;
  line.reserve(64 + qso.my_call.size() + r.call.size() + qso.mode_name.size() +
               r.rst_sent.size() + r.rst_rcvd.size() + r.exch_sent.size() +
               r.exch_rcvd.size());
  line.append("QSO: ");
  line.append(std::to_string(r.freq_khz));
  for (std::string_view field :
       {qso.mode_name, std::string_view(time_stamp), qso.my_call, r.rst_sent,
        r.exch_sent, r.call, r.rst_rcvd, r.exch_rcvd}) {
    line.append("  ");
    line.append(field);
  }
  line.append(reason);
  return line;
}

void RejectedReport::Start(std::string_view my_call) {
  // The previous pass's file is closed before the new one is created.
  if (file_) file_->Close();
  // When creation fails, `file_` is null, and every later WriteText returns at once.
  file_ = platform_->NewWritableFile(kRejectedReportPath, nullptr);
  std::string header = kContestTitle;
  header.append(kRejectedReportTitleTail);
  header.append(my_call);
  header.append("\n\n");
  WriteText(header);
}

void RejectedReport::Write(const QsoArguments& qso, std::string_view reason) {
  WriteText(FormatReportLine(qso, reason));
}

void RejectedReport::WriteText(std::string_view text) {
  if (!file_) return;
  std::string bytes;
  bytes.reserve(text.size() + 8);
  for (char c : text) {
    // A CR goes before each LF, so a line ending in "\n" reaches the file as CR LF.
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  // A failed write is not the host's business; the next pass starts afresh.
  file_->Append(bytes);
  // Flushing after each write keeps the file complete on disk between calls.
  file_->Flush();
}

}  // namespace stats
