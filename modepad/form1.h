// The panel's state and its operations (start-up, three buttons, tick, close),
// run one at a time over the services that the desktop and the host give.
#ifndef STATS_MODEPAD_FORM1_H_
#define STATS_MODEPAD_FORM1_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace modepad {

// A top-level window of the desktop; 0 is none.
using WindowRef = std::uintptr_t;

// What the panel needs from the outside. The Windows program implements it
// with the host's automation object and user32; tests with a recorder.
class PanelServices {
 public:
  virtual ~PanelServices() = default;

  // Binds to the object that the running host registered as active, and on
  // success replaces the reference held before. Returns false when no host
  // runs (or the binding failed for any other reason).
  virtual bool BindHost() = 0;
  // Drops the held reference, if any.
  virtual void ReleaseHost() = 0;
  // Calls the host's "ExecuteMacros" with `macro`. Returns false on failure.
  virtual bool ExecuteMacros(const char* macro) = 0;
  // Reads the host's "Mode" into `mode`. Returns false on failure.
  virtual bool ReadMode(std::string* mode) = 0;

  // Creates the single-copy semaphore. Returns false when the name was
  // already taken or no handle came back.
  virtual bool CreateInstanceSemaphore() = 0;
  // The host's main window, found by its class prefix; 0 when none matches.
  virtual WindowRef FindHostWindow() = 0;
  // Puts the panel above all other windows, keeping its position and size.
  virtual void MakeTopmost() = 0;
  // Hands the foreground to `window`; the outcome is not used.
  virtual void SetForeground(WindowRef window) = 0;
  // Shows `text` in a modal box with only OK; returns when it is dismissed.
  virtual void ShowMessage(const char* text) = 0;
  // Ends the process at once. The Windows program never returns from it;
  // a test double returns, and the panel then handles nothing more.
  virtual void EndProgram() = 0;
};

// The one panel of the process. Every public call is an event from the
// window thread. An event that arrives while another operation is under way
// (a message delivered during an automation call) never runs inside it: a
// click or the close waits for its turn, a tick is dropped because the next
// one comes a period later.
class Form1 {
 public:
  explicit Form1(PanelServices* services) : services_(services) {}
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  void Load();           // start-up, before the window is first shown
  void ClickCommand1();  // CW
  void ClickCommand2();  // PSK63
  void ClickCommand3();  // SSB
  void Tick();           // every timer period
  void Unload();         // the operator closes the window

  // True once the process has been told to end (only a test sees this).
  bool ended() const { return ended_; }
  bool HostBound() const { return hostBound; }
  WindowRef HostWindow() const { return hostWindow; }

 private:
  enum class Event { kLoad, kCw, kPsk63, kSsb, kTick, kUnload };
  // Clicks arriving during a stalled host call beyond this many are dropped.
  static constexpr std::size_t kMaxWaitingEvents = 8;

  void Dispatch(Event event);
  void Run(Event event);
  void RunLoad();
  void RunPsk63();
  void SendAndHandBack(const char* macro);
  void End();

  PanelServices* services_;
  bool hostBound = false;
  WindowRef hostWindow = 0;

  bool busy_ = false;
  bool ended_ = false;
  std::deque<Event> waiting_;
};

}  // namespace modepad

#endif  // STATS_MODEPAD_FORM1_H_
