// A finished log handed to the plug-in's own entry (ContestPlugin) as the
// host hands its QSOs, on the in-memory platform: the oracle that logcheck's
// tests and fuzz target hold its fast tally to.
#ifndef STATS_TESTING_PLUGIN_PASS_H_
#define STATS_TESTING_PLUGIN_PASS_H_

#include <cstdint>
#include <vector>

#include "contest/scoring.h"
#include "logfile/finished_log.h"

namespace stats {

// Runs one scoring pass over the QSOs of `log` selected by `take` (null:
// every QSO whose fields are known; a line whose fields are not was never
// the plug-in's), each with the host's arguments: the band text, the
// frequency in Hz, the host's mode name, and for a Cabrillo line its line
// number as the further text (each line is a record of its own). Returns
// the plug-in's scoring of its table after GetResult.
LogScore PluginPassScore(const logfile::FinishedLog& log,
                         const std::vector<bool>* take = nullptr);

}  // namespace stats

#endif  // STATS_TESTING_PLUGIN_PASS_H_
