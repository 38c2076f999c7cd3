// Drives the exported functions as the host does, with any texts, numbers
// and date-times, and checks every answer against a plain reference pass.
//
// Each input is a sequence of calls. The same calls go to the exports (the
// process-wide plug-in on the POSIX platform, in a private work folder), to
// a fresh ContestPlugin on the in-memory platform (which shows the table
// size the exports hide) and to the plain model, which scores the log the
// slow, obvious way.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cabrillo/header_dialog_posix.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/host_calls.h"
#include "fuzz/summary_check.h"
#include "platform/posix_platform.h"
#include "plugin/contest_plugin.h"
#include "contest/date_time.h"
#include "plugin/exports.h"
#include "testing/fake_header_dialog.h"
#include "testing/fake_platform.h"
#include "testing/host_arguments.h"
#include "testing/plain_contest.h"

namespace stats {
namespace fuzz {
namespace {

namespace fs = std::filesystem;

constexpr char kSetName[] = "Tarvok Melindrastu";
// " В ОДНОМ И ТОМ ЖЕ ТУРЕ ПРОВОДИТЬ НЕЛЬЗЯ !!!" in code page 1251.
constexpr char kWarningTail[] =
    " \xC2 \xCE\xC4\xCD\xCE\xCC \xC8 \xD2\xCE\xCC \xC6\xC5 \xD2\xD3\xD0\xC5"
    " \xCF\xD0\xCE\xC2\xCE\xC4\xC8\xD2\xDC \xCD\xC5\xCB\xDC\xC7\xDF !!!";
// The host's warning buffer as the plug-in may use it, NUL included.
constexpr size_t kWarningBound = 256;
// The buffers are twice the warning bound, so a write past 256 bytes lands in canary bytes that
// the checks can see.
constexpr size_t kHostBufferSize = 512;
// Every buffer byte is filled with the canary first, so any changed byte shows a write.
constexpr unsigned char kCanary = 0xA5;
constexpr size_t kMaxCallsPerInput = 200;

std::string ReadDiskFile(const std::string& path, bool* exists) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  *exists = file != nullptr;
  if (file == nullptr) return bytes;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
  }
  std::fclose(file);
  return bytes;
}

class Session {
 public:
  // The casts here and of DefaultHeaderDialog in Reset depend on the default objects being the
  // POSIX platform and the answered dialog.
  Session() : twin_(&twin_platform_, &twin_dialog_) {
    posix_ = static_cast<PosixPlatform*>(DefaultPlatform());
  }

  void Run(FuzzInput* in) {
    // Every input starts from no settings file and with a new pass, so that
    // it runs the same whatever the inputs before it left behind.
    std::error_code ignored;
    fs::remove("Plugins/ZORMI.ini", ignored);
    // The first Reset takes its bytes before the call loop, so every input starts a pass even if
    // it is short.
    Reset(in);
    for (size_t calls = 0; !in->empty() && calls < kMaxCallsPerInput; ++calls) {
      // Add and Result each have two of the ten values. Bulk runs at most once per Session.
      switch (in->Byte() % 10) {
        case 0:
          Reset(in);
          break;
        case 1:
        case 2:
          Add(in);
          break;
        case 3:
          Remove(in);
          break;
        case 4:
          CheckCallOnce(in);
          break;
        case 5:
          Result(in);
          break;
        case 6:
          ValidExchange(in);
          break;
        case 7:
          Constants(in);
          break;
        case 8:
          Result(in);
          break;
        default:
          if (!bulk_done_) Bulk(in);
          bulk_done_ = true;
          break;
      }
    }
    // The final Result and CompareFiles run even on an input that ran out during Reset.
    Result(in);
    CompareFiles();
  }

 private:
  // This reads the real UTC hour each time, so the tour can change partway through an input.
  int Hour() { return posix_->CurrentUtcHour(); }

