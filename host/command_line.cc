// Reading the stand-in host's command line.
#include "host/command_line.h"

#include "host/console.h"

namespace stats::host {

const char kUsage[] =
    "usage: stand_in_host score LOG.adi [--my-call CALL] "
    "[--cabrillo ok|cancel|ask] [--remove N|CALL,MODE,BAND]... [--trace]\n"
    "       stand_in_host check LOG.adi CALL MODE BAND [--my-call CALL] "
    "[--trace]\n"
    "       stand_in_host --version\n";

// Options may stand anywhere among the positional arguments. An option that takes a value is
// recognised only when another argument follows it; otherwise it falls through to "unknown or
// incomplete option".
Options ParseCommandLine(int argc, char** argv) {
  Options options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--my-call" && has_value) {
      options.my_call = argv[++i];
    } else if (arg == "--cabrillo" && has_value) {
      // "ask" turns on cabrillo but leaves dialog_answer at 0.
      std::string answer = argv[++i];
      options.cabrillo = true;
      if (answer == "ok") {
        options.dialog_answer = IDOK;
      } else if (answer == "cancel") {
        options.dialog_answer = IDCANCEL;
      } else if (answer != "ask") {
        throw Failure{kExitUsage, "--cabrillo takes ok, cancel or ask"};
      }
    } else if (arg == "--remove" && has_value) {
      // May be given several times; the values are kept in order and are not interpreted here.
      options.removals.push_back(argv[++i]);
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw Failure{kExitUsage, "unknown or incomplete option " + arg};
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty()) throw Failure{kExitUsage, "no command given"};
  options.command = positional[0];
  // The counts include the command itself: "score LOG" is 2 and "check LOG CALL MODE BAND" is 5.
  size_t expected = 0;
  if (options.command == "score") {
    expected = 2;
  } else if (options.command == "check") {
    expected = 5;
    if (options.cabrillo || !options.removals.empty()) {
      throw Failure{kExitUsage, "check takes no --cabrillo or --remove"};
    }
  } else {
    throw Failure{kExitUsage, "unknown command " + options.command};
  }
  if (positional.size() != expected) {
    throw Failure{kExitUsage,
                  "wrong number of arguments for " + options.command};
  }
  options.log_path = positional[1];
  if (options.command == "check") {
    options.check_call = positional[2];
    options.check_mode = positional[3];
    options.check_band = positional[4];
  }
  return options;
}

}  // namespace stats::host
