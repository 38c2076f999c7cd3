// stand_in_host.exe: loads Plugins\Stats.dll as the logging program does and
// drives it with the QSOs of an ADIF log: the log, the passes and the
// commands.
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

#include "adif/adif_reader.h"
#include "adif/adif_qso.h"
#include "host/command_line.h"
#include "host/console.h"
#include "host/header_dialog_answerer.h"
#include "host/plugin_library.h"

namespace stats::host {
namespace {

using adif::AdifError;
using adif::AdifLog;
using adif::AdifQso;
using adif::AdifRecord;
using adif::AdifSkippedTag;

// Larger than any warning the plug-in may write (it bounds itself to 256
// bytes), so a plug-in that overruns its bound shows in the output.
constexpr size_t kWarningBufferSize = 1024;

// Reads the whole file in binary mode, in 64 KiB chunks until fread returns 0, so the parser gets
// the log's bytes with no CRLF translation. A file that cannot be opened throws Failure with
// kExitLog and the system's error text.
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
  // The error state and errno are taken before fclose, which may change errno, and the throw comes
  // only after the file is closed.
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
  std::vector<AdifQso> qsos;
  // Entry i is the date-time of qsos[i], copied into the packed 12-byte layout. The plug-in gets
  // pointers into this vector, so it is filled once in LoadLog and not resized afterwards.
  std::vector<OleDateTime> times;
  std::string own_call;  // for ResetStats0
};

// A parse error throws kExitLog with the parser's message, while skipped tags are only printed.
// The own call comes from the log and its first record. With no records, OwnCall gets a null
// record instead of an index past the end.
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

// ResetStats0, then AddData0 for every QSO of the log.
void RunPass(Plugin& plugin, LoadedLog& log, const Options& options) {
  // Both exports are resolved before any call, so a plug-in that lacks one fails with kExitPlugin
  // before ResetStats0 has run.
  auto reset_stats = plugin.Resolve<ResetStatsFn>(kResetStatsName);
  auto add_data = plugin.Resolve<QsoDataFn>(kAddDataName);

  // The host hands over two date-times beside the own call; the log's first
  // and last QSO stand in for them.
  OleDateTime first = {0.0, kDateTimeInvalid};
  OleDateTime last = first;
  if (!log.times.empty()) {
    first = log.times.front();
    last = log.times.back();
  }
  std::unique_ptr<HeaderDialogAnswerer> answerer;
  // The answerer exists only for a Cabrillo pass with a nonzero answer. It is created before
  // ResetStats0 and finished after it, because the warning below treats the dialog as one that
  // appears during that call.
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
    const AdifQso& qso = log.qsos[i];
    int result = CallQsoData(add_data, qso, &log.times[i]);
    // Only a result of 1 counts as accepted; any other value appears in the trace without being
    // told apart.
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
  // An all-digit text is a record number; the empty test is needed because find_first_not_of finds
  // nothing in an empty string. With five QSOs, "3" gives index 2, while "0" and "6" throw
  // kExitUsage. A number too long for unsigned long saturates to ULONG_MAX in strtoul, which is
  // also out of range.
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
  // Otherwise exactly two commas are required: "QQ1AAA,CW,20" splits into QQ1AAA, CW and 20, while
  // "a,b" and "a,b,c,d" throw. With no first comma, npos + 1 wraps to 0 and the second search also
  // gives npos. The fields are compared exactly, and the first match in log order wins.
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
    const AdifQso& qso = log.qsos[i];
    if (qso.call == call && qso.mode == mode && qso.band == band) return i;
  }
  throw Failure{kExitUsage, "--remove " + wanted + ": no such QSO in the log"};
}

// Every --remove text is resolved against the log before the plug-in is loaded, so a bad one fails
// with kExitUsage without loading the DLL. RemoveData0 is resolved only when removals are asked
// for. Removals run after the full pass, in command-line order, so naming one record twice removes
// it twice.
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
    const AdifQso& qso = log.qsos[index];
    int result = CallQsoData(remove_data, qso, &log.times[index]);
    WriteOut("RemoveData0 #" + std::to_string(index + 1) + " " + qso.call +
             " " + qso.mode + " " + qso.band + ": " + std::to_string(result) +
             "\r\n");
  }

  // A value the plug-in must overwrite; left alone, it shows.
  int score = INT32_MIN;
  // The result text is written byte for byte to the binary stdout, followed by whatever value is
  // left in score.
  const char* text = get_result(&score);
  if (text == nullptr) {
    throw Failure{kExitPlugin, "GetResult0 returned a null pointer"};
  }
  WriteOut(text, std::strlen(text));
  WriteOut("Score argument: " + std::to_string(score) + "\r\n");
  return kExitOk;
}

// The full pass loads the log into the plug-in first. One CheckCallFunc0 call then asks about the
// requested call, mode and band, with both unsigned arguments 0.
int Check(const Options& options) {
  LoadedLog log = LoadLog(options);
  Plugin plugin;
  auto check_call = plugin.Resolve<CheckCallFn>(kCheckCallName);
  RunPass(plugin, log, options);

  // The buffer starts as all NUL bytes and the length is found with memchr over the whole buffer.
  // A warning without a terminator is therefore reported and written as all 1024 bytes, not read
  // past the end.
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
  // In binary mode the CR LF pairs written below reach stdout unchanged; text mode would expand
  // each LF again.
  _setmode(_fileno(stdout), _O_BINARY);
  try {
    // --version counts only as the sole argument, and reads the version resource without loading
    // the plug-in.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::string line = "Stats.dll " + PluginVersion() + "\r\n";
      WriteOut(line.data(), line.size());
      return kExitOk;
    }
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