  void Reset(FuzzInput* in) {
    // For bytes below 192 (three quarters of them) export is off. Otherwise any int forced odd,
    // and so never 0, turns it on.
    const int32_t cabrillo = in->Byte() < 192 ? 0 : in->I32() | 1;
    const std::string my_call = CallText(in);
    const std::string unused = AsCText(in->Text({"x"}));
    const bool nulls = in->Bool();
    const DateTimeArgument t4 = DecodeDateTime(in, Hour());
    const DialogAnswer answer = DecodeDialogAnswer(in);
    auto respond = [answer](HeaderDialogFields* fields) {
      if (!answer.ok) return DialogResult::kCancel;
      *fields = answer.fields;
      return DialogResult::kOk;
    };
    // Both dialogs get the same responder, so both platforms see the same OK or CANCEL and the
    // same fields.
    static_cast<AnsweredHeaderDialog*>(DefaultHeaderDialog())
        ->set_responder(respond);
    twin_dialog_.responder = respond;

    const char* u = nulls ? nullptr : unused.c_str();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Every argument after the times is one that should not matter: junk or null texts, -1,
    // INT32_MIN, a NaN and 1e308.
    const int got =
        ResetStats0(u, cabrillo, my_call.c_str(), t4.pointer(),
                    nulls ? nullptr : t4.pointer(), u, u, u, u, u, u, u, u, u,
                    u, -1, 0, INT32_MIN, nan, 1e308, u, u, u);
    if (Tracing()) {
      std::fprintf(stderr, "ResetStats0(cabrillo %d, %s, dialog %s) = %d\n",
                   cabrillo, Shown(my_call).c_str(),
                   answer.ok ? "OK" : "CANCEL", got);
    }
    Check(got == 1, "ResetStats0 returns 1");
    Check(twin_.ResetStats(my_call, cabrillo) == 1,
          "ResetStats returns 1 on the in-memory platform");
    reference_.Reset(my_call);
    history_.clear();
    // Result uses this flag to decide whether the summary must report an exported log.
    exporting_ = cabrillo != 0 && answer.ok;
  }

  QsoArgs NextQso(FuzzInput* in) {
    QsoArgs q = DecodeQso(in, Hour(), history_);
    // History holds up to 16 QSOs. Once it is full, a random slot is replaced, so later calls can
    // still repeat old QSOs for duplicates and removals.
    if (history_.size() < 16) {
      history_.push_back(q);
    } else {
      history_[in->Below(history_.size())] = q;
    }
    return q;
  }

  // Arguments the plug-in ignores: null pointers, or texts and numbers that
  // must not matter.
  template <typename Call>
  int CallWithQso(Call call, const QsoArgs& q, bool nulls) {
    static const char kJunk[] = "\xFF junk \x80";
    const char* u = nulls ? nullptr : kJunk;
    const void* t = nulls ? nullptr : q.time.pointer();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Only the own call, call, first time, frequency, mode, reports, exchanges, prefix, extra and
    // band are real. The other time copies are the same pointer or null, and the rest are junk or
    // odd numbers.
    return call(q.my_call.c_str(), q.call.c_str(), q.time.pointer(), t, t, t,
                0xFFFFFFFFu, q.freq_hz, q.mode.c_str(), q.rst_sent.c_str(),
                q.rst_rcvd.c_str(), q.exch_sent.c_str(), q.exch_rcvd.c_str(), u,
                u, u, u, u, u, u, u, u, q.prefix.c_str(), INT32_MIN, -1, 7, nan,
                -std::numeric_limits<double>::infinity(), u, q.extra.c_str(), u,
                q.band.c_str(), u);
  }

  static void TraceQso(const char* what, const QsoArgs& q, int got) {
    if (!Tracing()) return;
    const DateTime t = q.time.value();
    std::fprintf(stderr,
                 "%s(%s, %s, %s, sent %s, rcvd %s, %u Hz, day %.17g status "
                 "%d) = %d\n",
                 what, Shown(q.call).c_str(), Shown(q.band).c_str(),
                 Shown(q.mode).c_str(), Shown(q.exch_sent).c_str(),
                 Shown(q.exch_rcvd).c_str(), q.freq_hz, t.day_count,
                 static_cast<int>(t.status), got);
  }

  void Add(FuzzInput* in) {
    const QsoArgs q = NextQso(in);
    // The reference pass is asked first, and its answer is what both platforms must give.
    const int expected = reference_.Add(ToHostArguments(q));
    const int got = CallWithQso(AddData0, q, in->Bool());
    TraceQso("AddData0", q, got);
    Check(got == expected, "AddData0 result",
          q.mode + "|" + q.exch_sent + "|" + q.exch_rcvd);
    Check(twin_.AddData(ToHostArguments(q)) == expected,
          "AddData result on the in-memory platform");
    Check(twin_.table().size() == reference_.records().size(), "table size after AddData",
          std::to_string(twin_.table().size()) + " vs " +
              std::to_string(reference_.records().size()));
  }

