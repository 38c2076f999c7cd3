// Wine tests of our profile-file code against the Windows profile API.
// A settings file must read the same whichever build wrote it: our reader and
// writer against GetPrivateProfileStringA and WritePrivateProfileStringA.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/profile_file.h"

namespace {

using namespace std::string_literals;

// A file of its own for every text: the profile API caches what it read.
class ScratchFiles {
 public:
  // Each path starts with the temporary folder and this process's id, so test processes running
  // side by side never hand out the same name.
  ScratchFiles() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    prefix_ = std::string(temp) + "stats-profile-" +
              std::to_string(GetCurrentProcessId()) + "-";
  }
  // Every path handed out is deleted, including ones never written; a failed delete is ignored.
  ~ScratchFiles() {
    for (const std::string& path : paths_) DeleteFileA(path.c_str());
  }
  // Paths are numbered by how many came before, so the first ends in "0.ini" and the next in
  // "1.ini".
  std::string NewPath() {
    paths_.push_back(prefix_ + std::to_string(paths_.size()) + ".ini");
    // A file left at this name by an earlier process with the same id is removed, so each path
    // starts absent, as the writer test expects.
    DeleteFileA(paths_.back().c_str());
    return paths_.back();
  }

 private:
  std::string prefix_;
  std::vector<std::string> paths_;
};

// Binary mode keeps CR, LF and NUL bytes as stored. A file that cannot be opened reads as
// "(missing)" rather than as empty, so a comparison tells an absent file from an empty one.
std::string ReadBytes(const std::string& path) {
  std::string bytes;
  FILE* file = fopen(path.c_str(), "rb");
  if (file == nullptr) return "(missing)";
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
  }
  fclose(file);
  return bytes;
}

// Binary mode, so the text's own line ends and embedded NUL bytes reach the file unchanged.
void WriteBytes(const std::string& path, const std::string& bytes) {
  FILE* file = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
}

// buffer_size is the size handed to GetPrivateProfileStringA and counts its terminating NUL. The
// one extra byte keeps the string's own terminator after everything the API may write.
std::string WindowsRead(const std::string& path, const char* section,
                        const char* key, const char* default_value,
                        size_t buffer_size) {
  std::string buffer(buffer_size + 1, '\0');
  const DWORD length =
      GetPrivateProfileStringA(section, key, default_value, &buffer[0],
                               static_cast<DWORD>(buffer_size), path.c_str());
  // The returned count excludes the terminating NUL, so this keeps only the copied characters and
  // drops the NUL and the unused tail.
  buffer.resize(length);
  return buffer;
}

// One call for either writer: the section, the key and the value to set.
struct Write {
  const char* section;
  const char* key;
  std::string value;
};

// The settings as the plug-in writes them, in its order, then the updates
// of later runs.
const Write kSettingsWrites[] = {
    {"Settings", "Operators", "QQ1AAA QQ1BBB"},
    {"Settings", "Name", "\xC8\xE2\xE0\xED \xCF\xE5\xF2\xF0\xEE\xE2"},
    {"Settings", "Address", "Line one<CR><LF>Line two"},
    {"Settings", "Category", "SINGLE-OP"},
    {"Settings", "Contest", "TARVOK MELINDRASTU"},
    {"Settings", "Email", ""},
    {"Settings", "Club", " \t padded club"},
    {"Settings", "SoapBox", "\"quoted\" soapbox; with = signs [and] brackets"},
    {"Settings", "Claimed", "10"},
    {"settings", "CLAIMED", "1234"},
    {"Settings", "Name", "Petr"},
    {"Settings", "Email", "qq1aaa@example.org"},
    {"Other", "Key", "value"},
    {"Settings", "Late", "after another section"},
    {"Settings", "Claimed", "1234"},
    {"Settings", "SoapBox", std::string(9999, 's')},
    {"Settings", "Address", std::string(12000, 'a')},
};

// Both writers get the same writes in the same order, starting from an absent file and an empty
// string. After every step the text in memory must equal the file's bytes, so a difference is
// reported at the first write that causes it.
TEST(ProfileFileWineTest, WritesTheSameBytesAsWindows) {
  ScratchFiles files;
  const std::string path = files.NewPath();
  std::string ours;
  for (const Write& write : kSettingsWrites) {
    // The trace shows at most 40 characters of the value, since the 9999- and 12000-character
    // values would flood the message.
    SCOPED_TRACE(std::string(write.key) + "=" + write.value.substr(0, 40));
    ASSERT_TRUE(WritePrivateProfileStringA(write.section, write.key,
                                           write.value.c_str(), path.c_str()));
    // ProfileSetString takes the whole previous text and returns the whole new text, so ours
    // carries the state from one write to the next.
    ours = stats::ProfileSetString(ours, write.section, write.key,
                                   write.value);
    EXPECT_EQ(ours, ReadBytes(path));
  }
}

