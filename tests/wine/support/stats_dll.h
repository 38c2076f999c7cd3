// The real Stats.dll loaded as the host loads it, in a host folder of its
// own, for the tests that need one.
#ifndef STATS_TESTS_WINE_SUPPORT_STATS_DLL_H_
#define STATS_TESTS_WINE_SUPPORT_STATS_DLL_H_

#include <windows.h>

#include <functional>
#include <string>

#include "tests/wine/support/stats_library.h"

namespace stats_test {

// One QSO as the operator logged it, for AddData0.
struct QsoEntry {
  const char* call;
  unsigned int freq_hz;
  const char* mode;
  const char* band;
  SYSTEMTIME time;  // UTC
  const char* rst_sent;
  const char* rst_rcvd;
  const char* exch_sent;
  const char* exch_rcvd;
};

// How long a test waits for a window or a call of the plug-in.
inline constexpr DWORD kPatienceMs = 10000;

// Polls `done` every 10 ms until it holds or the patience runs out;
// returns whether it holds.
bool WaitUntil(const std::function<bool()>& done);

// 23 February 2012, the day of the sample QSOs, at this UTC time.
inline SYSTEMTIME SampleDay(WORD hour, WORD minute, WORD second = 0) {
  SYSTEMTIME time = {};
  time.wYear = 2012;
  time.wMonth = 2;
  time.wDay = 23;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  return time;
}

// A fresh host folder under the temporary folder with Plugins\Stats.dll in
// it (and no Modepad.exe, so no mode panel starts), made the current
// directory; the library is loaded from there, so every instance starts
// with the plug-in's state at load. The destructor unloads the library and
// removes the folder.
class StatsDll {
 public:
  StatsDll();
  ~StatsDll();
  StatsDll(const StatsDll&) = delete;
  StatsDll& operator=(const StatsDll&) = delete;

  bool loaded() const { return loaded_; }
  HMODULE module() const { return library_.module; }
  // Every export, bound by its decorated name.
  const StatsLibrary& library() const { return library_; }

  int ResetStats(const char* my_call, int cabrillo_requested);
  int AddData(const QsoEntry& qso);
  std::string GetResult(int* score);

  // Files of the host folder, by their names relative to it.
  bool ReadFile(const std::string& name, std::string* bytes) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const;
  bool Remove(const std::string& name) const;
  // Names of the files in the host folder itself.
  std::string ListFiles() const;

 private:
  std::string folder_;
  std::string previous_directory_;
  StatsLibrary library_;
  bool loaded_ = false;
};

}  // namespace stats_test

#endif  // STATS_TESTS_WINE_SUPPORT_STATS_DLL_H_
