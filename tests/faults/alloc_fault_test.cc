// Allocation failure at every allocation of a pass, driven through the
// exported functions as the host calls them: no exception leaves an export,
// each returns its documented value, and the plug-in works on afterwards.
// Also: the memory of a big export is handed back once the log is written.
//
// This program replaces the global operator new with one that counts the
// allocations and throws std::bad_alloc at the one chosen.
#include <gtest/gtest.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "cabrillo/header_dialog_posix.h"
#include "contest/date_time.h"
#include "platform/posix_platform.h"
#include "plugin/exports.h"

namespace {

// 0: no failure. Otherwise the allocation with this number fails.
long g_fail_at = 0;
long g_count = 0;
// Bytes the program holds through operator new.
long long g_live = 0;

void* Allocate(size_t size) {
  if (g_fail_at > 0 && ++g_count == g_fail_at) throw std::bad_alloc();
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  g_live += static_cast<long long>(malloc_usable_size(block));
  return block;
}

void Release(void* block) {
  if (block == nullptr) return;
  g_live -= static_cast<long long>(malloc_usable_size(block));
  std::free(block);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
// The library asks for some buffers without exceptions (std::stable_sort).
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  Release(block);
}

namespace stats {
namespace {

namespace fs = std::filesystem;

// The pass's QSOs: all on 80 m in CW with the code MW, 3 March 2012 12:00.
struct Qso {
  const char* call;
  const char* mode;
};
constexpr Qso kPass[] = {{"QQ9ZZZ", "CW"},
                         {"QQ8YYY", "CW"},
                         {"QQ7RTY", "RTTY"},  // refused
                         {"QQ6XXX", "CW"}};

int AddQso(const char* call, const char* mode) {
  unsigned char time[12];
  WriteHostDateTime(DateTime{40971.5, kDateTimeValid}, time);
  return AddData0("QQ1AAA", call, time, nullptr, nullptr, nullptr, 0, 3512000,
                  mode, "599", "599", "MA", "MW", "", "", "", "", "", "", "",
                  "", "", "QQ", 0, 0, 0, 0.0, 0.0, "", "", "", "80", "");
}

int Reset(int cabrillo_requested) {
  unsigned char time[12];
  WriteHostDateTime(DateTime{40971.0, kDateTimeValid}, time);
  return ResetStats0("", cabrillo_requested, "QQ1AAA", time, time, "", "", "",
                     "", "", "", "", "", "", "", 0, 0, 0, 0.0, 0.0, "", "",
                     "");
}

// The end of the summary for `qsos` stored QSOs of kPass.
std::string SummaryEnd(int qsos) {
  const int points = qsos + (qsos > 0 ? 3 : 0);
  const std::string n = std::to_string(qsos);
  return "Total\t " + n + "\t " + std::to_string(points) + "\t " +
         (qsos > 0 ? "1" : "0") + "\t 0\t " + n + "\t 0\r\n\r\nScore: " +
         std::to_string(points) + "\r\n";
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

class AllocFaultTest : public ::testing::Test {
 protected:
  static AnsweredHeaderDialog* Dialog() {
    return static_cast<AnsweredHeaderDialog*>(DefaultHeaderDialog());
  }

  void SetUp() override {
    original_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "stats-alloc-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::current_path(folder_);
    fs::create_directory("Plugins");
    // The header dialog is confirmed as shown.
    Dialog()->set_responder(
        [](HeaderDialogFields*) { return DialogResult::kOk; });
  }
  void TearDown() override {
    Dialog()->set_responder({});
    fs::current_path(original_);
    fs::remove_all(folder_);
  }

  fs::path original_;
  fs::path folder_;
};

// A whole pass with the export, from ResetStats0 to GetResult0, with the
// allocation number `fail_at` failing. Checks what each export returns.
// Returns true when the pass made fewer allocations than `fail_at`.
bool PassWithFailureAt(long fail_at) {
  g_count = 0;
  g_fail_at = fail_at;
  EXPECT_EQ(Reset(1), 1);
  int stored = 0;
  for (const Qso& qso : kPass) {
    const int result = AddQso(qso.call, qso.mode);
    if (std::string(qso.mode) != "CW") {
      EXPECT_EQ(result, 0);
    } else {
      EXPECT_TRUE(result == 0 || result == 1) << result;
      stored += result;
    }
  }
  char warning[300] = "untouched";
  const int checked = CheckCall0("QQ9ZZZ", 0, 0, "CW", "", "", "", "", "", "",
                                 "", "", "", "", 0, 0, 0, 0.0, 0.0, "", "",
                                 "", "", "", "80", "", nullptr, warning);
  EXPECT_TRUE(checked == 1 || checked == 4) << checked;
  if (checked == 1) {
    EXPECT_STREQ(warning, "untouched");
  }
  int score = 12345;
  const char* text = GetResult0(&score);
  g_fail_at = 0;
  EXPECT_NE(text, nullptr);
  const std::string summary = text != nullptr ? text : "";
  if (summary.empty()) {
    // The documented fallback: no text, nothing claimed.
    EXPECT_EQ(score, 0);
  } else {
    // Whatever was refused, the summary counts exactly what was stored;
    // -1 only when the log was written.
    EXPECT_TRUE(EndsWith(summary, SummaryEnd(stored))) << summary;
    const int points = stored + (stored > 0 ? 3 : 0);
    EXPECT_TRUE(score == points || score == -1) << score;
    if (score == -1) {
      EXPECT_TRUE(EndsWith(ReadFile("QQ1AAA.cbr"), "END-OF-LOG:\r\n"));
    }
  }
  return g_count < fail_at;
}

TEST_F(AllocFaultTest, EveryAllocationOfAPassMayFail) {
  const std::string kLog =
      "START-OF-LOG: 3.0\r\n"
      "TARVOK MELINDRASTU\r\n"
      "CALLSIGN: QQ1AAA\r\n"
      "CATEGORY-OPERATOR: SINGLE-OP\r\n"
      "CATEGORY-BAND: ALL\r\n"
      "CATEGORY-POWER: HIGH\r\n"
      "CATEGORY-OVERLAY: \r\n"
      "LOCATION: \r\n"
      "CLAIMED-SCORE: 6\r\n"
      "CLUB: \r\n"
      "CREATED-BY: MixW \r\n"
      "EMAIL: \r\n"
      "NAME: \r\n"
      "ADDRESS: \r\n"
      "OPERATORS: QQ1AAA\r\n"
      "SOAPBOX: \r\n"
      "QSO:  3512 CW 2012-03-03 1200 QQ1AAA        599 MA     QQ9ZZZ        "
      "599 MW\r\n"
      "QSO:  3512 CW 2012-03-03 1200 QQ1AAA        599 MA     QQ8YYY        "
      "599 MW\r\n"
      "QSO:  3512 CW 2012-03-03 1200 QQ1AAA        599 MA     QQ6XXX        "
      "599 MW\r\n"
      "END-OF-LOG:\r\n";
  long fail_at = 1;
  for (; fail_at < 100000; ++fail_at) {
    SCOPED_TRACE("allocation " + std::to_string(fail_at) + " fails");
    const bool completed = PassWithFailureAt(fail_at);
    fs::remove("QQ1AAA.cbr");
    // The next pass, without failures, gives the whole result and log.
    int score = 0;
    EXPECT_EQ(Reset(1), 1);
    for (const Qso& qso : kPass) AddQso(qso.call, qso.mode);
    EXPECT_TRUE(EndsWith(GetResult0(&score), SummaryEnd(3)));
    EXPECT_EQ(score, -1);
    EXPECT_EQ(ReadFile("QQ1AAA.cbr"), kLog);
    if (::testing::Test::HasFailure() || completed) break;
  }
  RecordProperty("allocations_in_a_pass", std::to_string(fail_at - 1));
  EXPECT_GT(fail_at, 20) << "the pass should allocate more than this";
  EXPECT_LT(fail_at, 100000);
}

// A big export keeps no copy of its lines once the file is written.
TEST_F(AllocFaultTest, AnExportHandsItsMemoryBack) {
  EXPECT_EQ(Reset(1), 1);
  for (int i = 0; i < 3000; ++i) {
    const std::string call = "QQ" + std::to_string(100000 + i);
    EXPECT_EQ(AddQso(call.c_str(), "CW"), 1);
  }
  int score = 0;
  GetResult0(&score);  // the summary text reaches its size
  const long long before = g_live;
  GetResult0(&score);
  EXPECT_EQ(score, -1);
  // 3000 QSO lines of 77 bytes would stay behind.
  EXPECT_LT(g_live - before, 4096) << g_live - before;
  EXPECT_GT(ReadFile("QQ1AAA.cbr").size(), 3000u * 70);
}

}  // namespace
}  // namespace stats
