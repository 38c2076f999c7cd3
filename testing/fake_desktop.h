// A desktop answered by the test: whether the program was started from it,
// the file or folder a person would choose, and a record of what was opened
// and how often a key was awaited.
#ifndef STATS_TESTING_FAKE_DESKTOP_H_
#define STATS_TESTING_FAKE_DESKTOP_H_

#include <string>
#include <vector>

#include "platform/desktop_start.h"

namespace stats {

class FakeDesktop final : public Desktop {
 public:
  // What the test sets.
  bool started_from_desktop = true;
  bool chooses = true;           // false: the person cancels the dialog
  std::string chosen;            // the file or folder chosen
  bool browser_starts = true;    // false: no program opens pages

  // What the program did.
  std::vector<std::string> asked;   // "file: <title>" or "folder: <title>"
  std::vector<std::string> opened;  // paths handed to the browser
  std::vector<std::string> prompts;  // each key awaited, with its prompt

  bool StartedFromDesktop() override { return started_from_desktop; }
  bool AskForFile(const std::string& title, const std::string&,
                  const std::string&, std::string* path) override {
    asked.push_back("file: " + title);
    if (chooses) *path = chosen;
    return chooses;
  }
  bool AskForFolder(const std::string& title, std::string* path) override {
    asked.push_back("folder: " + title);
    if (chooses) *path = chosen;
    return chooses;
  }
  bool OpenWithDefaultProgram(const std::string& path,
                              std::string* why) override {
    opened.push_back(path);
    if (!browser_starts) *why = "no program is set to open this kind of file";
    return browser_starts;
  }
  void WaitForKey(const std::string& prompt) override {
    prompts.push_back(prompt);
  }
};

}  // namespace stats

#endif  // STATS_TESTING_FAKE_DESKTOP_H_
