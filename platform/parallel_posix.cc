// The POSIX platform's second thread: pthreads.
#include "platform/parallel.h"

#include <pthread.h>

namespace stats {
namespace {

void* RunWork(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return nullptr;
}

}  // namespace

void RunBoth(const std::function<void()>& first,
             const std::function<void()>& second) {
  pthread_t thread;
  // The cast only satisfies pthread's void* parameter; RunWork casts it back to const.
  void* work = const_cast<std::function<void()>*>(&second);
  // A nonzero result means no thread; both pieces of work then run here in order.
  if (pthread_create(&thread, nullptr, RunWork, work) != 0) {
    first();
    second();
    return;
  }
  first();
  // The join keeps the caller's `second` alive until the thread has finished with it.
  pthread_join(thread, nullptr);
}

}  // namespace stats