  // A whole contest's worth of QSOs in one go, far more than single calls
  // reach: the table's storage and indexes grow, fill and shrink. Calls,
  // bands and codes repeat with fuzzed periods, so duplicates, groups and
  // removals of early QSOs all occur.
  void Bulk(FuzzInput* in) {
    // Past the table's first block of 1024 slots, without slowing the run.
    const size_t count = 1025 + in->U16() % 256;
    // There are 1 to 256 calls, 1 to 8 bands and 1 to 35 codes. A zero byte turns removals off;
    // otherwise every 3rd to 66th QSO triggers one.
    const size_t calls = 1 + in->Byte();
    const size_t bands = 1 + in->Byte() % 8;
    const size_t codes = 1 + in->Byte() % 35;
    const uint8_t removals = in->Byte();
    const size_t remove_every = removals == 0 ? 0 : 3 + removals % 64;
    const int hour = Hour();
    QsoArgs q;
    q.my_call = "QQ1AAA";
    q.rst_sent = "599";
    q.rst_rcvd = "599";
    q.exch_sent = "MA";
    static constexpr const char* kBands[] = {"160", "80", "40",  "20",
                                             "15",  "10", "3.5", "080"};
    static constexpr const char* kModes[] = {"CW", "BPSK63", "BPSK62", "SSB"};
    for (size_t i = 0; i < count; ++i) {
      q.call = "QQ" + std::to_string(i % calls);
      q.band = kBands[i % bands];
      // The call repeats with period calls, and the mode steps through the four modes every calls
      // QSOs. With calls = 3, QSOs 0 to 2 are CW and 3 to 5 are BPSK63.
      q.mode = kModes[i / calls % 4];
      q.exch_rcvd = std::string(kDistricts[i % codes]);
      // The frequency cycles from 3500000 to 3506000 Hz in steps of 1000.
      q.freq_hz = 3500000 + static_cast<uint32_t>(i % 7) * 1000;
      // The hour runs 0 to 2 past the current one and wraps at 24: at hour 23 with i % 3 = 2 it is
      // 1/24 of a day.
      DateTime t{40000.0 + ((hour + i % 3) % 24) / 24.0, kDateTimeValid};
      WriteHostDateTime(t, q.time.bytes);
      const int expected = reference_.Add(ToHostArguments(q));
      Check(CallWithQso(AddData0, q, false) == expected &&
                twin_.AddData(ToHostArguments(q)) == expected,
            "AddData result in a long pass", std::to_string(i));
      if (remove_every != 0 && i % remove_every == 0) {
        // This removes a call from earlier in the pass, with the current band, mode and exchange.
        // For i = 10 and calls = 4 it is QQ1. Both platforms must return 1 whether or not the QSO
        // exists.
        q.call = "QQ" + std::to_string(i / 2 % calls);
        reference_.Remove(ToHostArguments(q));
        Check(CallWithQso(RemoveData0, q, false) == 1 &&
                  twin_.RemoveData(ToHostArguments(q)) == 1,
              "RemoveData result in a long pass", std::to_string(i));
      }
    }
    Check(twin_.table().size() == reference_.records().size(),
          "table size after a long pass",
          std::to_string(twin_.table().size()) + " vs " +
              std::to_string(reference_.records().size()));
    // The last QSO joins the history, so single calls after Bulk may repeat it.
    history_.push_back(q);
  }

  void Remove(FuzzInput* in) {
    const QsoArgs q = NextQso(in);
    const int expected = reference_.Remove(ToHostArguments(q));
    const int got = CallWithQso(RemoveData0, q, in->Bool());
    TraceQso("RemoveData0", q, got);
    Check(got == expected, "RemoveData0 result");
    Check(twin_.RemoveData(ToHostArguments(q)) == expected,
          "RemoveData result on the in-memory platform");
    Check(twin_.table().size() == reference_.records().size(),
          "table size after RemoveData",
          std::to_string(twin_.table().size()) + " vs " +
              std::to_string(reference_.records().size()));
  }

