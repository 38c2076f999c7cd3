// Loading Plugins\Stats.dll and calling it as the logging program does.
#include "host/plugin_library.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace stats::host {
namespace {

// Relative to the current directory.
constexpr char kPluginPath[] = "Plugins\\Stats.dll";

}  // namespace

std::string PluginPath() {
  char folder[MAX_PATH];
  DWORD size = GetCurrentDirectoryA(sizeof(folder), folder);
  // GetCurrentDirectoryA returns 0 on failure and the needed size when the folder does not fit; in
  // both cases the relative path is used.
  return size > 0 && size < sizeof(folder)
             ? std::string(folder, size) + "\\" + kPluginPath
             : std::string(kPluginPath);
}

std::string PluginVersion() {
  const std::string path = PluginPath();
  DWORD ignored = 0;
  // A size of 0 means the file cannot be read or has no version resource; GetLastError gives the
  // reason.
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) {
    throw Failure{kExitPlugin, "cannot read the version of " + path + ": " +
                                   WindowsErrorText(GetLastError())};
  }
  std::vector<char> info(size);
  struct Translation {
    WORD language;
    WORD code_page;
  };
  Translation* translations = nullptr;
  UINT translations_size = 0;
  // Each translation entry is two WORDs, so a table shorter than one entry has nothing to read,
  // and only the first entry is used.
  if (!GetFileVersionInfoA(path.c_str(), 0, size, info.data()) ||
      !VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translations),
                      &translations_size) ||
      translations_size < sizeof(Translation)) {
    throw Failure{kExitPlugin, path + " has no version resource"};
  }
  char key[64];
  // For language 0x0409 and code page 0x04b0 this gives "\StringFileInfo\040904b0\ProductVersion".
  std::snprintf(key, sizeof(key), "\\StringFileInfo\\%04x%04x\\ProductVersion",
                translations[0].language, translations[0].code_page);
  char* version = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), key, reinterpret_cast<void**>(&version),
                      &length) ||
      length == 0) {
    throw Failure{kExitPlugin, path + " has no product version"};
  }
  // `length` may count a terminating NUL; strnlen stops at the first NUL, so the result carries
  // none.
  return std::string(version, strnlen(version, length));
}

Plugin::Plugin() : path_(PluginPath()) {
  // Loaded from the full path built by PluginPath; a failure throws kExitPlugin with the system's
  // text.
  module_ = LoadLibraryA(path_.c_str());
  if (module_ == nullptr) {
    throw Failure{kExitPlugin, "cannot load " + path_ + ": " +
                                   WindowsErrorText(GetLastError())};
  }
}

// The QSO's fields go in at the argument positions the plug-in reads, with null or zero everywhere
// else; the result is whatever the plug-in returns. The c_str pointers stay valid only while `qso`
// lives, which covers the call.
int CallQsoData(QsoDataFn fn, const adif::AdifQso& qso, OleDateTime* time) {
  // The host keeps texts it has no value for as empty texts, never null, in
  // the arguments the plug-in reads; `extra` has no ADIF source.
  return fn(qso.my_call.c_str(), qso.call.c_str(), time, nullptr, nullptr,
            nullptr, 0, qso.freq_hz, qso.mode.c_str(), qso.rst_sent.c_str(),
            qso.rst_rcvd.c_str(), qso.exch_sent.c_str(), qso.exch_rcvd.c_str(),
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, qso.prefix.c_str(), 0, 0, 0, 0.0, 0.0, nullptr,
            "", nullptr, qso.band.c_str(), nullptr);
}

}  // namespace stats::host
