// The stand-in host's hand on the Cabrillo header dialog.
#include "host/header_dialog_answerer.h"

#include <cstring>

#include "host/console.h"
#include "host/plugin_library.h"

namespace stats::host {
namespace {

struct Search {
  DWORD process;
  HWND found;
};

// Only our own process's dialog: another program may show one with the
// same caption at the same time.
BOOL CALLBACK Match(HWND window, LPARAM param) {
  Search* search = reinterpret_cast<Search*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char class_name[16] = {};
  char caption[64] = {};
  GetClassNameA(window, class_name, sizeof(class_name));
  GetWindowTextA(window, caption, sizeof(caption));
  if (process == search->process && std::strcmp(class_name, "#32770") == 0 &&
      std::strcmp(caption, kHeaderDialogCaption) == 0 &&
      IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HeaderDialogAnswerer::HeaderDialogAnswerer(WPARAM answer) : answer_(answer) {
  thread_ =
      CreateThread(nullptr, 0, &HeaderDialogAnswerer::Run, this, 0, nullptr);
  if (thread_ == nullptr) {
    throw Failure{kExitInternal, "cannot start the dialog watcher: " +
                                     WindowsErrorText(GetLastError())};
  }
}

bool HeaderDialogAnswerer::Finish() {
  InterlockedExchange(&stop_, 1);
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
  return InterlockedCompareExchange(&seen_, 0, 0) != 0;
}

DWORD WINAPI HeaderDialogAnswerer::Run(void* param) {
  auto* self = static_cast<HeaderDialogAnswerer*>(param);
  DWORD last_post = 0;
  bool posted = false;
  while (InterlockedCompareExchange(&self->stop_, 0, 0) == 0) {
    Search search{GetCurrentProcessId(), nullptr};
    EnumWindows(&Match,
                reinterpret_cast<LPARAM>(&search));
    // Posted again after a second, in case the dialog was still starting
    // up and dropped the first message.
    if (search.found != nullptr &&
        (!posted || GetTickCount() - last_post > 1000)) {
      InterlockedExchange(&self->seen_, 1);
      PostMessageA(search.found, WM_COMMAND,
                   MAKEWPARAM(self->answer_, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(
                       search.found, static_cast<int>(self->answer_))));
      posted = true;
      last_post = GetTickCount();
    }
    Sleep(20);
  }
  return 0;
}

}  // namespace stats::host
