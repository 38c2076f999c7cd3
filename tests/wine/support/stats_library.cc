// Binding Stats.dll's exports by their decorated names.
#include "tests/wine/support/stats_library.h"

namespace stats_test {

// Load binds entry i to the i-th pointer of StatsLibrary, so reordering this table would bind a
// name to a pointer of the wrong type. The plain names are not read in this file.
const ExportName kExportNames[10] = {
    {"?ResetStats0@@YAHPBDH0PAVCOleDateTime@@10000000000HHHNN000@Z",
     "ResetStats0"},
    {"?AddData0@@YAHPBD0PAVCOleDateTime@@111II000000000000000HHHNN00000@Z",
     "AddData0"},
    {"?RemoveData0@@YAHPBD0PAVCOleDateTime@@111II000000000000000HHHNN00000@Z",
     "RemoveData0"},
    {"?GetResult0@@YAPBDPAH@Z", "GetResult0"},
    {"?CheckCallFunc0@@YAHPBDII00000000000HHHNN0000000PAD1@Z", "CheckCall0"},
    {"?StatsIsValidExchg0@@YAHPBD000HHH@Z", "IsValidExchg0"},
    {"?StatsGetExchgCount0@@YAHPBD00@Z", "GetExchgCount0"},
    {"?GetNumberOfSets@@YAHXZ", "GetNumberOfSets"},
    {"?GetSetName@@YAPBDH@Z", "GetSetName"},
    {"?SetupSet0@@YAXXZ", "SetupSet0"},
};

namespace {

// Casts through void* to reach the function-pointer type. When GetProcAddress finds nothing, it
// stores null and returns false.
template <typename Function>
bool Bind(HMODULE module, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(module, name)));
  return *function != nullptr;
}

}  // namespace

bool StatsLibrary::Load(const std::string& path) {
  // The module stays set even if binding fails later, so StatsDll's destructor still frees it.
  module = LoadLibraryA(path.c_str());
  if (module == nullptr) return false;
  // && stops at the first missing name, leaving that pointer and every later one null.
  return Bind(module, kExportNames[0].decorated, &reset_stats) &&
         Bind(module, kExportNames[1].decorated, &add_data) &&
         Bind(module, kExportNames[2].decorated, &remove_data) &&
         Bind(module, kExportNames[3].decorated, &get_result) &&
         Bind(module, kExportNames[4].decorated, &check_call) &&
         Bind(module, kExportNames[5].decorated, &is_valid_exchange) &&
         Bind(module, kExportNames[6].decorated, &get_exchange_count) &&
         Bind(module, kExportNames[7].decorated, &get_number_of_sets) &&
         Bind(module, kExportNames[8].decorated, &get_set_name) &&
         Bind(module, kExportNames[9].decorated, &setup_set);
}

}  // namespace stats_test
