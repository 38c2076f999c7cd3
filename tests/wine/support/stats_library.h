// Loads Stats.dll as the host does: by the decorated export names, each
// called through a pointer with the full C argument list.
#ifndef STATS_TESTS_WINE_SUPPORT_STATS_LIBRARY_H_
#define STATS_TESTS_WINE_SUPPORT_STATS_LIBRARY_H_

#include <windows.h>

#include <cstdint>
#include <string>

#include "plugin/exports.h"

namespace stats_test {

struct StatsLibrary {
  HMODULE module = nullptr;
  decltype(&ResetStats0) reset_stats = nullptr;
  decltype(&AddData0) add_data = nullptr;
  decltype(&RemoveData0) remove_data = nullptr;
  decltype(&GetResult0) get_result = nullptr;
  decltype(&CheckCall0) check_call = nullptr;
  decltype(&IsValidExchg0) is_valid_exchange = nullptr;
  decltype(&GetExchgCount0) get_exchange_count = nullptr;
  decltype(&GetNumberOfSets) get_number_of_sets = nullptr;
  decltype(&GetSetName) get_set_name = nullptr;
  decltype(&SetupSet0) setup_set = nullptr;

  // Loads `path` and binds every decorated name; false when one is missing.
  bool Load(const std::string& path);
};

// The host's 12-byte date-time value.
#pragma pack(push, 4)
struct HostDateTime {
  double day_count;
  int32_t status;
};
#pragma pack(pop)
static_assert(sizeof(HostDateTime) == 12, "the host passes 12 bytes");

// The decorated and plain name of each export.
struct ExportName {
  const char* decorated;
  const char* plain;
};
extern const ExportName kExportNames[10];

}  // namespace stats_test

#endif  // STATS_TESTS_WINE_SUPPORT_STATS_LIBRARY_H_
