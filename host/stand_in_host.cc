// stand_in_host.exe: loads Plugins\Stats.dll as the logging program does and
// drives it with the QSOs of an ADIF log.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "host/adif_reader.h"
#include "host/host_qso.h"

namespace stats::host {
namespace {

// The host's date-time as it crosses the interface: 12 bytes, the status
// directly behind the double.
#pragma pack(push, 4)
struct OleDateTime {
  double day_count;
  int32_t status;
};
#pragma pack(pop)
static_assert(sizeof(OleDateTime) == 12, "the plug-in reads 12 bytes");

// The exports with their full argument lists, numbered as the host numbers
// them. Every argument is pushed, used or not, so the plug-in finds each one
// where it expects it.
using ResetStatsFn = int(__cdecl*)(
    const char* a1, int cabrillo_requested, const char* my_call,
    OleDateTime* a4, OleDateTime* a5, const char* a6, const char* a7,
    const char* a8, const char* a9, const char* a10, const char* a11,
    const char* a12, const char* a13, const char* a14, const char* a15, int a16,
    int a17, int a18, double a19, double a20, const char* a21, const char* a22,
    const char* a23);

using QsoDataFn = int(__cdecl*)(
    const char* my_call, const char* call, OleDateTime* time, OleDateTime* a4,
    OleDateTime* a5, OleDateTime* a6, unsigned int a7, unsigned int freq_hz,
    const char* mode, const char* rst_sent, const char* rst_rcvd,
    const char* exch_sent, const char* exch_rcvd, const char* a14,
    const char* a15, const char* a16, const char* a17, const char* a18,
    const char* a19, const char* a20, const char* a21, const char* a22,
    const char* prefix, int a24, int a25, int a26, double a27, double a28,
    const char* a29, const char* extra, const char* a31, const char* band,
    const char* a33);

using GetResultFn = const char*(__cdecl*)(int* score);

using CheckCallFn = int(__cdecl*)(
    const char* call, unsigned int a2, unsigned int a3, const char* mode,
    const char* a5, const char* a6, const char* a7, const char* a8,
    const char* a9, const char* a10, const char* a11, const char* a12,
    const char* a13, const char* a14, int a15, int a16, int a17, double a18,
    double a19, const char* a20, const char* a21, const char* a22,
    const char* a23, const char* a24, const char* band, const char* a26,
    char* a27, char* warning);

constexpr char kResetStatsName[] =
    "?ResetStats0@@YAHPBDH0PAVCOleDateTime@@10000000000HHHNN000@Z";
constexpr char kAddDataName[] =
    "?AddData0@@YAHPBD0PAVCOleDateTime@@111II000000000000000HHHNN00000@Z";
constexpr char kRemoveDataName[] =
    "?RemoveData0@@YAHPBD0PAVCOleDateTime@@111II000000000000000HHHNN00000@Z";
constexpr char kGetResultName[] = "?GetResult0@@YAPBDPAH@Z";
constexpr char kCheckCallName[] =
    "?CheckCallFunc0@@YAHPBDII00000000000HHHNN0000000PAD1@Z";

constexpr char kPluginPath[] = "Plugins\\Stats.dll";
constexpr char kHeaderDialogCaption[] = "Tarvok Melindrastu";

// Larger than any warning the plug-in may write (it bounds itself to 256
// bytes), so a plug-in that overruns its bound shows in the output.
constexpr size_t kWarningBufferSize = 1024;

// Exit codes, documented in host/README.md.
constexpr int kExitOk = 0;
constexpr int kExitInternal = 1;
constexpr int kExitUsage = 2;
constexpr int kExitLog = 3;
constexpr int kExitPlugin = 4;

constexpr char kUsage[] =
    "usage: stand_in_host score LOG.adi [--my-call CALL] "
    "[--cabrillo ok|cancel|ask] [--remove N|CALL,MODE,BAND]... [--trace]\n"
    "       stand_in_host check LOG.adi CALL MODE BAND [--my-call CALL] "
    "[--trace]\n";

// A failure that ends the run: one line on stderr and an exit code.
struct Failure {
  int exit_code;
  std::string message;
};

void PrintError(const std::string& message) {
  std::fprintf(stderr, "stand_in_host: %s\n", message.c_str());
}

// Results go to stdout as raw bytes (cp1251, CR LF kept as they are).
void WriteOut(const char* bytes, size_t size) {
  std::fwrite(bytes, 1, size, stdout);
}
void WriteOut(const std::string& text) { WriteOut(text.data(), text.size()); }

std::string WindowsErrorText(DWORD code) {
  char* buffer = nullptr;
  DWORD size = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text =
      size > 0 && buffer != nullptr ? std::string(buffer, size) : std::string();
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' ||
                           text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  if (text.empty()) text = "system error";
  return text + " (error " + std::to_string(code) + ")";
}

struct Options {
  std::string command;  // "score" or "check"
  std::string log_path;
  std::string my_call;
  bool cabrillo = false;
  WPARAM dialog_answer = 0;  // IDOK, IDCANCEL, or 0: left to a person
  std::vector<std::string> removals;
  std::string check_call;
  std::string check_mode;
  std::string check_band;
  bool trace = false;
};

Options ParseCommandLine(int argc, char** argv) {
  Options options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool has_value = i + 1 < argc;
    if (arg == "--my-call" && has_value) {
      options.my_call = argv[++i];
    } else if (arg == "--cabrillo" && has_value) {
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

std::string ReadLogFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    throw Failure{kExitLog,
                  "cannot open " + path + ": " + std::strerror(errno)};
  }
  std::string text;
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
    text.append(chunk, got);
  }
  bool failed = std::ferror(file) != 0;
  int read_errno = errno;
  std::fclose(file);
  if (failed) {
    throw Failure{kExitLog,
                  "cannot read " + path + ": " + std::strerror(read_errno)};
  }
  return text;
}

// The log's QSOs as the host would pass them, kept alive for the calls.
struct LoadedLog {
  AdifLog adif;
  std::vector<HostQso> qsos;
  std::vector<OleDateTime> times;
  std::string own_call;  // for ResetStats0
};

LoadedLog LoadLog(const Options& options) {
  std::string text = ReadLogFile(options.log_path);
  LoadedLog log;
  AdifError error;
  if (!ParseAdif(text, &log.adif, &error)) {
    throw Failure{kExitLog, options.log_path + ": " + error.Message()};
  }
  // Markers such as LoTW's <APP_LoTW_EOF> carry nothing; the run goes on.
  for (const AdifSkippedTag& tag : log.adif.skipped) {
    PrintError(options.log_path + ": " + tag.Note());
  }
  for (const AdifRecord& record : log.adif.records) {
    log.qsos.push_back(MapQso(log.adif, record, options.my_call));
    log.times.push_back(
        {log.qsos.back().time.day_count, log.qsos.back().time.status});
  }
  log.own_call = OwnCall(
      log.adif, log.adif.records.empty() ? nullptr : &log.adif.records[0],
      options.my_call);
  return log;
}

class Plugin {
 public:
  Plugin() {
    char folder[MAX_PATH];
    DWORD size = GetCurrentDirectoryA(sizeof(folder), folder);
    // The plug-in is taken from the current folder only, never searched for.
    path_ = size > 0 && size < sizeof(folder)
                ? std::string(folder, size) + "\\" + kPluginPath
                : std::string(kPluginPath);
    module_ = LoadLibraryA(path_.c_str());
    if (module_ == nullptr) {
      throw Failure{kExitPlugin, "cannot load " + path_ + ": " +
                                     WindowsErrorText(GetLastError())};
    }
  }
  ~Plugin() { FreeLibrary(module_); }
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  template <typename Fn>
  Fn Resolve(const char* decorated_name) {
    FARPROC address = GetProcAddress(module_, decorated_name);
    if (address == nullptr) {
      throw Failure{kExitPlugin, path_ + " has no export " + decorated_name};
    }
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
  }

