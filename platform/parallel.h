// Two pieces of work at once, one on a thread of its own: how the
// organizer's tools use the machine's second core.
#ifndef STATS_PLATFORM_PARALLEL_H_
#define STATS_PLATFORM_PARALLEL_H_

#include <functional>

namespace stats {

// Runs `first` on the calling thread and `second` on a new thread, and
// returns when both have ended. When no thread can be started, runs
// `second` after `first` on the calling thread. REQUIRES: neither throws
// (an exception cannot cross a thread), and the two touch no data in
// common that either writes.
void RunBoth(const std::function<void()>& first,
             const std::function<void()>& second);

}  // namespace stats

#endif  // STATS_PLATFORM_PARALLEL_H_
