// Reads and updates profile-file text of any shape: a value written under a
// key reads back unchanged, and every other key of the file keeps its value.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "fuzz/fuzz_support.h"
#include "platform/posix_platform.h"
#include "platform/profile_file.h"

namespace stats {
namespace fuzz {
namespace {

constexpr size_t kSettingsBuffer = 10000;  // what the plug-in reads with
constexpr char kAbsent[] = "\x01(absent)";
// Probing costs two reads of the whole text per name pair: a few dozen
// pairs catch a lost key, and a long text gets fewer, so that the run
// does not slow to a crawl.
constexpr size_t kMaxProbeSections = 6;
constexpr size_t kMaxProbeKeys = 16;
constexpr size_t kLongText = 4096;
constexpr size_t kMaxProbesInLongText = 12;

// A file as an editor, an earlier run or a damaged disk might leave it.
std::string DecodeFileText(FuzzInput* in) {
  if (in->Byte() < 64) return in->Bytes(in->U16() % 4096);
  std::string text;
  const size_t lines = in->Byte() % 24;
  for (size_t i = 0; i < lines; ++i) {
    text += in->Text({"[Settings]",
                      "[settings]",
                      " [ Settings ] ",
                      "[Other]",
                      "[]",
                      "[Settings",
                      "]",
                      "Name=Ivan",
                      " name = Petr ",
                      "Claimed=12",
                      "Claimed=",
                      "Address=a<CR><LF>b",
                      "Name",
                      "=value",
                      "; Name=x",
                      "NAME==x",
                      "Email=\"quoted\"",
                      "Club='x'",
                      "SoapBox=\xC0\xC1\xFF",
                      "\t Operators\t=\tQQ1AAA\t",
                      "Contest=TARVOK MELINDRASTU",
                      "[Settings]Name=y"});
    static constexpr std::string_view kLineEnds[] = {"\r\n", "\n",   "\r",
                                                     "",     "\r\n", "\r\n"};
    text += kLineEnds[in->Byte() % 6];
  }
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase(a, b);
}

// Names that a profile line can carry unambiguously: printable ASCII, no
// blank at either end, nothing that the line syntax itself uses.
bool PlainName(std::string_view name, std::string_view forbidden) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
  for (char c : name) {
    if (c < 0x20 || c > 0x7E) return false;
    if (forbidden.find(c) != std::string_view::npos) return false;
  }
  return name.front() != ';' && name.front() != '#';
}

// The blanks that the reader trims around names: blank, tab, VT, FF, ^Z.
constexpr std::string_view kBlanks = " \t\v\f\x1a";

bool IsProfileBlank(char c) {
  return kBlanks.find(c) != std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view text) {
  return TrimAscii(text, IsProfileBlank);
}

// Section and key names that the file seems to hold, found the plain way;
// they serve only as probes, read through the real reader before and after.
void CollectNames(std::string_view text, std::vector<std::string>* sections,
                  std::vector<std::string>* keys) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimBlanks(text.substr(start, end - start));
    if (!line.empty() && line.front() == '[') {
      const size_t close = line.find(']');
      if (close != std::string_view::npos) {
        sections->emplace_back(TrimBlanks(line.substr(1, close - 1)));
      }
    } else if (!line.empty()) {
      keys->emplace_back(TrimBlanks(line.substr(0, line.find('='))));
    }
    start = end + 1;
  }
}

void CheckOtherKeysKept(std::string_view before, std::string_view after,
                        std::string_view section, std::string_view key) {
  std::vector<std::string> sections = {"Settings", "Other",
                                       std::string(section)};
  std::vector<std::string> keys = {"Name", "Claimed", "Address", "Email",
                                   "Operators"};
  CollectNames(before, &sections, &keys);
  sections.resize(std::min(sections.size(), kMaxProbeSections));
  keys.resize(std::min(keys.size(), kMaxProbeKeys));
  size_t budget = before.size() > kLongText ? kMaxProbesInLongText
                                            : kMaxProbeSections * kMaxProbeKeys;
  for (const std::string& s : sections) {
    for (const std::string& k : keys) {
      if (budget-- == 0) return;
      // Names are trimmed before they are compared, in a request too.
      if (SameName(TrimBlanks(s), section) && SameName(TrimBlanks(k), key)) {
        continue;
      }
      const std::string was =
          ProfileGetString(before, s, k, kAbsent, kSettingsBuffer);
      const std::string now =
          ProfileGetString(after, s, k, kAbsent, kSettingsBuffer);
      Check(was == now, "other keys keep their values",
            "[" + s + "] " + k + ": " + was + " -> " + now + "\n" +
                std::string(before) + "\n----\n" + std::string(after));
    }
  }
}

