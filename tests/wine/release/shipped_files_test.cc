// The shipped Stats.dll, Modepad.exe, logcheck.exe and crosscheck.exe as
// Windows sees them: every function they import exists in Windows XP SP3,
// their PE headers ask for no newer Windows, and their version resources
// carry the release's version.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace stats_test {
namespace {

// One case of every test in the suite: path is handed to the loader-free PE reader and to the
// version APIs, file_name must match OriginalFilename and also becomes the test's name, and
// description must match FileDescription.
struct ShippedFile {
  const char* path;
  const char* file_name;
  const char* description;
};

// Each of these four entries runs through all three parameterized tests below, through the
// instantiation at the end of the file.
const ShippedFile kShippedFiles[] = {
    {STATS_DLL_PATH, "Stats.dll", "Tarvok Melindrastu contest plug-in for MixW"},
    {MODEPAD_EXE_PATH, "Modepad.exe", "Tarvok Melindrastu mode panel"},
    {LOGCHECK_EXE_PATH, "logcheck.exe", "Tarvok Melindrastu log checker"},
    {CROSSCHECK_EXE_PATH, "crosscheck.exe",
     "Tarvok Melindrastu cross-check of contest logs"},
};

// Reads in binary so every byte stays as it is. A file that cannot be opened yields an empty
// string, which Parse then rejects as "no MZ header", because At finds no room for the DOS header.
std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Makes the "DLL!name" text independent of how the image spells the DLL's name. The cast to
// unsigned char keeps toupper defined for bytes above 127.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The names a system DLL of Windows XP SP3 exports, from
// xp_exports/<dll>.txt; an empty set when the project keeps no list for it.
std::set<std::string> XpExports(const std::string& dll) {
  // Lowercases the name and drops a trailing ".dll" to find the list, so "KERNEL32.dll" reads
  // kernel32.txt. A name of four characters or fewer is kept whole.
  std::string name = dll;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0) {
    name.resize(name.size() - 4);
  }
  // When no list file exists, the stream is failed, getline stops at once, and the empty set makes
  // every import from that DLL count as missing.
  std::ifstream list(std::string(XP_EXPORTS_DIR) + "/" + name + ".txt");
  std::set<std::string> names;
  std::string line;
  while (std::getline(list, line)) {
    // Drops a trailing CR so lists saved with CRLF still match exactly. Because lines starting
    // with '#' are skipped, an ordinal import, shown as "#<n>", can never be found in the set.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') names.insert(line);
  }
  return names;
}

// A PE file's headers and import directory, read from its bytes: the loader
// of every Windows version reads the same fields.
class PeImage {
 public:
  // Owns the image bytes; nt_ and sections_ are set by Parse and point into bytes_.
  explicit PeImage(std::string bytes) : bytes_(std::move(bytes)) {}

