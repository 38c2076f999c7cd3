// The Win32 platform's second thread: CreateThread, as Windows XP has it
// (the shipped programs' thread model has no std::thread).
#include <windows.h>

#include "platform/parallel.h"

namespace stats {
namespace {

DWORD WINAPI RunWork(LPVOID work) {
  (*static_cast<const std::function<void()>*>(work))();
  return 0;
}

}  // namespace

void RunBoth(const std::function<void()>& first,
             const std::function<void()>& second) {
  LPVOID work = const_cast<std::function<void()>*>(&second);
  HANDLE thread = CreateThread(nullptr, 0, RunWork, work, 0, nullptr);
  if (thread == nullptr) {
    first();
    second();
    return;
  }
  first();
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

}  // namespace stats
