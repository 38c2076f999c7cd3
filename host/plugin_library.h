// Plugins\Stats.dll as the logging program binds it: by the decorated
// export names, with the full C argument lists.
//
// The argument lists are written out here on their own, not taken from the
// plug-in's headers: the stand-in host checks the plug-in's side of the
// interface, so it must not share that side's declarations.
#ifndef STATS_HOST_PLUGIN_LIBRARY_H_
#define STATS_HOST_PLUGIN_LIBRARY_H_

#include <windows.h>

#include <cstdint>
#include <string>

#include "adif/adif_qso.h"
#include "host/console.h"

namespace stats::host {

// The host's date-time as it crosses the interface: 12 bytes, the status
// directly behind the double.
#pragma pack(push, 4)
struct OleDateTime {
  double day_count;
  int32_t status;
};
#pragma pack(pop)
static_assert(sizeof(OleDateTime) == 12, "the plug-in reads 12 bytes");

// The exports with their full argument lists, numbered as the host numbers
// them. Every argument is pushed, used or not, so the plug-in finds each one
// where it expects it.
using ResetStatsFn = int(__cdecl*)(
    const char* a1, int cabrillo_requested, const char* my_call,
    OleDateTime* a4, OleDateTime* a5, const char* a6, const char* a7,
    const char* a8, const char* a9, const char* a10, const char* a11,
    const char* a12, const char* a13, const char* a14, const char* a15, int a16,
    int a17, int a18, double a19, double a20, const char* a21, const char* a22,
    const char* a23);

using QsoDataFn = int(__cdecl*)(
    const char* my_call, const char* call, OleDateTime* time, OleDateTime* a4,
    OleDateTime* a5, OleDateTime* a6, unsigned int a7, unsigned int freq_hz,
    const char* mode, const char* rst_sent, const char* rst_rcvd,
    const char* exch_sent, const char* exch_rcvd, const char* a14,
    const char* a15, const char* a16, const char* a17, const char* a18,
    const char* a19, const char* a20, const char* a21, const char* a22,
    const char* prefix, int a24, int a25, int a26, double a27, double a28,
    const char* a29, const char* extra, const char* a31, const char* band,
    const char* a33);

using GetResultFn = const char*(__cdecl*)(int* score);

using CheckCallFn = int(__cdecl*)(
    const char* call, unsigned int a2, unsigned int a3, const char* mode,
    const char* a5, const char* a6, const char* a7, const char* a8,
    const char* a9, const char* a10, const char* a11, const char* a12,
    const char* a13, const char* a14, int a15, int a16, int a17, double a18,
    double a19, const char* a20, const char* a21, const char* a22,
    const char* a23, const char* a24, const char* band, const char* a26,
    char* a27, char* warning);

constexpr char kResetStatsName[] =
    "?ResetStats0@@YAHPBDH0PAVCOleDateTime@@10000000000HHHNN000@Z";
constexpr char kAddDataName[] =
    "?AddData0@@YAHPBD0PAVCOleDateTime@@111II000000000000000HHHNN00000@Z";
constexpr char kRemoveDataName[] =
    "?RemoveData0@@YAHPBD0PAVCOleDateTime@@111II000000000000000HHHNN00000@Z";
constexpr char kGetResultName[] = "?GetResult0@@YAPBDPAH@Z";
constexpr char kCheckCallName[] =
    "?CheckCallFunc0@@YAHPBDII00000000000HHHNN0000000PAD1@Z";

// The caption of the plug-in's Cabrillo header dialog.
constexpr char kHeaderDialogCaption[] = "Tarvok Melindrastu";

// Plugins\Stats.dll of the current folder: the plug-in is taken from there
// only, never searched for.
std::string PluginPath();

// The product version stamped into the plug-in (its VERSIONINFO resource),
// read without loading it. Throws Failure (kExitPlugin).
std::string PluginVersion();

// The loaded plug-in; throws Failure (kExitPlugin) when it cannot be loaded
// or lacks an export.
class Plugin {
 public:
  Plugin();
  ~Plugin() { FreeLibrary(module_); }
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  template <typename Fn>
  Fn Resolve(const char* decorated_name) {
    FARPROC address = GetProcAddress(module_, decorated_name);
    if (address == nullptr) {
      throw Failure{kExitPlugin, path_ + " has no export " + decorated_name};
    }
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
  }

 private:
  std::string path_;
  HMODULE module_ = nullptr;
};

// AddData0 or RemoveData0 with one QSO of the log, as the host calls them.
int CallQsoData(QsoDataFn fn, const adif::AdifQso& qso, OleDateTime* time);

}  // namespace stats::host

#endif  // STATS_HOST_PLUGIN_LIBRARY_H_