  // Must return true before any other member is called: Optional, Machine, Directory and Imports
  // dereference nt_ without checking it.
  bool Parse(std::string* error) {
    const auto* dos = At<IMAGE_DOS_HEADER>(0);
    if (dos == nullptr || dos->e_magic != IMAGE_DOS_SIGNATURE) {
      *error = "no MZ header";
      return false;
    }
    // e_lfanew is signed, so a negative value becomes a huge size_t here and At's bounds check
    // rejects it.
    nt_ = At<IMAGE_NT_HEADERS32>(static_cast<size_t>(dos->e_lfanew));
    // Only 32-bit PE32 images pass; a PE32+ optional header fails with "no PE32 header".
    if (nt_ == nullptr || nt_->Signature != IMAGE_NT_SIGNATURE ||
        nt_->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
      *error = "no PE32 header";
      return false;
    }
    // The section table begins right after the optional header, at the length the file header
    // gives for it, not at sizeof the struct.
    sections_ = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        reinterpret_cast<const char*>(&nt_->OptionalHeader) +
        nt_->FileHeader.SizeOfOptionalHeader);
    return true;
  }

  const IMAGE_OPTIONAL_HEADER32& Optional() const { return nt_->OptionalHeader; }
  WORD Machine() const { return nt_->FileHeader.Machine; }

  // The index is not range-checked; callers pass IMAGE_DIRECTORY_ENTRY_* constants.
  const IMAGE_DATA_DIRECTORY& Directory(int index) const {
    return nt_->OptionalHeader.DataDirectory[index];
  }

  // Imports by DLL; a function imported by ordinal shows as "#<ordinal>".
  bool Imports(std::map<std::string, std::vector<std::string>>* imports,
               std::string* error) const {
    const IMAGE_DATA_DIRECTORY& dir = Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    // Steps through the descriptor array until one has Name 0. Any descriptor or thunk that no
    // section maps turns into an error instead of a read past the buffer.
    for (DWORD rva = dir.VirtualAddress;; rva += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
      const auto* descriptor = AtRva<IMAGE_IMPORT_DESCRIPTOR>(rva);
      if (descriptor == nullptr) {
        *error = "import directory outside the file";
        return false;
      }
      if (descriptor->Name == 0) return true;
      const char* dll = StringAtRva(descriptor->Name);
      if (dll == nullptr) {
        *error = "DLL name outside the file";
        return false;
      }
      // operator[] creates the entry. A DLL named by two descriptors collects all its names in one
      // vector, while spellings that differ in case stay as separate keys.
      std::vector<std::string>& names = (*imports)[dll];
      // Prefers the lookup table, which still holds names once FirstThunk has been overwritten
      // with bound addresses. It falls back to FirstThunk when the linker left OriginalFirstThunk
      // at 0.
      DWORD thunk_rva = descriptor->OriginalFirstThunk != 0
                            ? descriptor->OriginalFirstThunk
                            : descriptor->FirstThunk;
      for (;; thunk_rva += sizeof(DWORD)) {
        const auto* thunk = AtRva<DWORD>(thunk_rva);
        if (thunk == nullptr) {
          *error = std::string("import table of ") + dll + " outside the file";
          return false;
        }
        if (*thunk == 0) break;
        // With the high bit set, the low 16 bits are the ordinal: 0x80000010 becomes "#16".
        if (*thunk & IMAGE_ORDINAL_FLAG32) {
          names.push_back("#" + std::to_string(*thunk & 0xffff));
          continue;
        }
        // Otherwise the thunk is the RVA of an IMAGE_IMPORT_BY_NAME; the 2-byte hint is skipped to
        // reach the name.
        const char* name = StringAtRva(*thunk + offsetof(IMAGE_IMPORT_BY_NAME, Name));
        if (name == nullptr) {
          *error = std::string("import name of ") + dll + " outside the file";
          return false;
        }
        names.push_back(name);
      }
    }
  }

 private:
  template <typename T>
  const T* At(size_t offset) const {
    // Subtracts instead of adding, so offset + sizeof(T) cannot overflow. For a 64-byte buffer,
    // offset 60 fits a DWORD but not an 8-byte type.
    if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return nullptr;
    return reinterpret_cast<const T*>(bytes_.data() + offset);
  }

  // File offset of a relative virtual address, through the section table.
  bool Offset(DWORD rva, size_t* offset) const {
    for (WORD i = 0; i < nt_->FileHeader.NumberOfSections; ++i) {
      const IMAGE_SECTION_HEADER& s = sections_[i];
      // Takes the larger of the two sizes, so an RVA inside either the in-memory or the on-disk
      // extent is accepted.
      DWORD size = s.Misc.VirtualSize > s.SizeOfRawData ? s.Misc.VirtualSize
                                                        : s.SizeOfRawData;
      if (rva >= s.VirtualAddress && rva - s.VirtualAddress < size) {
        *offset = s.PointerToRawData + (rva - s.VirtualAddress);
        return true;
      }
    }
    return false;
  }

  template <typename T>
  const T* AtRva(DWORD rva) const {
    size_t offset = 0;
    return Offset(rva, &offset) ? At<T>(offset) : nullptr;
  }

  // Returns the pointer only when a NUL byte lies inside the buffer, so callers may use it as a C
  // string without reading past bytes_.
  const char* StringAtRva(DWORD rva) const {
    size_t offset = 0;
    if (!Offset(rva, &offset) || offset >= bytes_.size()) return nullptr;
    const void* end = std::memchr(bytes_.data() + offset, '\0', bytes_.size() - offset);
    return end != nullptr ? bytes_.data() + offset : nullptr;
  }

  std::string bytes_;
  const IMAGE_NT_HEADERS32* nt_ = nullptr;
  const IMAGE_SECTION_HEADER* sections_ = nullptr;
};

// Every imported function of the file that Windows XP SP3 lacks, as
// "DLL!name" (a DLL the project keeps no list for counts as lacking).
std::vector<std::string> ImportsMissingFromXp(const std::string& path) {
  // If the image cannot be read, this records a non-fatal failure and returns an empty list. The
  // caller's comparison with an empty vector then passes, and the failure comes from ADD_FAILURE
  // alone.
  PeImage image(ReadWhole(path));
  std::string error;
  std::map<std::string, std::vector<std::string>> imports;
  if (!image.Parse(&error) || !image.Imports(&imports, &error)) {
    ADD_FAILURE() << path << ": " << error;
    return {};
  }
  // An image with no imports would pass vacuously, so at least one imported DLL is required.
  EXPECT_FALSE(imports.empty()) << path;
  std::vector<std::string> missing;
  for (const auto& [dll, names] : imports) {
    std::set<std::string> exports = XpExports(dll);
    for (const std::string& name : names) {
      // A "kernel32.dll" import of GetTickCount64 that is absent from kernel32.txt is reported as
      // "KERNEL32.DLL!GetTickCount64".
      if (exports.count(name) == 0) missing.push_back(Upper(dll) + "!" + name);
    }
  }
  return missing;
}