// An update touches one line at most: what it takes away from the text
// lies within a single line, and everything around it stays byte for byte.
void CheckRestKeptByteForByte(std::string_view before, std::string_view after) {
  if (before.find('\0') != std::string_view::npos) return;  // cut there
  size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() &&
         before[prefix] == after[prefix]) {
    ++prefix;
  }
  size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] ==
             after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::string_view taken =
      before.substr(prefix, before.size() - prefix - suffix);
  Check(taken.find_first_of("\r\n") == std::string_view::npos,
        "the rest of the file is kept byte for byte",
        std::string(before) + "\n----\n" + std::string(after));
}

// The same update through the POSIX layer, on disk: the file ends up as the
// in-memory update says, reads back the same, and leaves no temporary file.
void CheckOnDisk(std::string_view text, const std::string& section,
                 const std::string& key, const std::string& value,
                 const std::string& updated) {
  EnterWorkFolder();
  PosixPlatform platform;
  {
    std::FILE* file = std::fopen("Plugins/ZORMI.ini", "wb");
    Check(file != nullptr, "work folder writable");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  Check(platform.WriteProfileString("Plugins\\ZORMI.ini", section, key, value),
        "WriteProfileString on a writable file");
  std::string disk;
  Check(platform.ReadWholeFile("Plugins\\ZORMI.ini", &disk) && disk == updated,
        "file on disk is the updated text", disk);
  Check(platform.ReadProfileString("Plugins\\ZORMI.ini", section, key, kAbsent,
                                   kSettingsBuffer) ==
            ProfileGetString(updated, section, key, kAbsent, kSettingsBuffer),
        "ReadProfileString reads the file as ProfileGetString reads the text");
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator("Plugins", error)) {
    Check(entry.path().filename() == "ZORMI.ini", "no temporary file left",
          entry.path().string());
  }
  std::filesystem::remove("Plugins/ZORMI.ini", error);
}

void RunOne(FuzzInput* in) {
  const uint8_t mode = in->Byte();
  const std::string text = DecodeFileText(in);
  const std::string section =
      in->Text({"Settings", "settings", "SETTINGS", "Other", " Settings",
                "Settings]", "", "New Section"});
  const std::string key = in->Text(
      {"Name", "name", "Claimed", "Address", "SoapBox", "Operators", "Email",
       "Club", "Contest", "Category", "New", " Name", "a=b", ""});
  const std::string value = in->Text(
      {"Ivan", "", "12", "a<CR><LF>b", "\"quoted\"", "'q'", "\"", " padded ",
       "a=b", "[Settings]", "x\r\ny=z", "\xC0\xFF", "; not a comment"});
  const std::string fallback = in->Text({"", "default", "QQ1AAA"});
  static constexpr size_t kBuffers[] = {kSettingsBuffer, 0, 1, 2, 3, 5, 100};
  const size_t buffer =
      mode & 0x80 ? in->U16() % 20000 : kBuffers[in->Byte() % 7];

  // Any text reads without harm, and never more than the buffer holds.
  const std::string got =
      ProfileGetString(text, section, key, fallback, buffer);
  Check(got.size() <= (buffer == 0 ? 0 : buffer - 1), "a read fits its buffer",
        got);

  const std::string updated = ProfileSetString(text, section, key, value);
  CheckRestKeptByteForByte(text, updated);
  if (!PlainName(section, "[]") || !PlainName(key, "=[]")) return;
  Check(!ProfileValueRoundTrips(value) ||
            ProfileSetString(updated, section, key, value) == updated,
        "writing the same value twice changes nothing more", updated);
  // A value with a line break would add lines of its own.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos) {
    CheckOtherKeysKept(text, updated, section, key);
  }
  if (!ProfileValueRoundTrips(value)) return;

  const std::string whole = value.substr(0, kSettingsBuffer - 1);
  Check(ProfileGetString(updated, section, key, kAbsent, kSettingsBuffer) ==
            whole,
        "a written value reads back unchanged",
        "[" + section + "] " + key + "=" + value + "\n" + updated);
  Check(ProfileGetString(updated, AsciiUpper(section), AsciiUpper(key),
                         kAbsent, kSettingsBuffer) == whole,
        "names match without regard to case", updated);
  Check(ProfileGetString(updated, section, key, kAbsent, buffer) ==
            value.substr(0, buffer == 0 ? 0 : buffer - 1),
        "a value longer than the buffer comes back cut",
        std::to_string(buffer));
  if ((mode & 0x0F) == 0) CheckOnDisk(text, section, key, value, updated);
}

}  // namespace
}  // namespace fuzz
}  // namespace stats

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stats::fuzz::FuzzInput in(data, size);
  stats::fuzz::RunOne(&in);
  return 0;
}
