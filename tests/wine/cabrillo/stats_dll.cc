// Loading the real Stats.dll into a host folder of its own for a test.
#include "tests/wine/cabrillo/stats_dll.h"

#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace stats_wine {
namespace {

// The build leaves the DLL under a Unix path; Wine's drive Z: is the root.
std::string DllPath() {
  // STATS_DLL_PATH is a string literal joined to "Z:" at compile time. With slashes turned into
  // backslashes, "/b/Stats.dll" becomes "Z:\b\Stats.dll".
  std::string path = "Z:" STATS_DLL_PATH;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// Removes the tree depth first. Files are set to normal attributes before deletion, so read-only
// ones go too. Subfolders are emptied by recursion, and the folder itself goes last. For a folder
// that does not exist, the search fails and only RemoveDirectoryA is tried.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      // Skipping these two entries keeps the recursion from revisiting the folder itself or its
      // parent.
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

// The 12-byte date-time of the host: an OLE automation date and a status.
struct HostDateTime {
  // The first 8 bytes hold the double day count and the last 4 a status of zero.
  unsigned char bytes[12] = {};
  explicit HostDateTime(const SYSTEMTIME& time) {
    SYSTEMTIME copy = time;
    double day_count = 0;
    SystemTimeToVariantTime(&copy, &day_count);
    const int status = 0;
    memcpy(bytes, &day_count, 8);
    memcpy(bytes + 8, &status, 4);
  }
};

}  // namespace

StatsDll::StatsDll() {
  // The counter gives each instance in one process its own folder name, ending in -1, -2 and so
  // on.
  static int instance = 0;
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  folder_ = std::string(temp) + "stats-cabrillo-" +
            std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++instance);
  RemoveTree(folder_);
  CreateDirectoryA(folder_.c_str(), nullptr);
  CreateDirectoryA((folder_ + "\\Plugins").c_str(), nullptr);
  const std::string dll = folder_ + "\\Plugins\\Stats.dll";
  // On a failed copy or load the export pointers stay null, so loaded() is false.
  if (!CopyFileA(DllPath().c_str(), dll.c_str(), FALSE)) return;
  char current[MAX_PATH];
  GetCurrentDirectoryA(sizeof current, current);
  previous_directory_ = current;
  // Set before LoadLibraryA, so relative paths resolve inside the host folder while the library is
  // loaded.
  SetCurrentDirectoryA(folder_.c_str());
  module_ = LoadLibraryA(dll.c_str());
  if (module_ == nullptr) return;
  reset_stats_ = Export<ResetStatsFn>(
      "?ResetStats0@@YAHPBDH0PAVCOleDateTime@@10000000000HHHNN000@Z");
  add_data_ = Export<AddDataFn>(
      "?AddData0@@YAHPBD0PAVCOleDateTime@@111II000000000000000HHHNN00000@Z");
  get_result_ = Export<GetResultFn>("?GetResult0@@YAPBDPAH@Z");
  // loaded() looks only at reset_stats_, so clearing it makes loaded() true only when all three
  // exports were found.
  if (add_data_ == nullptr || get_result_ == nullptr) reset_stats_ = nullptr;
}

// The library is freed before the folder is removed, since a loaded DLL's file cannot be deleted.
// previous_directory_ stays empty when the constructor returned before the copy succeeded.
StatsDll::~StatsDll() {
  if (module_ != nullptr) FreeLibrary(module_);
  if (!previous_directory_.empty()) {
    SetCurrentDirectoryA(previous_directory_.c_str());
  }
  RemoveTree(folder_);
}

// reset_stats_ is called without a check, so callers need loaded() to be true. The span begins and
// ends at noon on the sample day, with all other text empty and all numbers zero.
int StatsDll::ResetStats(const char* my_call, int cabrillo_requested) {
  const SYSTEMTIME start = SampleDay(12, 0);
  const HostDateTime from(start);
  const HostDateTime to(start);
  return reset_stats_("", cabrillo_requested, my_call, from.bytes, to.bytes,
                      "", "", "", "", "", "", "", "", "", "", 0, 0, 0, 0.0,
                      0.0, "", "", "");
}

// The station call is always "QQ1AAA". Only the QSO's call, time, frequency, mode, reports,
// exchanges and band come from qso.
int StatsDll::AddData(const HostQso& qso) {
  const HostDateTime time(qso.time);
  return add_data_("QQ1AAA", qso.call, time.bytes, nullptr, nullptr, nullptr,
                   0, qso.freq_hz, qso.mode, qso.rst_sent, qso.rst_rcvd,
                   qso.exch_sent, qso.exch_rcvd, "", "", "", "", "", "", "",
                   "", "", "QQ", 0, 0, 0, 0.0, 0.0, "", "", "", qso.band, "");
}

std::string StatsDll::GetResult(int* score) {
  const char* text = get_result_(score);
  // A null result becomes "(null)", so it can still be compared and printed.
  return text != nullptr ? text : "(null)";
}

// When the file cannot be opened, *bytes is left as it was.
bool StatsDll::ReadFile(const std::string& name, std::string* bytes) const {
  FILE* file = fopen((folder_ + "\\" + name).c_str(), "rb");
  if (file == nullptr) return false;
  bytes->clear();
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes->append(buffer, got);
  }
  fclose(file);
  return true;
}

void StatsDll::WriteFile(const std::string& name,
                         const std::string& bytes) const {
  FILE* file = fopen((folder_ + "\\" + name).c_str(), "wb");
  if (file == nullptr) return;
  fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
}

bool StatsDll::Exists(const std::string& name) const {
  return GetFileAttributesA((folder_ + "\\" + name).c_str()) !=
         INVALID_FILE_ATTRIBUTES;
}

bool StatsDll::Remove(const std::string& name) const {
  return DeleteFileA((folder_ + "\\" + name).c_str()) != 0;
}

// Sorting makes the list independent of search order. It is byte order, so "Plugins" comes before
// "a.txt", and subfolders such as Plugins are listed too.
std::string StatsDll::ListFiles() const {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder_ + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  std::sort(names.begin(), names.end());
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

}  // namespace stats_wine
