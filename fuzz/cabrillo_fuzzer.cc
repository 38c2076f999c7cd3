// The Cabrillo export with any values: text replacement, QSO lines, the
// header edit and the log file, on the in-memory platform with a disk that
// fills up and files that cannot be written. Every result is compared with
// what the contest's rules produce when followed the plain way.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cabrillo/cabrillo_writer.h"
#include "cabrillo/station_settings.h"
#include "fuzz/fuzz_support.h"
#include "platform/profile_file.h"
#include "contest/date_time.h"
#include "contest/qso_record.h"
#include "testing/fake_header_dialog.h"
#include "testing/fake_platform.h"

namespace stats {
namespace fuzz {
namespace {

constexpr size_t kMaxStepsPerInput = 64;
constexpr char kOldLog[] = "START-OF-LOG: 3.0\r\nold log\r\nEND-OF-LOG:\r\n";

// ---- The rules, followed the plain way ------------------------------------

std::string NaiveReplaceAll(std::string_view text, std::string_view find,
                            std::string_view replacement, size_t* count) {
  *count = 0;
  // An empty pattern would match at every position without moving i forward, so it returns the
  // text unchanged. A replacement equal to the pattern also returns the text as it is, with a
  // count of 0, and CheckReplaceAll demands the same count of ReplaceAll.
  if (find.empty() || find == replacement) return std::string(text);
  std::string out;
  size_t i = 0;
  // The scan runs left to right and jumps past each match, so matches never overlap and inserted
  // text is never searched again. For example, "aaaa" with find "aa" gives 2 matches, and with
  // replacement "a" the result "aa" is not rescanned.
  while (i < text.size()) {
    // substr clamps at the end of the text, so a shorter tail never equals a longer pattern.
    if (text.substr(i, find.size()) == find) {
      out.append(replacement);
      i += find.size();
      ++*count;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string Replaced(std::string_view text, std::string_view find,
                     std::string_view replacement) {
  // The count is only wanted by CheckReplaceAll, so here it is dropped.
  size_t count;
  return NaiveReplaceAll(text, find, replacement, &count);
}

std::string Escape(std::string_view text) {
  // CR is replaced before LF, so "\r\n" becomes "<CR><LF>". Neither marker contains the other, so
  // the order does not change the result.
  return Replaced(Replaced(text, "\r", "<CR>"), "\n", "<LF>");
}

std::string Unescape(std::string_view text) {
  // This reverses Escape only for text that held no literal markers. A typed "a<LF>b" comes back
  // with a real LF, which is why CheckEditHeader compares the escaped forms.
  return Replaced(Replaced(text, "<CR>", "\r"), "<LF>", "\n");
}

// Each escaped CR becomes a line break followed by the tag again, and each LF is dropped. With tag
// "ADDRESS: ", "a<CR><LF>b" gives "a\r\nADDRESS: b", while "a<LF>b" gives "ab".
std::string CabrilloForm(std::string_view escaped, std::string_view tag) {
  return Replaced(Replaced(escaped, "<CR>", "\r\n" + std::string(tag)), "<LF>",
                  "");
}

// This is the model of the file base that the header edit derives from the callsign. Both slash
// kinds become "_", so "QQ1AAA/P" gives "QQ1AAA_P".
std::string FileBase(std::string_view callsign) {
  std::string base = Replaced(Replaced(callsign, "/", "_"), "\\", "_");
  const char kSpace[] = " \t\r\n\v\f";
  const size_t first = base.find_first_not_of(kSpace);
  // A callsign that is empty or all whitespace gives the fixed base "ZORMI".
  if (first == std::string::npos) return "ZORMI";
  const size_t last = base.find_last_not_of(kSpace);
  // last is never before first, because a character that is not a space exists at first.
  base = base.substr(first, last - first + 1);
  // Beyond the two separators, the plug-in also turns into "_" what a
  // Windows file name cannot hold (control characters, : * ? " < > |).
  for (char& c : base) {
    // The cast keeps bytes above 0x7F from reading as negative and counting as control characters,
    // so "\xC0\xFF" survives unchanged.
    if (static_cast<unsigned char>(c) < 0x20 ||
        std::string_view(":*?\"<>|").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  // A device name before the first dot gets "_" behind it.
  const size_t dot = std::min(base.find('.'), base.size());
  std::string head = base.substr(0, dot);
  // Only this copy is upper-cased for the comparison; base keeps its own case.
  for (char& c : head) c = static_cast<char>(std::toupper(c));
  static const char* const kDevices[] = {
      "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
      "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
      "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
  for (const char* device : kDevices) {
    // The match must be exact, so "COM10" is left alone. "con.txt" becomes "con_.txt" and "LPT1"
    // becomes "LPT1_".
    if (head == device) return base.insert(dot, "_");
  }
  return base;
}

// A value on one line of the log: CR and LF become blanks.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    // Each CR and each LF becomes its own blank, so "\r\n" turns into two blanks.
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

std::string_view ModeCode(std::string_view mode) {
  if (mode == "CW") return "CW";
  if (mode == "BPSK63" || mode == "BPSK62") return "PM";
  if (mode == "SSB") return "PH";
  return "??";
}

// printf's "%-Ns" and "%Ns": a minimum width, longer values whole.
std::string Left(std::string_view text, size_t width) {
  std::string out(text);
  // Only pads, never truncates: Left("QQ1AAA/PORTABLE", 13) stays 15 characters.
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}
std::string Right(std::string_view text, size_t width) {
  std::string out;
  // A negative frequency pads with its sign, so -5 gives "   -5", and a 6-digit one comes out
  // whole.
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out.append(text);
  return out;
}

// "QSO: %5i %2s %s %-13s %-3s %-6s %-13s %-3s %s\r\n"
std::string QsoLine(std::string_view own_call, std::string_view call,
                    int32_t freq_khz, std::string_view mode_code,
                    const DateTime& time, std::string_view rst_sent,
                    std::string_view exch_sent, std::string_view rst_rcvd,
                    std::string_view exch_rcvd) {
  // Every text value goes through OneLine, so a CR or LF inside a value cannot split the QSO line.
  // Only the received exchange, the last field, is left unpadded.
  return "QSO: " + Right(std::to_string(freq_khz), 5) + " " +
         Right(mode_code, 2) + " " + FormatQsoTimeStamp(time) + " " +
         Left(OneLine(own_call), 13) + " " + Left(OneLine(rst_sent), 3) + " " +
         Left(OneLine(exch_sent), 6) + " " + Left(OneLine(call), 13) + " " +
         Left(OneLine(rst_rcvd), 3) + " " + OneLine(exch_rcvd) + "\r\n";
}

std::string LogFile(const StationSettings& s,
                    const std::vector<std::string>& qso_lines,
                    const std::string* extra, int32_t claimed) {
  // The fixed first lines come first, followed by the header tags in the order of kHeader.
  std::string log = "START-OF-LOG: 3.0\r\nTARVOK MELINDRASTU\r\n";
  // The CREATED-BY line carries all its text in the tag and has an empty value. ADDRESS and
  // SOAPBOX continue on new tagged lines: "Line one\r\nLine two" gives "Line one\r\nADDRESS: Line
  // two".
  const std::pair<const char*, std::string> kHeader[] = {
      {"CALLSIGN: ", OneLine(s.callsign)},
      {"CATEGORY-OPERATOR: ", OneLine(s.category_operator)},
      {"CATEGORY-BAND: ", OneLine(s.category_band)},
      {"CATEGORY-POWER: ", OneLine(s.category_power)},
      {"CATEGORY-OVERLAY: ", OneLine(s.category_overlay)},
      {"LOCATION: ", OneLine(s.location)},
      {"CLAIMED-SCORE: ", std::to_string(claimed)},
      {"CLUB: ", OneLine(s.club)},
      {"CREATED-BY: MixW ", ""},
      {"EMAIL: ", OneLine(s.email)},
      {"NAME: ", OneLine(s.name)},
      {"ADDRESS: ", CabrilloForm(Escape(s.address), "ADDRESS: ")},
      {"OPERATORS: ", OneLine(s.operators)},
      {"SOAPBOX: ", CabrilloForm(Escape(s.soapbox), "SOAPBOX: ")}};
  for (const auto& [tag, value] : kHeader) log += tag + value + "\r\n";
  if (extra != nullptr) {
    log += *extra;
    // A CR LF is added only when the extra header is non-empty and unterminated, so QSO lines
    // still start on a line of their own. "no line end" gains "\r\n", while "EXTRA: 1\r\n" and ""
    // are copied as they are.
    if (!extra->empty() && extra->back() != '\n' && extra->back() != '\r') {
      log += "\r\n";
    }
  }
  // Each QSO line already ends in CR LF.
  for (const std::string& line : qso_lines) log += line;
  return log + "END-OF-LOG:\r\n";
}

// ---- Decoding -------------------------------------------------------------

std::string Value(FuzzInput* in) {
  // The seeds cover a CR LF inside a value, the escape markers themselves, blanks around a value,
  // a quote, a slash, and bytes above 0x7F.
  return AsCText(
      in->Text({"QQ1AAA", "", "Line one\r\nLine two", "<CR>", "a<LF>b", " x ",
                "\"q\"", "599", "MW", "QQ1AAA/P", "\xC0\xFF"}));
}

DateTime DecodeDateTime(FuzzInput* in) {
  DateTime t;
  // Cases 0 to 2 give day counts that no calendar date has, case 3 gives any double, and 4 and 5
  // give 40000 to 41999.999 in steps of a thousandth of a day.
  switch (in->Byte() % 6) {
    case 0:
      t.day_count = std::numeric_limits<double>::quiet_NaN();
      break;
    case 1:
      t.day_count = std::numeric_limits<double>::infinity();
      break;
    case 2:
      t.day_count = -1e300;
      break;
    case 3:
      t.day_count = in->RawDouble();
      break;
    default:
      t.day_count = 40000 + in->U32() % 2000000 / 1000.0;
      break;
  }
  const uint8_t status = in->Byte();
  // A status byte below 200 (200 of 256 values) gives a valid status. Bytes 200 to 239 give status
  // % 3, that is 0, 1 or 2. From 240 up, the status is any 32-bit value.
  t.status = status < 200   ? kDateTimeValid
             : status < 240 ? status % 3
                            : in->I32();
  return t;
}

HeaderDialogFields DecodeFields(FuzzInput* in) {
  HeaderDialogFields f;
  // The fields are decoded in a fixed order, which differs from DecodeSettings, so the same bytes
  // fill different fields in the two decoders.
  for (std::string* field :
       {&f.callsign, &f.claimed, &f.club, &f.category_operator, &f.contest,
        &f.email, &f.name, &f.operators, &f.soapbox, &f.address,
        &f.category_band, &f.category_power, &f.category_overlay,
        &f.location}) {
    *field = Value(in);
  }
  return f;
}

StationSettings DecodeSettings(FuzzInput* in) {
  StationSettings s;
  for (std::string* field :
       {&s.callsign, &s.name, &s.address, &s.claimed, &s.contest, &s.email,
        &s.club, &s.soapbox, &s.operators, &s.category_operator,
        &s.category_band, &s.category_power, &s.category_overlay,
        &s.location}) {
    *field = Value(in);
  }
  // The file base is decoded apart from the callsign, so the log's name here need not follow
  // FileBase.
  s.file_base = AsCText(in->Text({"QQ1AAA", "ZORMI", "QQ1AAA_P"}));
  return s;
}

// Whether the in-memory file system takes `path`: like the usual file
// systems, it refuses a name longer than 255 characters.
bool NameFits(const FakePlatform& platform, const std::string& path) {
  const size_t name_start = path.find_last_of('\\') + 1;  // 0 without one
  // Only the part after the last backslash is measured against the limit.
  return path.size() - name_start <= platform.longest_name;
}

// ---- Steps ----------------------------------------------------------------

void CheckReplaceAll(FuzzInput* in) {
  const std::string text =
      in->Text({"QQ1AAA/P", "a<CR><LF>b", "aaaa", "\\\\", "<CR<CR>>"});
  const std::string find =
      in->Text({"/", "\\", "<CR>", "<LF>", "a", "aa", "\r", ""});
  const std::string replacement =
      in->Text({"_", "\r\nADDRESS: ", "", "a", "aa", "<CR>"});
  size_t expected_count = 0;
  const std::string expected =
      NaiveReplaceAll(text, find, replacement, &expected_count);
  // The count starts at 12345 so that a ReplaceAll that never stores a count fails the next check.
  size_t count = 12345;
  Check(ReplaceAll(text, find, replacement, &count) == expected,
        "ReplaceAll agrees with the plain scan", text + " | " + find);
  Check(count == expected_count, "ReplaceAll counts its replacements",
        std::to_string(count) + " for " + text + " | " + find);
  Check(ReplaceAll(text, find, replacement) == expected,
        "ReplaceAll without a count");
}

void CheckQsoLine(FuzzInput* in) {
  StationSettings s;
  s.callsign = Value(in);
  // Zero to two earlier lines let the check show that AddCabrilloQso appends one line and leaves
  // the lines before it alone.
  std::vector<std::string> lines(in->Byte() % 3, "earlier line\r\n");
  const std::vector<std::string> earlier = lines;
  const std::string call = Value(in);
  // The frequency is either any int32, with negatives and more than 5 digits, or a value from 0 to
  // 65535.
  const int32_t freq = in->Bool() ? in->I32() : in->U16();
  const std::string mode =
      AsCText(in->Text({"CW", "BPSK63", "BPSK62", "SSB", "RTTY", "cw", ""}));
  ContestMode contest_mode;
  const std::string_view code = ParseContestMode(mode, &contest_mode)
                                    ? CabrilloModeCode(contest_mode)
                                    : std::string_view("??");
  Check(code == ModeCode(mode), "mode code", mode);
  const DateTime time = DecodeDateTime(in);
  const std::string rst_sent = Value(in), exch_sent = Value(in);
  const std::string rst_rcvd = Value(in), exch_rcvd = Value(in);

  AddCabrilloQso(&lines, s.callsign, call, freq, code, time, rst_sent,
                 exch_sent, rst_rcvd, exch_rcvd);
  Check(lines.size() == earlier.size() + 1 &&
            std::equal(earlier.begin(), earlier.end(), lines.begin()),
        "AddCabrilloQso appends one line");
  const std::string& line = lines.back();
  Check(line.compare(0, 5, "QSO: ") == 0, "a QSO line starts \"QSO: \"", line);
  // A size of at least 7 makes room for both the 5-byte prefix and the CR LF without the two
  // overlapping.
  Check(line.size() >= 7 && line.compare(line.size() - 2, 2, "\r\n") == 0,
        "a QSO line ends in CR LF", line);
  const std::string expected =
      QsoLine(s.callsign, call, freq, code, time, rst_sent, exch_sent, rst_rcvd,
              exch_rcvd);
  Check(line == expected, "QSO line layout",
        line + "\n---- expected ----\n" + expected);
}

// One log file write, with or without a fault. Success leaves exactly the
// expected file; failure leaves every file as it was, and no other file.
void CheckWriteLog(FuzzInput* in) {
  FakePlatform platform;
  StationSettings s = DecodeSettings(in);
  std::vector<std::string> lines;
  // Zero to four QSO lines are added, all with mode code "CW".
  for (size_t n = in->Byte() % 5; n > 0; --n) {
    AddCabrilloQso(&lines, s.callsign, Value(in), in->U16(), "CW",
                   DecodeDateTime(in), Value(in), Value(in), Value(in),
                   Value(in));
  }
  const int32_t claimed = in->I32();
  std::string extra;
  const bool has_extra = in->Bool();
  if (has_extra) {
    extra = in->Text({"EXTRA: 1\r\n", "no line end", "", "\0\r\n"});
    // The extra header file is only read by the write, so it must come out unchanged.
    platform.files[kCabrilloExtraHeaderPath] = extra;
  }
  const std::string target = s.file_base + ".cbr";
  // Half the time an old log sits at the target, so success must replace it and failure must keep
  // it.
  if (in->Bool()) platform.files[target] = kOldLog;
  // The settings file is in before and is not touched by the write, so it must end as it began.
  platform.files[kSettingsPath] = "[Settings]\r\nClaimed=1\r\n";
  const std::string expected =
      LogFile(s, lines, has_extra ? &extra : nullptr, claimed);

  // The write can only succeed when the name fits the file system.
  bool written = NameFits(platform, target);
  switch (in->Byte() % 4) {
    case 0:
      break;
    case 1:
      // The disk space falls between 0 and 63 bytes past the log's size. The write then succeeds
      // exactly when the space is at least the log's size, so the boundary itself gets tested.
      platform.disk_space = in->U32() % (expected.size() + 64);
      written = written &&
                static_cast<size_t>(platform.disk_space) >= expected.size();
      break;
    case 2:
      // A locked target fails the write even when an old log already sits there.
      platform.unwritable.insert(target);
      written = false;
      break;
    default:  // only read, so a locked extra file changes nothing
      platform.unwritable.insert(kCabrilloExtraHeaderPath);
      break;
  }
  // A snapshot of every file, taken before the write, serves as the baseline for both outcomes.
  const std::map<std::string, std::string> before = platform.files;
  WriteCabrilloLog(&platform, s, lines, claimed);

  std::map<std::string, std::string> expected_files = before;
  if (written) {
    expected_files[target] = expected;
    // If the write left no file, operator[] adds an empty entry here, and the loop below reports
    // it as a wrong log.
    const std::string& log = platform.files[target];
    Check(log.size() >= 13 &&
              log.compare(log.size() - 13, 13, "END-OF-LOG:\r\n") == 0,
          "the log ends \"END-OF-LOG:\\r\\n\"", log);
  }
  // Every file present must be expected and hold the expected bytes. After a failed write,
  // expected_files equals the snapshot.
  for (const auto& [path, bytes] : platform.files) {
    Check(expected_files.count(path) == 1,
          written ? "no temporary file left" : "a failed write leaves no file",
          path);
    Check(
        expected_files[path] == bytes,
        written ? "the log as the rules lay it out"
                : "a failed write leaves the old files intact",
        path + "\n" + bytes + "\n---- expected ----\n" + expected_files[path]);
  }
  // A file that the write deleted shows up only here, because the loop above walks the files that
  // are left.
  Check(platform.files.size() == expected_files.size(),
        "every earlier file is still there");
}

// The lines of stored records: one per record, from the record's own
// fields and the confirmed callsign, and the same file from the same lines.
void CheckRecordLines(FuzzInput* in) {
  FakePlatform platform;
  StationSettings s = DecodeSettings(in);
  std::vector<std::string> lines;
  std::vector<std::string> expected_lines;
  // Zero to eleven records are built.
  for (size_t n = in->Byte() % 12; n > 0; --n) {
    QsoRecord r;
    r.call = Value(in);
    r.band = AsCText(in->Text({"80", "40", ""}));
    r.mode = static_cast<ContestMode>(in->Byte() % kContestModeNames.size());
    r.rst_sent = Value(in);
    r.rst_rcvd = Value(in);
    r.exch_sent = Value(in);
    r.exch_rcvd = Value(in);
    // The expected line is built without mult, so its value must not show up in the line.
    r.mult = r.exch_rcvd;
    // The frequency is either any int32 or the fixed 3512.
    r.freq_khz = in->Bool() ? in->I32() : 3512;
    r.time = DecodeDateTime(in);
    AddCabrilloQso(&lines, s, r);
    expected_lines.push_back(QsoLine(s.callsign, r.call, r.freq_khz,
                                     ModeCode(ModeName(r.mode)), r.time,
                                     r.rst_sent, r.exch_sent, r.rst_rcvd,
                                     r.exch_rcvd));
  }
  Check(lines == expected_lines, "one QSO line per record, in order");
  const int32_t claimed = in->I32();
  // The platform is fresh, with no extra header file and no fault, so the log must follow LogFile
  // with no extra lines.
  WriteCabrilloLog(&platform, s, lines, claimed);
  const std::string target = s.file_base + ".cbr";
  // A name too long for the file system leaves no file at all, not even a temporary one.
  if (!NameFits(platform, target)) {
    Check(platform.files.empty(), "a name too long leaves no file");
    return;
  }
  // The log is copied because the second write replaces the entry.
  const std::string first = platform.files[target];
  Check(first == LogFile(s, expected_lines, nullptr, claimed),
        "the log of the records' lines", first);
  WriteCabrilloLog(&platform, s, lines, claimed);
  Check(platform.files[target] == first, "a second write gives the same log",
        platform.files[target]);
}

// The header edit: what the dialog shows comes from the settings file, OK
// stores what the operator left, CANCEL writes nothing. A second edit shows what was stored.
void CheckEditHeader(FuzzInput* in) {
  FakePlatform platform;
  FakeHeaderDialog dialog;
  std::string ini;
  if (in->Bool()) {
    // The seeds are a settings file with a stored claim, escaped multi-line text, a lower-case
    // section and keys with LF-only lines, and an empty file.
    ini = in->Text({"[Settings]\r\nName=Ivan\r\nClaimed=12\r\n",
                    "[Settings]\r\nAddress=a<CR><LF>b\r\nOperators=QQ2B\r\n",
                    "[settings]\nsoapbox=x<CR>y\n", ""});
    platform.files[kSettingsPath] = ini;
  }
  // The settings file is locked for bytes below 64, a quarter of the byte values.
  const bool locked = in->Byte() < 64;
  if (locked) platform.unwritable.insert(kSettingsPath);
  const std::string callsign =
      AsCText(in->Text({"QQ1AAA", "QQ1AAA/P", "QQ1AAA\\M", "  ", "",
                        " \tQQ1AAA \r\n", "/\\", "QQ1AAA:P", "Q\tQ"}));
  const bool ok = in->Bool();
  const HeaderDialogFields answer = DecodeFields(in);
  HeaderDialogFields shown;
  // The responder records what the dialog showed before answering, so the checks below can compare
  // it with the settings file.
  dialog.responder = [&](HeaderDialogFields* fields) {
    shown = *fields;
    if (!ok) return DialogResult::kCancel;
    *fields = answer;
    return DialogResult::kOk;
  };
  StationSettings s;
  // These two preset values must be shown as they are and are only replaced by an OK.
  s.category_overlay = "OVERLAY";
  s.location = "LOCATION";
  const std::map<std::string, std::string> before = platform.files;

  Check(EditCabrilloHeader(&platform, &dialog, &s, callsign) == (ok ? 1 : 0),
        "EditCabrilloHeader returns 1 for OK, 0 for CANCEL");

  auto stored = [&](const char* key, std::string_view fallback) {
    // This reads the test's own copy of the settings text with the plug-in's buffer size, so
    // truncation matches. Without a file, ini is empty and the fallbacks apply; Operators falls
    // back to the callsign.
    return ProfileGetString(ini, kSettingsSection, key, fallback,
                            kSettingsReadBufferSize);
  };
  Check(shown.callsign == callsign && shown.contest == "TARVOK MELINDRASTU" &&
            shown.category_operator == "SINGLE-OP" &&
            shown.category_band == "ALL" && shown.category_power == "HIGH" &&
            shown.category_overlay == "OVERLAY" && shown.location == "LOCATION",
        "fixed and kept fields shown");
  Check(shown.operators == Unescape(stored("Operators", callsign)) &&
            shown.name == Unescape(stored("Name", "")) &&
            shown.claimed == Unescape(stored("Claimed", "")) &&
            shown.email == Unescape(stored("Email", "")) &&
            shown.club == Unescape(stored("Club", "")) &&
            shown.address == Unescape(stored("Address", "")) &&
            shown.soapbox == Unescape(stored("SoapBox", "")),
        "stored fields shown", ini);

  if (!ok) {
    Check(platform.files == before, "CANCEL writes nothing");
    Check(s.file_base.empty() && s.callsign.empty() && s.name.empty() &&
              s.location == "LOCATION",
          "CANCEL changes no setting");
    return;
  }
  // The file base follows the callsign passed in, not the callsign typed in the dialog.
  Check(s.file_base == FileBase(callsign), "file base", s.file_base);
  Check(s.callsign == answer.callsign && s.name == answer.name &&
            s.email == answer.email && s.club == answer.club &&
            s.operators == answer.operators &&
            s.category_operator == answer.category_operator &&
            s.category_band == answer.category_band &&
            s.category_power == answer.category_power &&
            s.category_overlay == answer.category_overlay &&
            s.location == answer.location && s.contest == answer.contest,
        "OK takes the dialog's fields");
  // The claimed score stays at what was shown, whatever the operator typed.
  Check(s.claimed == shown.claimed, "CLAIMED is not taken back");
  Check(s.address == answer.address && s.soapbox == answer.soapbox,
        "multi-line values kept as typed", s.address);
  // With a locked settings file the settings in memory still change, as checked above, but the
  // file does not.
  if (locked) {
    Check(platform.files == before, "a locked settings file stays as it was");
    return;
  }

  // What the next edit shows is what this one stored, for every value the
  // profile file can hold.
  const std::string claimed_before = Unescape(stored("Claimed", ""));
  StationSettings next;
  // The second edit only records what is shown and cancels, so it stores nothing more.
  dialog.responder = [&](HeaderDialogFields* fields) {
    shown = *fields;
    return DialogResult::kCancel;
  };
  EditCabrilloHeader(&platform, &dialog, &next, callsign);
  auto kept = [](std::string_view written, std::string_view read) {
    // Values the profile file cannot hold, or that reach the read buffer size, are exempt. The
    // comparison is on escaped forms, so a typed "<CR>" that comes back as a real CR still counts
    // as kept.
    return !ProfileValueRoundTrips(written) ||
           written.size() >= kSettingsReadBufferSize || written == read;
  };
  // Every value is stored escaped and read back unescaped.
  Check(kept(Escape(answer.name), Escape(shown.name)) &&
            kept(Escape(answer.email), Escape(shown.email)) &&
            kept(Escape(answer.club), Escape(shown.club)) &&
            kept(Escape(answer.operators), Escape(shown.operators)),
        "stored values come back", platform.files[kSettingsPath]);
  Check(shown.claimed == claimed_before, "\"Claimed\" is left alone",
        platform.files[kSettingsPath]);
  const std::string address = Escape(answer.address);
  const std::string soapbox = Escape(answer.soapbox);
  Check(kept(address, Escape(shown.address)) &&
            kept(soapbox, Escape(shown.soapbox)),
        "multi-line values come back", platform.files[kSettingsPath]);
}

}  // namespace
}  // namespace fuzz
}  // namespace stats

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stats::fuzz::FuzzInput in(data, size);
  // The steps end when the input runs out or after kMaxStepsPerInput steps, and each step's first
  // byte modulo 5 picks the check.
  for (size_t step = 0; !in.empty() && step < stats::fuzz::kMaxStepsPerInput;
       ++step) {
    switch (in.Byte() % 5) {
      case 0:
        stats::fuzz::CheckReplaceAll(&in);
        break;
      case 1:
        stats::fuzz::CheckQsoLine(&in);
        break;
      case 2:
        stats::fuzz::CheckWriteLog(&in);
        break;
      case 3:
        stats::fuzz::CheckRecordLines(&in);
        break;
      default:
        stats::fuzz::CheckEditHeader(&in);
        break;
    }
  }
  return 0;
}
