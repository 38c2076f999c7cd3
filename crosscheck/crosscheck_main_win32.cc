// crosscheck: the organizer's check of every log of the contest against the
// others; writes verdicts, scores, refused files and station reports.
// The Windows entry point: the arguments come wide (wmain) and go on as
// UTF-8, so that no folder or file name is lost to the ANSI code page.
// Double-clicked or given a dropped folder, it asks for the folder and
// opens the results page itself.
#include "crosscheck/crosscheck_run.h"
#include "platform/program_arguments_win32.h"

int wmain(int argc, wchar_t** argv) {
  return stats::crosscheck::RunCrosscheckProgram(
      stats::Utf8Arguments(argc, argv), &stats::SystemDesktop());
}