  void CheckCallOnce(FuzzInput* in) {
    std::string call, mode, band;
    // Bytes below 160 reuse a past QSO, so a warning is likely; others take fresh texts.
    if (!history_.empty() && in->Byte() < 160) {
      const QsoArgs& q = history_[in->Below(history_.size())];
      call = q.call;
      mode = q.mode;
      band = q.band;
    } else {
      call = CallText(in);
      mode = ModeText(in);
      band = BandText(in);
    }
    // Only byte 255 passes a null warning buffer.
    const bool null_buffer = in->Byte() == 255;
    unsigned char warning[kHostBufferSize];
    unsigned char other[kHostBufferSize];
    std::memset(warning, kCanary, sizeof warning);
    std::memset(other, kCanary, sizeof other);
    static const char kUnused[] = "\xC0\xC1";

    const int hour = Hour();
    // The other buffer goes in as argument 27 and must stay all canary. Every argument apart from
    // the call, mode, band and the two buffers is fixed or junk.
    const int got = CheckCall0(
        call.c_str(), 14025000u, 1u, mode.c_str(), kUnused, kUnused, kUnused,
        kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, 0, 0, 0,
        0.0, 0.0, kUnused, kUnused, kUnused, kUnused, kUnused, band.c_str(),
        kUnused, reinterpret_cast<char*>(other),
        null_buffer ? nullptr : reinterpret_cast<char*>(warning));
    if (Tracing()) {
      std::fprintf(stderr, "CheckCall0(%s, %s, %s) = %d at hour %d\n",
                   Shown(call).c_str(), Shown(mode).c_str(),
                   Shown(band).c_str(), got, hour);
    }
    if (Hour() != hour) return;  // the tour changed during the call
    const bool warns = reference_.HasQsoInHour(call, band, mode, hour);
    Check(got == (warns ? 4 : 1), "CheckCall0 result", call);
    // The in-memory platform is pinned to the same hour, so both answer for the same tour.
    twin_platform_.utc_hour = hour;
    Check(twin_.CheckCall(call, mode, band, nullptr) == got,
          "CheckCall on the in-memory platform agrees");

    for (unsigned char c : other) {
      Check(c == kCanary, "CheckCall0 leaves argument 27 alone");
    }
    if (null_buffer) return;
    for (size_t i = kWarningBound; i < kHostBufferSize; ++i) {
      Check(warning[i] == kCanary, "warning stays within 256 bytes", call);
    }
    if (!warns) {
      for (unsigned char c : warning) {
        Check(c == kCanary, "no warning leaves the buffer untouched");
      }
      return;
    }
    const void* end = std::memchr(warning, '\0', kWarningBound);
    Check(end != nullptr, "warning ends in NUL within 256 bytes", call);
    const size_t length = static_cast<const unsigned char*>(end) - warning;
    // A warning longer than 255 bytes is cut there and followed by a NUL. For example, a 300-byte
    // call gives a length of 255.
    const std::string expected = "QSO c " + call + kWarningTail;
    Check(std::string_view(reinterpret_cast<char*>(warning), length) ==
              std::string_view(expected).substr(0, length),
          "warning text", expected);
    Check(length == std::min(expected.size(), kWarningBound - 1),
          "warning is whole when it fits, else fills the bound", expected);
  }

  void Result(FuzzInput* in) {
    // Only byte 255 passes a null score pointer, and the score is compared only when it is not
    // null.
    const bool null_score = in->Byte() == 255;
    int score = 0x5A5A5A5A;
    const char* text = GetResult0(null_score ? nullptr : &score);
    Check(text != nullptr, "GetResult0 returns a text");
    const std::string exports_text = text;
    if (Tracing()) {
      std::fprintf(stderr, "GetResult0 = %d\n%s\n", score, text);
    }
    int32_t twin_score = 0;
    // A new message during GetResult means the log could not be written.
    const size_t messages_before = twin_platform_.messages.size();
    const std::string twin_text = twin_.GetResult(&twin_score);
    // A log that cannot be written (a name too long for the file system) is
    // named in a message and not handed back as exported.
    const bool written =
        exporting_ && twin_platform_.messages.size() == messages_before;
    int32_t reference_score = 0;
    const std::string expected = reference_.Summary(&reference_score);

    Check(exports_text == twin_text, "both platforms give the same summary",
          exports_text);
    Check(SameRecords(twin_.table().Records(), reference_.records()),
          "the table holds the reference's QSOs in order of admission");
    CheckSummaryAddsUp(exports_text, reference_.bands(), twin_.table().size(),
                       twin_score, written);
    // Only the first expected.size() bytes must match the reference summary.
    Check(exports_text.compare(0, expected.size(), expected) == 0,
          "summary agrees with the reference pass",
          exports_text + "\n---- expected ----\n" + expected);
    if (!null_score) {
      Check(score == twin_score, "both platforms hand back the same score");
    }
    Check(twin_.claimed_score() == reference_score, "claimed score");
    // The fallback "none" never equals a number, so a missing "Claimed" key fails the check.
    const std::string claimed = posix_->ReadProfileString(
        kSettingsPath, kSettingsSection, "Claimed", "none", 100);
    Check(claimed == std::to_string(reference_score),
          "\"Claimed\" holds the score", claimed);
  }

