// Stands in for Modepad.exe: notes each start in panel_starts.txt of the
// current folder, then exits.
#include <cstdio>

int main() {
  std::FILE* file = std::fopen("panel_starts.txt", "ab");
  if (file == nullptr) return 1;
  std::fputs("started\n", file);
  std::fclose(file);
  return 0;
}
