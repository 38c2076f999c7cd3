// What a console program (logcheck, crosscheck) needs of the desktop when a
// person starts it without a command prompt: a double-click in Explorer, or
// a file or folder dropped onto it. Windows asks with its standard dialogs
// and opens pages in the default browser (desktop_start_win32.cc); natively
// a program is never started that way (desktop_start_posix.cc).
#ifndef STATS_PLATFORM_DESKTOP_START_H_
#define STATS_PLATFORM_DESKTOP_START_H_

#include <string>

namespace stats {

// The desktop as the programs see it; tests put a fake in its place.
// Names are UTF-8, as program_files.h takes them.
class Desktop {
 public:
  virtual ~Desktop() = default;

  // True iff the program was started by the desktop in a console window of
  // its own, which closes the moment the program ends: the console belongs
  // to this process alone and its input is that console. False when it
  // runs from a prompt, a script or with its input redirected.
  virtual bool StartedFromDesktop() = 0;

  // Asks for one existing file with the system's file-open dialog, offering
  // `kind` ("Contest logs") with `patterns` ("*.cbr;*.adi") and all files.
  // Returns false when the person cancels or no dialog can be shown; else
  // sets `*path` to the file's full name.
  virtual bool AskForFile(const std::string& title, const std::string& kind,
                          const std::string& patterns, std::string* path) = 0;

  // Asks for a folder of the file system with the system's folder dialog.
  // Returns false when the person cancels; else sets `*path` to its full
  // name.
  virtual bool AskForFolder(const std::string& title, std::string* path) = 0;

  // Opens `path` with the program the system keeps for its kind of file
  // (a page: the default browser) and returns at once. Returns false with
  // `*why` when nothing could be started.
  virtual bool OpenWithDefaultProgram(const std::string& path,
                                      std::string* why) = 0;

  // Shows `prompt` and waits until a key is pressed in the console.
  virtual void WaitForKey(const std::string& prompt) = 0;
};

// The system's desktop, alive for the whole program.
Desktop& SystemDesktop();

}  // namespace stats

#endif  // STATS_PLATFORM_DESKTOP_START_H_
