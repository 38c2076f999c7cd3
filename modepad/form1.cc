// The panel's operations, in the order the host and the operator rely on.
#include "form1.h"

#include "panel_rules.h"

namespace modepad {

void Form1::Load() { Dispatch(Event::kLoad); }
void Form1::ClickCommand1() { Dispatch(Event::kCw); }
void Form1::ClickCommand2() { Dispatch(Event::kPsk63); }
void Form1::ClickCommand3() { Dispatch(Event::kSsb); }
void Form1::Tick() { Dispatch(Event::kTick); }
void Form1::Unload() { Dispatch(Event::kUnload); }

void Form1::Dispatch(Event event) {
  if (ended_) return;
  if (busy_) {
    if (event != Event::kTick && waiting_.size() < kMaxWaitingEvents) {
      waiting_.push_back(event);
    }
    return;
  }
  busy_ = true;
  Run(event);
  while (!ended_ && !waiting_.empty()) {
    const Event next = waiting_.front();
    waiting_.pop_front();
    Run(next);
  }
  busy_ = false;
}

void Form1::Run(Event event) {
  switch (event) {
    case Event::kLoad:
      RunLoad();
      break;
    case Event::kCw:
      if (hostBound) SendAndHandBack(kMacroCw);
      break;
    case Event::kPsk63:
      if (hostBound) RunPsk63();
      break;
    case Event::kSsb:
      if (hostBound) SendAndHandBack(kMacroSsb);
      break;
    case Event::kTick:
      // Presence is tested by binding anew: a call through the old
      // reference could hang on a host that is going away.
      hostBound = true;
      if (!services_->BindHost()) {
        hostBound = false;
        End();
      }
      break;
    case Event::kUnload:
      services_->ReleaseHost();
      End();
      break;
  }
}

void Form1::RunLoad() {
  hostBound = true;
  if (!services_->BindHost()) {
    // No semaphore yet, so a copy started after the host is not refused.
    services_->ShowMessage(kHostMissingMessage);
    hostBound = false;
    End();
    return;
  }
  if (!services_->CreateInstanceSemaphore()) {
    End();
    return;
  }
  hostWindow = services_->FindHostWindow();
  services_->MakeTopmost();
  // A failed macro does not stop start-up: the next tick tells whether the
  // host is still there.
  services_->ExecuteMacros(kMacroBpsk31);
  services_->ExecuteMacros(kMacroBaudrate63);
  services_->SetForeground(hostWindow);
}

void Form1::RunPsk63() {
  std::string mode;
  if (!services_->ReadMode(&mode)) mode.clear();
  for (const char* macro : Psk63Macros(mode)) services_->ExecuteMacros(macro);
  // The keyboard goes back to the host's main window after every click.
  services_->SetForeground(hostWindow);
}

void Form1::SendAndHandBack(const char* macro) {
  services_->ExecuteMacros(macro);
  services_->SetForeground(hostWindow);
}

void Form1::End() {
  ended_ = true;
  waiting_.clear();
  services_->EndProgram();
}

}  // namespace modepad
