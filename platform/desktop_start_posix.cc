// The desktop natively: the programs run from a shell or a script, so they
// are never started from the desktop, ask nothing and open nothing.
#include "platform/desktop_start.h"

namespace stats {
namespace {

class ShellOnly final : public Desktop {
 public:
  bool StartedFromDesktop() override { return false; }
  bool AskForFile(const std::string&, const std::string&, const std::string&,
                  std::string*) override {
    return false;
  }
  bool AskForFolder(const std::string&, std::string*) override {
    return false;
  }
  bool OpenWithDefaultProgram(const std::string&, std::string* why) override {
    *why = "no desktop to open it with";
    return false;
  }
  void WaitForKey(const std::string&) override {}
};

}  // namespace

Desktop& SystemDesktop() {
  static ShellOnly desktop;
  return desktop;
}

}  // namespace stats
