// Taking files into the contest, refusing what is not a log of it.
#include "crosscheck/contest_intake.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "crosscheck/log_adapter.h"
#include "platform/parallel.h"

namespace stats::crosscheck {

// Only appends, so the same name may be listed more than once.
void RefuseFile(std::string_view name, std::string reason,
                ContestLogs* contest) {
  contest->refused.push_back(RefusedFile{std::string(name), std::move(reason)});
}

bool AddLogFile(std::string bytes, std::string_view name,
                ContestLogs* contest) {
  // Checked before the bytes are scanned at all, so an oversized file costs no conversion.
  if (bytes.size() > kMaxLogBytes) {
    RefuseFile(name, "too large for a contest log (over 256 MB)", contest);
    return false;
  }
  // Text logs hold no NUL byte; a binary file is told by its first bytes.
  const size_t head = std::min<size_t>(bytes.size(), 65536);
  // Only the first 64 KiB are searched, so a NUL further in does not refuse the file here.
  if (std::memchr(bytes.data(), '\0', head) != nullptr) {
    RefuseFile(name, "not a log: binary data", contest);
    return false;
  }
  std::string why;
  // On success ConvertLog leaves the new log last in contest->logs, which the checks below read;
  // on failure its `why` becomes the reason.
  if (!ConvertLog(std::move(bytes), name, contest, &why)) {
    RefuseFile(name, why, contest);
    return false;
  }
  const LogEntry& log = contest->logs.back();
  // A log with no QSO lines passes; otherwise the scan stops at the first line whose received code
  // indexes kDistrictCodes.
  bool has_code = log.count == 0;
  for (uint32_t i = log.first; i < log.first + log.count && !has_code; ++i) {
    has_code = contest->lines[i].rcvd < kDistrictCodes.size();
  }
  if (!has_code) {
    RefuseFile(name,
               "not a log of this contest: no QSO line received a district "
               "code",
               contest);
    // The lines are cut before the entry is popped, since `log` refers to that entry and is gone
    // after pop_back; cutting back to log.first drops only this log's lines.
    contest->lines.resize(log.first);
    contest->logs.pop_back();
    return false;
  }
  return true;
}

void AddLogFiles(const std::vector<std::string>& names,
                 const LogFileReader& read, ContestLogs* contest,
                 const std::function<void(size_t files, size_t lines)>&
                     progress) {
  // Shared by both halves. The lines delta counts what a file added, zero for a refused one.
  std::atomic<size_t> files{0}, lines{0};
  auto take = [&](size_t begin, size_t end, ContestLogs* into, bool shows) {
    for (size_t i = begin; i < end; ++i) {
      std::string bytes, why;
      const size_t before = into->lines.size();
      if (!read(i, &bytes, &why)) {
        RefuseFile(names[i], why, into);
      } else {
        AddLogFile(std::move(bytes), names[i], into);
      }
      ++files;
      lines += into->lines.size() - before;
      // Only the first half calls `progress`, so it is not called from two threads at once.
      if (shows && progress) progress(files, lines);
    }
  };
  // Each half into a contest of its own; the second is appended to the
  // first, which gives the ids that reading in order would have given.
  // An exception cannot cross the thread: each half notes one and it is
  // thrown again here.
  const size_t half = names.size() / 2;
  // Example: 7 names give half = 3; files 0 to 2 go straight into `contest`, and 3 to 6 into
  // `second`.
  ContestLogs second;
  bool first_failed = false, second_failed = false;
  RunBoth(
      [&] {
        try {
          take(0, half, contest, true);
        } catch (const std::bad_alloc&) {
          first_failed = true;
        }
      },
      [&] {
        try {
          take(half, names.size(), &second, false);
        } catch (const std::bad_alloc&) {
          second_failed = true;
        }
      });
  // Thrown before appending, so `contest` then holds at most the first half's files.
  if (first_failed || second_failed) throw std::bad_alloc();
  contest->Append(second);
  // A last call after both halves, with the totals of all files.
  if (progress) progress(files, lines);
}

void SettleStations(ContestLogs* contest) {
  std::vector<uint32_t> order(contest->logs.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  const std::vector<LogEntry>& logs = contest->logs;
  // Sorted by station, then by QSO line count descending; stable, so among equal counts the log
  // read first stays first and is kept.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    if (logs[a].station != logs[b].station)
      return logs[a].station < logs[b].station;
    return logs[a].count > logs[b].count;
  });
  for (size_t at = 0; at < order.size();) {
    size_t end = at + 1;
    while (end < order.size() &&
           logs[order[end]].station == logs[order[at]].station) {
      ++end;
    }
    const LogEntry& kept = logs[order[at]];
    // Example: a.cbr with 3 lines and a2.cbr with 1, both QQ1AAA: a.cbr is kept, and a2.cbr is
    // marked and refused. Only `refused` grows here, so the references into contest->logs stay
    // valid.
    for (size_t k = at + 1; k < end; ++k) {
      LogEntry& other = contest->logs[order[k]];
      other.refused_for = kept.name;
      RefuseFile(other.name,
                 "another log of " +
                     std::string(contest->calls.Text(other.station)) +
                     ": " + kept.name + " has more QSO lines and is checked",
                 contest);
    }
    at = end;
  }
}

}  // namespace stats::crosscheck
