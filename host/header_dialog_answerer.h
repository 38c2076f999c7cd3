// Answers the plug-in's Cabrillo header dialog in place of the operator.
#ifndef STATS_HOST_HEADER_DIALOG_ANSWERER_H_
#define STATS_HOST_HEADER_DIALOG_ANSWERER_H_

#include <windows.h>

namespace stats::host {

// Watches from a second thread for the header dialog that ResetStats0 shows
// modally on the main thread, and presses `answer` (IDOK or IDCANCEL) in it.
class HeaderDialogAnswerer {
 public:
  // Throws Failure (kExitInternal) when the watcher cannot start.
  explicit HeaderDialogAnswerer(WPARAM answer);
  // Stops the watcher; returns whether it saw the dialog.
  bool Finish();
  ~HeaderDialogAnswerer() {
    if (thread_ != nullptr) Finish();
  }
  HeaderDialogAnswerer(const HeaderDialogAnswerer&) = delete;
  HeaderDialogAnswerer& operator=(const HeaderDialogAnswerer&) = delete;

 private:
  static DWORD WINAPI Run(void* param);

  WPARAM answer_;
  HANDLE thread_ = nullptr;
  volatile LONG stop_ = 0;
  volatile LONG seen_ = 0;
};

}  // namespace stats::host

#endif  // STATS_HOST_HEADER_DIALOG_ANSWERER_H_
