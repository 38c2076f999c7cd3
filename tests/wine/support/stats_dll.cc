// Loading the real Stats.dll into a host folder of its own for a test.
#include "tests/wine/support/stats_dll.h"

#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace stats_test {
namespace {

// The shipped DLL, under its Unix path on Wine's drive Z:.
std::string DllPath() {
  // Turns the forward slashes of the build-time path into backslashes before Win32 calls use it.
  std::string path = STATS_DLL_PATH;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// Removes depth first: each file is set to normal attributes so a read-only one can still be
// deleted, and the folder itself goes last. Every failure is ignored, so a missing folder is a
// no-op.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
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

// The host's date-time of a UTC moment, valid.
HostDateTime DateTimeOf(const SYSTEMTIME& time) {
  // SystemTimeToVariantTime takes a non-const pointer, hence the copy. If the conversion fails,
  // day_count stays 0.0.
  SYSTEMTIME copy = time;
  HostDateTime value = {0.0, 0};
  SystemTimeToVariantTime(&copy, &value.day_count);
  return value;
}

}  // namespace

// Makes at most kPatienceMs / 10 = 1000 tries, then one last check, so a condition that comes true
// during the final sleep still counts.
bool WaitUntil(const std::function<bool()>& done) {
  for (DWORD waited = 0; waited < kPatienceMs; waited += 10) {
    if (done()) return true;
    Sleep(10);
  }
  return done();
}

StatsDll::StatsDll() {
  // The process id plus this counter give each instance its own folder, e.g.
  // "stats-cabrillo-1234-1" and then "-2".
  static int instance = 0;
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  folder_ = std::string(temp) + "stats-cabrillo-" +
            std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++instance);
  // Clears any leftovers from an earlier run that used the same name.
  RemoveTree(folder_);
  CreateDirectoryA(folder_.c_str(), nullptr);
  CreateDirectoryA((folder_ + "\\Plugins").c_str(), nullptr);
  const std::string dll = folder_ + "\\Plugins\\Stats.dll";
  // If the copy fails, the constructor returns with loaded_ false and the current directory
  // unchanged; previous_directory_ stays empty, so the destructor restores nothing.
  if (!CopyFileA(DllPath().c_str(), dll.c_str(), FALSE)) return;
  char current[MAX_PATH];
  GetCurrentDirectoryA(sizeof current, current);
  previous_directory_ = current;
  // Switching folders before loading makes every relative path the library uses resolve inside the
  // host folder, where ReadFile, Exists and ListFiles look.
  SetCurrentDirectoryA(folder_.c_str());
  loaded_ = library_.Load(dll);
}

StatsDll::~StatsDll() {
  // The library is freed and the old directory restored before RemoveTree, because Windows refuses
  // to delete a loaded DLL or a folder that is the current directory.
  if (library_.module != nullptr) FreeLibrary(library_.module);
  if (!previous_directory_.empty()) {
    SetCurrentDirectoryA(previous_directory_.c_str());
  }
  RemoveTree(folder_);
}

int StatsDll::ResetStats(const char* my_call, int cabrillo_requested) {
  // Passes a zero-length range, 12:00 to 12:00 UTC on the sample day, with empty strings and zeros
  // for every other argument.
  const SYSTEMTIME start = SampleDay(12, 0);
  HostDateTime from = DateTimeOf(start);
  HostDateTime to = from;
  return library_.reset_stats("", cabrillo_requested, my_call,
                      &from,
                      &to,
                      "", "", "", "", "", "", "", "", "", "", 0, 0, 0, 0.0,
                      0.0, "", "", "");
}

int StatsDll::AddData(const QsoEntry& qso) {
  HostDateTime time = DateTimeOf(qso.time);
  return library_.add_data("QQ1AAA", qso.call,
                   &time, nullptr, nullptr,
                   nullptr,
                   0, qso.freq_hz, qso.mode, qso.rst_sent, qso.rst_rcvd,
                   qso.exch_sent, qso.exch_rcvd, "", "", "", "", "", "", "",
                   "", "", "QQ", 0, 0, 0, 0.0, 0.0, "", "", "", qso.band, "");
}

std::string StatsDll::GetResult(int* score) {
  const char* text = library_.get_result(score);
  // A null result becomes "(null)" so tests can compare it as text.
  return text != nullptr ? text : "(null)";
}

bool StatsDll::ReadFile(const std::string& name, std::string* bytes) const {
  // Returns false only when the file cannot be opened, and in that case leaves *bytes untouched.
  // Otherwise it replaces *bytes with the whole file, read in 4 KB chunks.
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
  // Open and write errors are silently ignored.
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
  // Sorting by byte value makes the list independent of search order: uppercase comes first, so
  // "Plugins" precedes "log.txt". Folders such as Plugins are listed too.
  std::sort(names.begin(), names.end());
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

}  // namespace stats_test