  void ValidExchange(FuzzInput* in) {
    const std::string text = AsCText(
        in->Text({"MW", "JR", "ZR", "mw", "UA", "M", "MWW", " MW", "M W", ""}));
    bool expected = false;
    // The code must be an exact match, so "mw", " MW", "M W" and "" are all invalid.
    for (std::string_view code : kDistricts) expected |= text == code;
    Check(IsValidExchg0(text.c_str(), nullptr, "x", nullptr, 1, 2, 3) ==
              (expected ? 1 : 0),
          "IsValidExchg0", text);
  }

  void Constants(FuzzInput* in) {
    // The pointer is kept from the first call ever made, so every later input must return that
    // same pointer.
    static const char* const first = GetSetName(0);
    Check(GetSetName(0) == first && std::strcmp(first, kSetName) == 0,
          "GetSetName(0) is the constant contest name");
    const int index = in->I32();
    const char* name = GetSetName(index);
    // Any index other than 0, negative ones included, must give an empty text and not null.
    Check(name != nullptr &&
              std::strcmp(name, index == 0 ? kSetName : "") == 0,
          "GetSetName of another index is empty", std::to_string(index));
    Check(GetNumberOfSets() == 1, "GetNumberOfSets is 1");
    Check(GetExchgCount0(nullptr, "", "\xFF") == 1, "GetExchgCount0 is 1");
  }

  // The files on disk must be what the in-memory platform holds, and no
  // temporary file may be left behind.
  void CompareFiles() {
    bool exists = false;
    const std::string report = ReadDiskFile("err.txt", &exists);
    // err.txt must exist after every input and list just this pass's refused QSOs.
    Check(exists && report == reference_.report(),
          "err.txt lists the refused QSOs of the pass",
          report + "\n---- expected ----\n" + reference_.report());
    Check(report == twin_platform_.files["err.txt"],
          "err.txt agrees with the in-memory platform", report);
    const std::string settings = ReadDiskFile("Plugins/ZORMI.ini", &exists);
    Check(settings == twin_platform_.files[kSettingsPath],
          "the settings file agrees with the in-memory platform", settings);
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(".", error)) {
      // Every other file in the folder must be a .cbr log equal to the in-memory one. It is then
      // deleted, so the next input starts without it.
      const std::string name = entry.path().filename().string();
      if (name == "err.txt" || name == "Plugins") continue;
      const bool cabrillo =
          name.size() > 4 && name.compare(name.size() - 4, 4, ".cbr") == 0;
      Check(cabrillo, "no stray file in the work folder", name);
      const std::string disk = ReadDiskFile(name, &exists);
      const auto fake = twin_platform_.files.find(name);
      Check(fake != twin_platform_.files.end() && disk == fake->second,
            "Cabrillo log agrees with the in-memory platform", name);
      fs::remove(entry.path(), error);
    }
    for (const fs::directory_entry& entry :
         fs::directory_iterator("Plugins", error)) {
      // Plugins may hold only the settings file.
      Check(entry.path().filename() == "ZORMI.ini", "no stray file in Plugins",
            entry.path().string());
    }
    for (const auto& [name, bytes] : twin_platform_.files) {
      Check(name == "err.txt" || name == kSettingsPath ||
                (name.size() > 4 &&
                 name.compare(name.size() - 4, 4, ".cbr") == 0),
            "no stray file on the in-memory platform", name);
    }
  }

  PosixPlatform* posix_;
  FakePlatform twin_platform_;
  // twin_platform_ and twin_dialog_ are declared before twin_, which is given their addresses.
  FakeHeaderDialog twin_dialog_;
  ContestPlugin twin_;
  PlainContest reference_;  // the contest the plain way
  // History holds at most 16 QSOs from NextQso, plus any that Bulk appends.
  std::vector<QsoArgs> history_;
  bool exporting_ = false;
  // Bulk adds over a thousand QSOs, so it runs once per Session at most.
  bool bulk_done_ = false;
};

}  // namespace
}  // namespace fuzz
}  // namespace stats

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stats::fuzz::EnterWorkFolder();
  stats::fuzz::FuzzInput in(data, size);
  // A new Session per input gives a fresh in-memory plug-in and reference. Reset and the settings
  // file removal in Run clear the process-wide exports' pass.
  stats::fuzz::Session session;
  session.Run(&in);
  return 0;
}