 private:
  std::string path_;
  HMODULE module_ = nullptr;
};

int CallQsoData(QsoDataFn fn, const HostQso& qso, OleDateTime* time) {
  // The host keeps texts it has no value for as empty texts, never null, in
  // the arguments the plug-in reads; `extra` has no ADIF source.
  return fn(qso.my_call.c_str(), qso.call.c_str(), time, nullptr, nullptr,
            nullptr, 0, qso.freq_hz, qso.mode.c_str(), qso.rst_sent.c_str(),
            qso.rst_rcvd.c_str(), qso.exch_sent.c_str(), qso.exch_rcvd.c_str(),
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, qso.prefix.c_str(), 0, 0, 0, 0.0, 0.0, nullptr,
            "", nullptr, qso.band.c_str(), nullptr);
}

// Answers the Cabrillo header dialog from a second thread while ResetStats0
// shows it modally on the main thread.
class HeaderDialogAnswerer {
 public:
  explicit HeaderDialogAnswerer(WPARAM answer) : answer_(answer) {
    thread_ =
        CreateThread(nullptr, 0, &HeaderDialogAnswerer::Run, this, 0, nullptr);
    if (thread_ == nullptr) {
      throw Failure{kExitInternal, "cannot start the dialog watcher: " +
                                       WindowsErrorText(GetLastError())};
    }
  }
  // Stops the watcher; returns whether it saw the dialog.
  bool Finish() {
    InterlockedExchange(&stop_, 1);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
    return InterlockedCompareExchange(&seen_, 0, 0) != 0;
  }
  ~HeaderDialogAnswerer() {
    if (thread_ != nullptr) Finish();
  }
  HeaderDialogAnswerer(const HeaderDialogAnswerer&) = delete;
  HeaderDialogAnswerer& operator=(const HeaderDialogAnswerer&) = delete;

