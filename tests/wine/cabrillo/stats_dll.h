// The real Stats.dll loaded as the host loads it, in a host folder of its own.
#ifndef STATS_TESTS_WINE_CABRILLO_STATS_DLL_H_
#define STATS_TESTS_WINE_CABRILLO_STATS_DLL_H_

#include <windows.h>

#include <string>

namespace stats_wine {

// The exports the Cabrillo tests call, with the host's full argument lists
// (C calling convention); the date-times point at the 12-byte host form.
using ResetStatsFn = int(__cdecl*)(const char*, int, const char*, const void*,
                                   const void*, const char*, const char*,
                                   const char*, const char*, const char*,
                                   const char*, const char*, const char*,
                                   const char*, const char*, int, int, int,
                                   double, double, const char*, const char*,
                                   const char*);
using AddDataFn = int(__cdecl*)(
    const char*, const char*, const void*, const void*, const void*,
    const void*, unsigned int, unsigned int, const char*, const char*,
    const char*, const char*, const char*, const char*, const char*,
    const char*, const char*, const char*, const char*, const char*,
    const char*, const char*, const char*, int, int, int, double, double,
    const char*, const char*, const char*, const char*, const char*);
using GetResultFn = const char*(__cdecl*)(int*);

// One QSO as the host hands it to AddData0.
struct HostQso {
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

  bool loaded() const { return reset_stats_ != nullptr; }
  HMODULE module() const { return module_; }

  int ResetStats(const char* my_call, int cabrillo_requested);
  int AddData(const HostQso& qso);
  std::string GetResult(int* score);

  // Files of the host folder, by their names relative to it.
  bool ReadFile(const std::string& name, std::string* bytes) const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const;
  bool Remove(const std::string& name) const;
  // Names of the files in the host folder itself.
  std::string ListFiles() const;

 private:
  // The export of that decorated name, as the host binds to it.
  template <typename Function>
  Function Export(const char* name) const {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  std::string folder_;
  std::string previous_directory_;
  HMODULE module_ = nullptr;
  ResetStatsFn reset_stats_ = nullptr;
  AddDataFn add_data_ = nullptr;
  GetResultFn get_result_ = nullptr;
};

}  // namespace stats_wine

#endif  // STATS_TESTS_WINE_CABRILLO_STATS_DLL_H_
