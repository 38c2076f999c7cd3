// crosscheck: the organizer's check of every log of the contest against the
// others; writes verdicts, scores, refused files and station reports.
// The POSIX entry point: the arguments are the file names' bytes.
#include <string>
#include <vector>

#include "crosscheck/crosscheck_run.h"

int main(int argc, char** argv) {
  return stats::crosscheck::RunCrosscheckProgram(
      std::vector<std::string>(argv + 1, argv + argc), &stats::SystemDesktop());
}