 private:
  struct Search {
    DWORD process;
    HWND found;
  };

  // Only our own process's dialog: another program may show one with the
  // same caption at the same time.
  static BOOL CALLBACK Match(HWND window, LPARAM param) {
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

  static DWORD WINAPI Run(void* param) {
    auto* self = static_cast<HeaderDialogAnswerer*>(param);
    DWORD last_post = 0;
    bool posted = false;
    while (InterlockedCompareExchange(&self->stop_, 0, 0) == 0) {
      Search search{GetCurrentProcessId(), nullptr};
      EnumWindows(&HeaderDialogAnswerer::Match,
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

  WPARAM answer_;
  HANDLE thread_ = nullptr;
  volatile LONG stop_ = 0;
  volatile LONG seen_ = 0;
};

// ResetStats0, then AddData0 for every QSO of the log.
void RunPass(Plugin& plugin, LoadedLog& log, const Options& options) {
  auto reset_stats = plugin.Resolve<ResetStatsFn>(kResetStatsName);
  auto add_data = plugin.Resolve<QsoDataFn>(kAddDataName);

  // The host hands over two date-times beside the own call; the log's first
  // and last QSO stand in for them.
  OleDateTime first = {0.0, kHostDateTimeInvalid};
  OleDateTime last = first;
  if (!log.times.empty()) {
    first = log.times.front();
    last = log.times.back();
  }
  std::unique_ptr<HeaderDialogAnswerer> answerer;
  if (options.cabrillo && options.dialog_answer != 0) {
    answerer = std::make_unique<HeaderDialogAnswerer>(options.dialog_answer);
  }
  int reset_result = reset_stats(
      nullptr, options.cabrillo ? 1 : 0, log.own_call.c_str(), &first, &last,
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr, nullptr, 0, 0, 0, 0.0, 0.0, nullptr, nullptr, nullptr);
  if (answerer != nullptr && !answerer->Finish()) {
    PrintError("warning: the Cabrillo header dialog did not appear");
  }
  if (options.trace) {
    std::fprintf(stderr, "ResetStats0(my_call \"%s\", cabrillo %d) = %d\n",
                 log.own_call.c_str(), options.cabrillo ? 1 : 0, reset_result);
  }

  int accepted = 0;
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const HostQso& qso = log.qsos[i];
    int result = CallQsoData(add_data, qso, &log.times[i]);
    if (result == 1) ++accepted;
    if (options.trace) {
      std::fprintf(stderr, "AddData0 #%u %s %s %s = %d\n",
                   static_cast<unsigned>(i + 1), qso.call.c_str(),
                   qso.mode.c_str(), qso.band.c_str(), result);
    }
  }
  if (options.trace) {
    std::fprintf(stderr, "AddData0: %d of %u accepted\n", accepted,
                 static_cast<unsigned>(log.qsos.size()));
  }
}

// "N" (a record number, from 1) or "CALL,MODE,BAND" (host texts): the QSO of
// the log that the operator deletes.
size_t FindRemoval(const LoadedLog& log, const std::string& wanted) {
  if (!wanted.empty() &&
      wanted.find_first_not_of("0123456789") == std::string::npos) {
    unsigned long number = std::strtoul(wanted.c_str(), nullptr, 10);
    if (number < 1 || number > log.qsos.size()) {
      throw Failure{kExitUsage, "--remove " + wanted + ": the log has " +
                                    std::to_string(log.qsos.size()) +
                                    " records"};
    }
    return number - 1;
  }
  size_t first_comma = wanted.find(',');
  size_t second_comma = wanted.find(',', first_comma + 1);
  if (first_comma == std::string::npos || second_comma == std::string::npos ||
      wanted.find(',', second_comma + 1) != std::string::npos) {
    throw Failure{kExitUsage, "--remove takes N or CALL,MODE,BAND"};
  }
  std::string call = wanted.substr(0, first_comma);
  std::string mode =
      wanted.substr(first_comma + 1, second_comma - first_comma - 1);
  std::string band = wanted.substr(second_comma + 1);
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const HostQso& qso = log.qsos[i];
    if (qso.call == call && qso.mode == mode && qso.band == band) return i;
  }
  throw Failure{kExitUsage, "--remove " + wanted + ": no such QSO in the log"};
}

int Score(const Options& options) {
  LoadedLog log = LoadLog(options);
  std::vector<size_t> removals;
  for (const std::string& wanted : options.removals) {
    removals.push_back(FindRemoval(log, wanted));
  }
  Plugin plugin;
  auto get_result = plugin.Resolve<GetResultFn>(kGetResultName);
  QsoDataFn remove_data = nullptr;
  if (!removals.empty()) {
    remove_data = plugin.Resolve<QsoDataFn>(kRemoveDataName);
  }
  RunPass(plugin, log, options);

  for (size_t index : removals) {
    const HostQso& qso = log.qsos[index];
    int result = CallQsoData(remove_data, qso, &log.times[index]);
    WriteOut("RemoveData0 #" + std::to_string(index + 1) + " " + qso.call +
             " " + qso.mode + " " + qso.band + ": " + std::to_string(result) +
             "\r\n");
  }

  // A value the plug-in must overwrite; left alone, it shows.
  int score = INT32_MIN;
  const char* text = get_result(&score);
  if (text == nullptr) {
    throw Failure{kExitPlugin, "GetResult0 returned a null pointer"};
  }
  WriteOut(text, std::strlen(text));
  WriteOut("Score argument: " + std::to_string(score) + "\r\n");
  return kExitOk;
}

int Check(const Options& options) {
  LoadedLog log = LoadLog(options);
  Plugin plugin;
  auto check_call = plugin.Resolve<CheckCallFn>(kCheckCallName);
  RunPass(plugin, log, options);

  std::vector<char> warning(kWarningBufferSize, '\0');
  int result = check_call(
      options.check_call.c_str(), 0, 0, options.check_mode.c_str(), nullptr,
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr, 0, 0, 0, 0.0, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr,
      options.check_band.c_str(), nullptr, nullptr, warning.data());
  const void* end = std::memchr(warning.data(), '\0', warning.size());
  size_t length = end != nullptr
                      ? static_cast<const char*>(end) - warning.data()
                      : warning.size();
  if (end == nullptr) PrintError("warning: the warning text has no NUL");
  WriteOut("CheckCall0: " + std::to_string(result) + "\r\n");
  WriteOut("Warning: ");
  WriteOut(warning.data(), length);
  WriteOut("\r\n");
  return kExitOk;
}

int Main(int argc, char** argv) {
  // No system message boxes for a missing DLL or drive: errors go to stderr.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  _setmode(_fileno(stdout), _O_BINARY);
  try {
    Options options = ParseCommandLine(argc, argv);
    return options.command == "score" ? Score(options) : Check(options);
  } catch (const Failure& failure) {
    PrintError(failure.message);
    if (failure.exit_code == kExitUsage) std::fputs(kUsage, stderr);
    return failure.exit_code;
  } catch (const std::bad_alloc&) {
    PrintError("out of memory (is the log that large?)");
    return kExitInternal;
  } catch (const std::exception& e) {
    PrintError(std::string("internal error: ") + e.what());
    return kExitInternal;
  }
}

}  // namespace
}  // namespace stats::host

int main(int argc, char** argv) {
  int code = stats::host::Main(argc, argv);
  std::fflush(stdout);
  return code;
}