// Files as people and programs leave them: comments, odd blanks, quotes,
// other line ends, repeated names, long values.
const std::string kFileTexts[] = {
    "",
    "[Settings]\r\nName=Ivan\r\n",
    "; station\r\n\r\n  [ Settings ]  \r\n  name  =  spaced value  \r\n"
    "NoEquals\r\nx=1\r\n\r\n[Tail]\r\ny=2",
    "[settings]\nNAME=lf only\nAddress=a<CR><LF>b\n",
    "[Settings]\rName=cr only\rClub=c\r",
    "[Settings]\r\nName=first\r\nName=second\r\n[Settings]\r\nClub=hidden\r\n",
    "[Settings]\r\nName\r\nName=2\r\nClub=\r\n",
    "[Settings]\r\nName=\"quoted\"\r\nClub='single'\r\nEmail=\"open\r\n"
    "SoapBox=\"\"\r\nAddress=\"a\"b\"\r\nOperators= \" spaced \" \r\n"
    "Claimed=\"abcdefghij\"\r\n",
    "[Settings]\r\n\tName\x0b=\x0c\x1a v\xA0\t\r\n;Club=comment\r\n"
    "Email=a=b;c\r\n",
    "\xEF\xBB\xBF[Settings]\r\nName=after a mark\r\n",
    "[Settings]\r\nName=a\0b \r\nClub=2\r\n[Set\0x]\r\nK\0y=1\r\n"s,
    "[Settings\r\nName=open header\r\n[Other]junk\r\nName=x\r\n",
    "Name=nameless\r\n[Settings]\r\nClub=c",
    "[Settings]\r\nName=" + std::string(12000, 'n') + "\r\nClub=" +
        std::string(9999, 'c') + "\r\n",
};

TEST(ProfileFileWineTest, FilesReadTheSameBothWays) {
  ScratchFiles files;
  // Each text as it is, after our writer has updated it, and after
  // Windows' writer has.
  std::vector<std::string> texts;
  // Each text yields three entries: the text itself, our update of it, and Windows' update of the
  // same bytes on disk. The 14 texts give 42 entries in all.
  for (const std::string& text : kFileTexts) {
    texts.push_back(text);
    std::string ours = text;
    const std::string path = files.NewPath();
    WriteBytes(path, text);
    // These three writes replace a key that most texts have, add a key whose value holds quotes,
    // and add a section that most texts lack.
    for (const Write& write : {Write{"Settings", "Name", "  new name"},
                               Write{"Settings", "Added", "\"added\""},
                               Write{"Other", "Key", "v"}}) {
      // Both writers start from the same bytes, the text as written to the file.
      ours = stats::ProfileSetString(ours, write.section, write.key,
                                     write.value);
      WritePrivateProfileStringA(write.section, write.key, write.value.c_str(),
                                 path.c_str());
    }
    texts.push_back(ours);
    texts.push_back(ReadBytes(path));
  }

  // The sections include a padded lower-case spelling, a name that exists only as the start of a
  // header with a NUL in it, a missing name and the empty name.
  const char* const kSections[] = {"Settings", " settings ", "Other", "Tail",
                                   "Set",      "Missing",    ""};
  const char* const kKeys[] = {"Name",  "name ",   "Club",     "Email",
                               "Added", "Address", "SoapBox",  "Operators",
                               "Claimed", "x",     "NoEquals", ";Club",
                               "Key",   "K",       "Missing"};
  const char* const kDefaults[] = {"", "dflt  ", "\"quoted default\""};
  // Size 1 leaves room for the terminator alone. The middle sizes cut short values, and 10000 is
  // still below the 12000-character values, so even the largest buffer cuts those.
  const size_t kSizes[] = {1, 5, 11, 10000};
  // Each entry is read with 7 sections, 15 keys, 3 defaults and 4 sizes, which makes 1260 reads
  // through each reader for every one of the 42 entries.
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE("file text " + std::to_string(i) + ": " +
                 texts[i].substr(0, 60));
    const std::string path = files.NewPath();
    WriteBytes(path, texts[i]);
    for (const char* section : kSections) {
      for (const char* key : kKeys) {
        for (const char* default_value : kDefaults) {
          for (size_t size : kSizes) {
            const std::string windows =
                WindowsRead(path, section, key, default_value, size);
            // Our reader gets the text in memory, the same bytes just written to the file that
            // Windows reads.
            const std::string ours = stats::ProfileGetString(
                texts[i], section, key, default_value, size);
            // ADD_FAILURE keeps each report short, with the query and 40 characters of each
            // result, and the loops go on through every combination.
            if (ours != windows) {
              ADD_FAILURE() << "[" << section << "] " << key << " default '"
                            << default_value << "' size " << size
                            << ": ours '" << ours.substr(0, 40)
                            << "', Windows '" << windows.substr(0, 40) << "'";
            }
          }
        }
      }
    }
  }
}

}  // namespace
