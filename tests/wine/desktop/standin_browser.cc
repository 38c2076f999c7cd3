// A stand-in for the default browser: registered in the test prefix as the
// program that opens .html pages, it appends the page it was asked to open
// to the file named by STATS_BROWSER_RECORD, one UTF-8 line each, and ends.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  wchar_t record[MAX_PATH] = {};
  if (argv == nullptr || argc < 2 ||
      !GetEnvironmentVariableW(L"STATS_BROWSER_RECORD", record, MAX_PATH)) {
    return 1;
  }
  char page[4 * MAX_PATH] = {};
  WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, page, sizeof page, nullptr,
                      nullptr);
  FILE* file = _wfopen(record, L"ab");
  if (file == nullptr) return 1;
  std::fprintf(file, "%s\n", page);
  std::fclose(file);
  return 0;
}