class ShippedFileTest : public ::testing::TestWithParam<ShippedFile> {};

TEST_P(ShippedFileTest, ImportsOnlyWhatWindowsXpExports) {
  // Comparing with an empty vector makes a failure print every missing name.
  EXPECT_EQ(ImportsMissingFromXp(GetParam().path), std::vector<std::string>{});
}

TEST_P(ShippedFileTest, HeaderAsksForNoWindowsNewerThanXp) {
  PeImage image(ReadWhole(GetParam().path));
  std::string error;
  ASSERT_TRUE(image.Parse(&error)) << error;
  const IMAGE_OPTIONAL_HEADER32& header = image.Optional();
  EXPECT_EQ(image.Machine(), IMAGE_FILE_MACHINE_I386);
  // Folds major.minor into one number, e.g. 5.1 → 501 and 6.0 → 600, which orders correctly while
  // minor stays below 100.
  auto version = [](WORD major, WORD minor) { return major * 100 + minor; };
  EXPECT_LE(version(header.MajorOperatingSystemVersion,
                    header.MinorOperatingSystemVersion), version(5, 1))
      << header.MajorOperatingSystemVersion << "." << header.MinorOperatingSystemVersion;
  EXPECT_LE(version(header.MajorSubsystemVersion, header.MinorSubsystemVersion),
            version(5, 1))
      << header.MajorSubsystemVersion << "." << header.MinorSubsystemVersion;
  // Nothing loaded behind the loader's back, which the import check would miss.
  EXPECT_EQ(image.Directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT).Size, 0u);
}

TEST_P(ShippedFileTest, VersionResourceCarriesTheRelease) {
  const ShippedFile& file = GetParam();
  DWORD ignored = 0;
  // Zero means the file has no version resource or the call failed. The handle argument is
  // required but unused.
  DWORD size = GetFileVersionInfoSizeA(file.path, &ignored);
  ASSERT_GT(size, 0u) << "no version resource in " << file.path;
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(file.path, 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  // The root path "\\" yields the fixed-size VS_FIXEDFILEINFO block.
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed),
                             &fixed_size));
  ASSERT_GE(fixed_size, sizeof(VS_FIXEDFILEINFO));
  // The first three 16-bit parts must spell STATS_VERSION and the fourth must be 0. For example,
  // MS 0x00010002 with LS 0x00030000 gives "1.2.3".
  std::string numeric = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                        std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                        std::to_string(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(numeric, STATS_VERSION);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), 0);
  // The product version must equal the file version in all four parts.
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);

  struct Field {
    const char* name;
    std::string expected;
  };
  const Field fields[] = {
      {"FileVersion", STATS_VERSION},
      {"ProductVersion", STATS_VERSION},
      {"ProductName", "Tarvok Melindrastu"},
      {"FileDescription", file.description},
      {"OriginalFilename", file.file_name},
      {"LegalCopyright", "Copyright (C) 2026 the Tarvok Melindrastu plug-in authors"},
  };
  for (const Field& field : fields) {
    // US English, Windows Latin 1: the block Explorer's Details tab reads.
    std::string key = std::string("\\StringFileInfo\\040904E4\\") + field.name;
    char* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), key.c_str(),
                               reinterpret_cast<void**>(&value), &length))
        << field.name;
    // The reported length may include the terminating NUL. strnlen caps the read at that length
    // and keeps the NUL out of the comparison.
    EXPECT_EQ(std::string(value, strnlen(value, length)), field.expected) << field.name;
  }
}

// Test names keep only the letters and digits of file_name, as gtest requires: "Stats.dll" becomes
// "Statsdll" and "crosscheck.exe" becomes "crosscheckexe".
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedFileTest, ::testing::ValuesIn(kShippedFiles),
                         [](const ::testing::TestParamInfo<ShippedFile>& info) {
                           std::string name;
                           for (const char* c = info.param.file_name; *c; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// The check itself: this test program is built with the posix thread model,
// whose runtime imports KERNEL32!GetTickCount64 (Vista and later); the check
// must say so, or it would pass anything.
TEST(XpImportCheck, FindsTheVistaImportOfAPosixThreadModelProgram) {
  // Runs the check on this test executable itself; a result of 0 means its path could not be read.
  char self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
  std::vector<std::string> missing = ImportsMissingFromXp(self);
  // The exact text depends on Upper and on the image naming the DLL as kernel32.dll in any case.
  EXPECT_NE(std::find(missing.begin(), missing.end(), "KERNEL32.DLL!GetTickCount64"),
            missing.end());
}

}  // namespace
}  // namespace stats_test
