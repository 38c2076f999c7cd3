// Tests of taking files into the contest: two halves read at once give the
// contest that reading them one after another gives.
#include "crosscheck/contest_intake.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace stats::crosscheck {
namespace {

// Builds a Cabrillo log for `call` with one QSO per worked call, all at 3512 kHz CW in the same
// minute, sending MW and receiving RA.
std::string Log(const std::string& call, const std::vector<std::string>& worked) {
  std::string text = "START-OF-LOG: 3.0\nCALLSIGN: " + call + "\n";
  for (const std::string& w : worked) {
    text += "QSO: 3512 CW 2012-03-03 1206 " + call + " 599 MW " + w +
            " 599 RA\n";
  }
  return text + "END-OF-LOG:\n";
}

// A file that cannot be read, a file that is no log, a second log of one
// station, an ADIF log, calls in either case and on two bands.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"a.cbr", Log("QQ1AAA", {"QQ2BBB", "qq3ccc", "QQ9ZZZ"})},
    {"unreadable.cbr", ""},
    {"b.cbr", Log("QQ2BBB", {"QQ1AAA", "QQ3CCC"})},
    {"notes.txt", "nothing here\n"},
    {"c.adi",
     "<CALL:6>QQ1AAA<QSO_DATE:8>20120303<TIME_ON:4>1206<FREQ:5>7.012"
     "<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599<STX_STRING:2>RA"
     "<SRX_STRING:2>MW<STATION_CALLSIGN:6>qq3ccc<EOR>\n"},
    {"a2.cbr", Log("QQ1AAA", {"QQ4DDD"})},
    {"d.cbr", Log("qq4ddd", {"QQ1AAA", "qq9zzz"})},
};

// Fails only for unreadable.cbr, as a reader that cannot open a file would; every other index
// yields its text.
bool ReadKnown(size_t i, std::string* bytes, std::string* why) {
  if (kFiles[i].first == "unreadable.cbr") {
    *why = "cannot open: Permission denied";
    return false;
  }
  *bytes = kFiles[i].second;
  return true;
}

// AddLogFiles cuts at count / 2, so running every prefix length from 0 to 7 moves the cut across
// the list, putting refused, ADIF and repeated-station files on either side.
TEST(AddLogFilesTest, TwoHalvesGiveTheContestOfOneRun) {
  // Every split of the files, since the halves are cut by count.
  for (size_t count = 0; count <= kFiles.size(); ++count) {
    SCOPED_TRACE(count);
    ContestLogs one_run, halves;
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
      names.push_back(kFiles[i].first);
      std::string bytes, why;
      // The reference contest: the same files taken one after another on this thread.
      if (ReadKnown(i, &bytes, &why)) {
        AddLogFile(bytes, kFiles[i].first, &one_run);
      } else {
        RefuseFile(kFiles[i].first, why, &one_run);
      }
    }
    size_t last_files = 0;
    AddLogFiles(names, ReadKnown, &halves,
                [&](size_t files, size_t) { last_files = files; });
    // The last progress call comes after both halves, so it must report every file.
    EXPECT_EQ(last_files, count);

    // Compared id by id: the same call texts under different ids would fail.
    ASSERT_EQ(halves.calls.size(), one_run.calls.size());
    for (CallId id = 0; id < one_run.calls.size(); ++id) {
      EXPECT_EQ(halves.calls.Text(id), one_run.calls.Text(id));
    }
    EXPECT_EQ(halves.band_names, one_run.band_names);
    // Every field of every line, then each log's range, then the refused list with its reasons in
    // order.
    ASSERT_EQ(halves.lines.size(), one_run.lines.size());
    for (size_t i = 0; i < one_run.lines.size(); ++i) {
      SCOPED_TRACE(i);
      const QsoLine& a = halves.lines[i];
      const QsoLine& b = one_run.lines[i];
      EXPECT_EQ(a.line, b.line);
      EXPECT_EQ(a.call, b.call);
      EXPECT_EQ(a.written, b.written);
      EXPECT_EQ(a.minute, b.minute);
      EXPECT_EQ(a.band, b.band);
      EXPECT_EQ(a.mode, b.mode);
      EXPECT_EQ(a.sent, b.sent);
      EXPECT_EQ(a.rcvd, b.rcvd);
      EXPECT_EQ(a.flags, b.flags);
    }
    ASSERT_EQ(halves.logs.size(), one_run.logs.size());
    for (size_t l = 0; l < one_run.logs.size(); ++l) {
      SCOPED_TRACE(one_run.logs[l].name);
      EXPECT_EQ(halves.logs[l].name, one_run.logs[l].name);
      EXPECT_EQ(halves.logs[l].station, one_run.logs[l].station);
      EXPECT_EQ(halves.logs[l].first, one_run.logs[l].first);
      EXPECT_EQ(halves.logs[l].count, one_run.logs[l].count);
    }
    ASSERT_EQ(halves.refused.size(), one_run.refused.size());
    for (size_t r = 0; r < one_run.refused.size(); ++r) {
      EXPECT_EQ(halves.refused[r].name, one_run.refused[r].name);
      EXPECT_EQ(halves.refused[r].reason, one_run.refused[r].reason);
    }
  }
}

}  // namespace
}  // namespace stats::crosscheck
