// Runs a fuzz target over saved inputs, so the committed corpus is a
// regression test with any compiler, without libFuzzer.
//
// Usage: <target>_replay FILE_OR_DIRECTORY...
// Every regular file named (directories one level deep, in name order) is
// fed to LLVMFuzzerTestOneInput once. Exits 1 when nothing ran or a file
// could not be read; a failed invariant aborts the program.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// Targets may change the current directory on their first input, so every
// path is made absolute before any input runs.
bool CollectInputs(const char* argument, std::vector<fs::path>* inputs) {
  std::error_code error;
  const fs::path path = fs::absolute(argument, error);
  if (error) return false;
  if (fs::is_directory(path, error)) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(path, error)) {
      if (entry.is_regular_file(error)) files.push_back(entry.path());
    }
    if (error) return false;
    std::sort(files.begin(), files.end());
    inputs->insert(inputs->end(), files.begin(), files.end());
    return true;
  }
  if (!fs::is_regular_file(path, error)) return false;
  inputs->push_back(path);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    if (!CollectInputs(argv[i], &inputs)) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      ok = false;
    }
  }
  size_t ran = 0;
  for (const fs::path& input : inputs) {
    std::ifstream stream(input, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(stream)),
                            std::istreambuf_iterator<char>());
    if (!stream.good() && !stream.eof()) {
      std::fprintf(stderr, "cannot read %s\n", input.c_str());
      ok = false;
      continue;
    }
    std::fprintf(stderr, "running %s (%zu bytes)\n", input.c_str(),
                 bytes.size());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()),
                           bytes.size());
    ++ran;
  }
  std::printf("%zu inputs ran\n", ran);
  return ok && ran > 0 ? 0 : 1;
}
