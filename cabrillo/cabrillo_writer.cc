// The Cabrillo 3.0 file that the contest's log robot reads.
#include "cabrillo/cabrillo_writer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cabrillo/cabrillo_format.h"
#include "contest/contest_rules.h"

namespace stats {
namespace {

constexpr const char* kLineEnd = kCabrilloLineEnd;
constexpr char kCabrilloExtension[] = ".cbr";
// The new log is written beside the old one under this extension and moved
// over it only when complete. It is as long as ".cbr", so the temporary name
// fits wherever the final one does.
constexpr char kPartialExtension[] = ".cb~";
static_assert(sizeof kPartialExtension == sizeof kCabrilloExtension);

// No value may break its line: a CR or LF in a single-line header value or
// a QSO-line field is written as a blank.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

// A multi-line value after its tag: each further line brings the tag again.
// The lines are found in the value's stored form, as they always were: each
// "<CR>" there breaks the line and each "<LF>" is dropped. So a "<CR>" typed
// as text breaks the line too, a "<LF>" typed as text disappears from the
// log, and a lone LF joins its lines.
std::string MultiLine(std::string_view text, std::string_view tag) {
  std::string line_break = kLineEnd;
  line_break.append(tag);
  return ReplaceAll(ReplaceAll(EscapeSetting(text), kEscapedCr, line_break),
                    kEscapedLf, "");
}

// printf's "%-Ns" and "%Ns": a width is a minimum, longer texts stay whole.
void AppendLeftAligned(std::string* line, std::string_view text,
                       size_t width) {
  line->append(text);
  if (text.size() < width) line->append(width - text.size(), ' ');
}

void AppendRightAligned(std::string* line, std::string_view text,
                        size_t width) {
  if (text.size() < width) line->append(width - text.size(), ' ');
  line->append(text);
}

std::string HeaderText(const StationSettings& settings,
                       int32_t claimed_score) {
  std::string header;
  const auto add = [&header](std::string_view tag, std::string_view value) {
    header.append(tag).append(value).append(kLineEnd);
  };
  add(std::string(kStartOfLogTag) + ": ", kCabrilloVersion);
  // The contest is named by its title alone; the log has no CONTEST tag.
  add(kContestTitle, "");
  add(std::string(kCallsignTag) + ": ", OneLine(settings.callsign));
  add("CATEGORY-OPERATOR: ", OneLine(settings.category_operator));
  add("CATEGORY-BAND: ", OneLine(settings.category_band));
  add("CATEGORY-POWER: ", OneLine(settings.category_power));
  add("CATEGORY-OVERLAY: ", OneLine(settings.category_overlay));
  add("LOCATION: ", OneLine(settings.location));
  add(std::string(kClaimedScoreTag) + ": ", std::to_string(claimed_score));
  add("CLUB: ", OneLine(settings.club));
  add("CREATED-BY: MixW ", "");
  add("EMAIL: ", OneLine(settings.email));
  add("NAME: ", OneLine(settings.name));
  add("ADDRESS: ", MultiLine(settings.address, "ADDRESS: "));
  add("OPERATORS: ", OneLine(settings.operators));
  add("SOAPBOX: ", MultiLine(settings.soapbox, "SOAPBOX: "));
  return header;
}

// Writes the whole log to `path`. Returns kNone, or why a byte could not be
// written.
FileError WriteLogFile(Platform* platform, const std::string& path,
                       const StationSettings& settings,
                       const std::vector<std::string>& qso_lines,
                       int32_t claimed_score) {
  FileError error = FileError::kOther;
  std::unique_ptr<WritableFile> file = platform->NewWritableFile(path, &error);
  if (!file) return error;
  bool ok = file->Append(HeaderText(settings, claimed_score));
  // The operator's extra lines go in as they are, unexamined; only a last
  // line without its line end gets one, so that it does not run into the
  // first QSO line.
  std::string extra_lines;
  if (ok && platform->ReadWholeFile(kCabrilloExtraHeaderPath, &extra_lines)) {
    ok = file->Append(extra_lines);
    if (ok && !extra_lines.empty() && extra_lines.back() != '\n' &&
        extra_lines.back() != '\r') {
      ok = file->Append(kLineEnd);
    }
  }
  for (size_t i = 0; ok && i < qso_lines.size(); ++i) {
    ok = file->Append(qso_lines[i]);
  }
  ok = ok && file->Append(std::string(kEndOfLogTag) + ":" + kLineEnd);
  // Close even after a failure, so the partial file can be removed.
  file->Close();
  error = file->error();
  if (error == FileError::kNone && !ok) error = FileError::kOther;
  return error;
}

}  // namespace

void AddCabrilloQso(std::vector<std::string>* qso_lines,
                    std::string_view own_call, std::string_view call,
                    int32_t freq_khz, std::string_view mode_code,
                    const DateTime& time, std::string_view rst_sent,
                    std::string_view exch_sent, std::string_view rst_rcvd,
                    std::string_view exch_rcvd) {
  // kPluginQsoLayout: "QSO: %5i %2s %s %-13s %-3s %-6s %-13s %-3s %s\r\n",
  // the date and time being one text.
  const auto width = [](CabrilloColumn column) {
    return kPluginQsoLayout[static_cast<size_t>(column)].width;
  };
  std::string line = std::string(kQsoTag) + ": ";
  AppendRightAligned(&line, std::to_string(freq_khz),
                     width(CabrilloColumn::kFreq));
  line += ' ';
  AppendRightAligned(&line, OneLine(mode_code), width(CabrilloColumn::kMode));
  line += ' ';
  line.append(FormatQsoTimeStamp(time));
  line += ' ';
  AppendLeftAligned(&line, OneLine(own_call), width(CabrilloColumn::kOwnCall));
  line += ' ';
  AppendLeftAligned(&line, OneLine(rst_sent), width(CabrilloColumn::kRstSent));
  line += ' ';
  AppendLeftAligned(&line, OneLine(exch_sent),
                    width(CabrilloColumn::kExchSent));
  line += ' ';
  AppendLeftAligned(&line, OneLine(call), width(CabrilloColumn::kCall));
  line += ' ';
  AppendLeftAligned(&line, OneLine(rst_rcvd), width(CabrilloColumn::kRstRcvd));
  line += ' ';
  line.append(OneLine(exch_rcvd));
  line.append(kLineEnd);
  qso_lines->push_back(std::move(line));
}

void AddCabrilloQso(std::vector<std::string>* qso_lines,
                    const StationSettings& settings, const QsoRecord& qso) {
  AddCabrilloQso(qso_lines, settings.callsign, qso.call, qso.freq_khz,
                 CabrilloModeCode(qso.mode), qso.time, qso.rst_sent,
                 qso.exch_sent, qso.rst_rcvd, qso.exch_rcvd);
}

std::string CabrilloLogPath(const StationSettings& settings) {
  return settings.file_base + kCabrilloExtension;
}

CabrilloExportResult WriteCabrilloLog(
    Platform* platform, const StationSettings& settings,
    const std::vector<std::string>& qso_lines, int32_t claimed_score) {
  CabrilloExportResult result;
  result.path = CabrilloLogPath(settings);
  const std::string partial = settings.file_base + kPartialExtension;
  result.error =
      WriteLogFile(platform, partial, settings, qso_lines, claimed_score);
  if (result.error == FileError::kNone) {
    result.error = platform->ReplaceFile(partial, result.path);
  }
  if (result.error != FileError::kNone) platform->RemoveFile(partial);
  return result;
}

std::string CabrilloFailureMessage(const CabrilloExportResult& result) {
  const char* reason = "the file could not be written";
  switch (result.error) {
    case FileError::kInUse:
      reason = "the file is in use by another program";
      break;
    case FileError::kReadOnly:
      reason = "the file or its folder is read-only";
      break;
    case FileError::kDiskFull:
      reason = "the disk is full";
      break;
    case FileError::kInvalidName:
      reason = "the file name is not valid on this system";
      break;
    case FileError::kNoMemory:
      reason = "there is not enough memory";
      break;
    case FileError::kNone:
    case FileError::kOther:
      break;
  }
  std::string message = "The Cabrillo log ";
  message.append(result.path);
  message.append(" was not written: ");
  message.append(reason);
  message.append(".");
  return message;
}

}  // namespace stats
