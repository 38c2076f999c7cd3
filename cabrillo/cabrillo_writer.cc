// The Cabrillo 3.0 file that the contest's log robot reads.
#include "cabrillo/cabrillo_writer.h"

#include <memory>
#include <string>
#include <utility>

#include "contest/contest_rules.h"

namespace stats {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kCabrilloExtension[] = ".cbr";
// The new log is written beside the old one under this suffix and moved over
// it only when complete.
constexpr char kPartialSuffix[] = ".tmp";

struct ModeCode {
  std::string_view mode;
  std::string_view code;
};
constexpr ModeCode kModeCodes[] = {
    {"CW", "CW"},
    {"BPSK63", "PM"},
    {"BPSK62", "PM"},  // the host's other name for BPSK63
    {"SSB", "PH"},
};
constexpr std::string_view kUnknownModeCode = "??";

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
  add("START-OF-LOG: 3.0", "");
  // The contest is named by its title alone; the log has no CONTEST tag.
  add(kContestTitle, "");
  add("CALLSIGN: ", settings.callsign);
  add("CATEGORY-OPERATOR: ", settings.category_operator);
  add("CATEGORY-BAND: ", settings.category_band);
  add("CATEGORY-POWER: ", settings.category_power);
  add("CATEGORY-OVERLAY: ", settings.category_overlay);
  add("LOCATION: ", settings.location);
  add("CLAIMED-SCORE: ", std::to_string(claimed_score));
  add("CLUB: ", settings.club);
  add("CREATED-BY: MixW ", "");
  add("EMAIL: ", settings.email);
  add("NAME: ", settings.name);
  // Both hold their Cabrillo form: each further line brings its own tag.
  add("ADDRESS: ", settings.address);
  add("OPERATORS: ", settings.operators);
  add("SOAPBOX: ", settings.soapbox);
  return header;
}

// Writes the whole log to `path`. False when any byte could not be written.
bool WriteLogFile(Platform* platform, const std::string& path,
                  const StationSettings& settings, int32_t claimed_score) {
  std::unique_ptr<WritableFile> file = platform->NewWritableFile(path);
  if (!file) return false;
  bool ok = file->Append(HeaderText(settings, claimed_score));
  // The operator's extra lines go in as they are, unexamined, even when the
  // last one lacks its line end.
  std::string extra_lines;
  if (ok && platform->ReadWholeFile(kCabrilloExtraHeaderPath, &extra_lines)) {
    ok = file->Append(extra_lines);
  }
  for (size_t i = 0; ok && i < settings.qso_lines.size(); ++i) {
    ok = file->Append(settings.qso_lines[i]);
  }
  ok = ok && file->Append("END-OF-LOG:\r\n");
  // Close even after a failure, so the partial file can be removed.
  const bool closed = file->Close();
  return ok && closed;
}

}  // namespace

std::string_view CabrilloModeCode(std::string_view mode) {
  for (const ModeCode& entry : kModeCodes) {
    if (entry.mode == mode) return entry.code;
  }
  return kUnknownModeCode;
}

void AddCabrilloQso(StationSettings* settings, std::string_view call,
                    int32_t freq_khz, std::string_view mode_code,
                    const DateTime& time, std::string_view rst_sent,
                    std::string_view exch_sent, std::string_view rst_rcvd,
                    std::string_view exch_rcvd) {
  // "QSO: %5i %2s %s %-13s %-3s %-6s %-13s %-3s %s\r\n"
  std::string line = "QSO: ";
  AppendRightAligned(&line, std::to_string(freq_khz), 5);
  line += ' ';
  AppendRightAligned(&line, mode_code, 2);
  line += ' ';
  line.append(FormatQsoTimeStamp(time));
  line += ' ';
  AppendLeftAligned(&line, settings->callsign, 13);
  line += ' ';
  AppendLeftAligned(&line, rst_sent, 3);
  line += ' ';
  AppendLeftAligned(&line, exch_sent, 6);
  line += ' ';
  AppendLeftAligned(&line, call, 13);
  line += ' ';
  AppendLeftAligned(&line, rst_rcvd, 3);
  line += ' ';
  line.append(exch_rcvd);
  line.append(kLineEnd);
  settings->qso_lines.push_back(std::move(line));
}

void WriteCabrilloLog(Platform* platform, const StationSettings& settings,
                      int32_t claimed_score) {
  // Nothing is reported to the operator either way: a log that cannot be
  // written leaves the previous one in place and no partial file behind.
  const std::string path = settings.file_base + kCabrilloExtension;
  const std::string partial = path + kPartialSuffix;
  if (!WriteLogFile(platform, partial, settings, claimed_score) ||
      !platform->ReplaceFile(partial, path)) {
    platform->RemoveFile(partial);
  }
}

void ExportCabrilloLog(Platform* platform, const QsoTable& table,
                       StationSettings* settings, int32_t claimed_score) {
  // Collected afresh each time, so a second GetResult0 in one pass writes
  // every QSO once.
  settings->qso_lines.clear();
  table.ForEach([settings](const StoredQso& stored) {
    const QsoRecord& qso = stored.record;
    AddCabrilloQso(settings, qso.call, qso.freq_khz,
                   CabrilloModeCode(qso.mode), qso.time, qso.rst_sent,
                   qso.exch_sent, qso.rst_rcvd, qso.exch_rcvd);
  });
  WriteCabrilloLog(platform, *settings, claimed_score);
}

}  // namespace stats
