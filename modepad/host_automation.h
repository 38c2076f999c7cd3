// The client of MixW's automation object "MixW2.Application".
#ifndef STATS_MODEPAD_HOST_AUTOMATION_H_
#define STATS_MODEPAD_HOST_AUTOMATION_H_

#include <windows.h>
#include <oaidl.h>

#include <string>

namespace modepad {

// Holds one reference to the running host's object. Members are looked up
// by name at every call: the panel keeps no compiled description of the
// host. REQUIRES: COM initialised on the calling thread, which is the only
// thread that uses the object.
class HostAutomation {
 public:
  HostAutomation() = default;
  HostAutomation(const HostAutomation&) = delete;
  HostAutomation& operator=(const HostAutomation&) = delete;
  ~HostAutomation() { Release(); }

  // Asks for the instance that the running host registered as active (never
  // starts a new one). On success replaces the reference held before; on
  // failure keeps it, since the panel then ends anyway.
  bool Bind();
  void Release();

  // "ExecuteMacros" with `macro` (code page 1251) as its one argument.
  HRESULT ExecuteMacros(const char* macro);
  // The property "Mode", converted to code page 1251.
  HRESULT ReadMode(std::string* mode);

 private:
  HRESULT InvokeByName(const wchar_t* name, WORD flags, VARIANT* args,
                       UINT arg_count, VARIANT* result);

  IDispatch* dispatch_ = nullptr;
};

}  // namespace modepad

#endif  // STATS_MODEPAD_HOST_AUTOMATION_H_
