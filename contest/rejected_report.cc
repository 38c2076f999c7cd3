// The report of refused QSOs, laid out field by field with two blanks.
#include "contest/rejected_report.h"

#include "contest/contest_rules.h"

namespace stats {

std::string FormatReportLine(const HostQso& qso, std::string_view reason) {
  const std::string time_stamp = FormatQsoTimeStamp(qso.time);
  std::string line;
  line.reserve(64 + qso.my_call.size() + qso.call.size() + qso.mode.size() +
               qso.rst_sent.size() + qso.rst_rcvd.size() +
               qso.exch_sent.size() + qso.exch_rcvd.size());
  line.append("QSO: ");
  line.append(std::to_string(static_cast<int32_t>(qso.freq_hz / 1000)));
  for (std::string_view field :
       {std::string_view(qso.mode), std::string_view(time_stamp),
        qso.my_call, qso.rst_sent, qso.exch_sent, qso.call, qso.rst_rcvd,
        qso.exch_rcvd}) {
    line.append("  ");
    line.append(field);
  }
  line.append(reason);
  return line;
}

void RejectedReport::Start(std::string_view my_call) {
  if (file_) file_->Close();
  file_ = platform_->NewWritableFile(kRejectedReportPath, nullptr);
  std::string header = kContestTitle;
  header.append(" TEST UBN file ");
  header.append(my_call);
  header.append("\n\n");
  WriteText(header);
}

void RejectedReport::Write(const HostQso& qso, std::string_view reason) {
  WriteText(FormatReportLine(qso, reason));
}

void RejectedReport::WriteText(std::string_view text) {
  if (!file_) return;
  std::string bytes;
  bytes.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  // A failed write is not the host's business; the next pass starts afresh.
  file_->Append(bytes);
  file_->Flush();
}

}  // namespace stats
