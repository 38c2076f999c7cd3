// The plug-in's own pass over a finished log's QSOs.
#include "testing/plugin_pass.h"

#include <string>

#include "plugin/contest_plugin.h"
#include "testing/fake_header_dialog.h"
#include "testing/fake_platform.h"
#include "testing/host_arguments.h"

namespace stats {

LogScore PluginPassScore(const logfile::FinishedLog& log,
                         const std::vector<bool>* take) {
  // Each call builds its own in-memory platform and dialog, so no file or state carries from one
  // pass to the next.
  FakePlatform platform;
  FakeHeaderDialog dialog;
  ContestPlugin plugin(&platform, &dialog);
  plugin.ResetStats(log.callsign, 0);
  const bool cabrillo = log.format == logfile::LogFormat::kCabrillo;
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const logfile::LogQso& q = log.qsos[i];
    // With take given, only take[i] decides, and it must have an entry for every QSO. Without it,
    // a line whose columns are unknown is skipped.
    if (take != nullptr ? !(*take)[i] : !q.columns_known) continue;
    const std::string extra = cabrillo ? std::to_string(q.place) : "";
    HostArguments host;
    host.my_call = q.my_call;
    host.call = q.call;
    host.time = q.when;
    // The cast happens before the multiply, so 3512 kHz becomes 3512000 Hz in unsigned arithmetic.
    host.freq_hz = static_cast<uint32_t>(q.freq_khz) * 1000u;
    host.mode = q.host_mode;
    host.rst_sent = q.rst_sent;
    host.rst_rcvd = q.rst_rcvd;
    host.exch_sent = q.exch_sent;
    host.exch_rcvd = q.exch_rcvd;
    host.prefix = q.prefix;
    // host.extra views this local string, which stays alive until AddData returns within this
    // iteration.
    host.extra = extra;
    host.band = q.band;
    plugin.AddData(host);
  }
  int32_t score = 0;
  // The score written here is not used. The result comes from scoring the plug-in's table after
  // GetResult.
  plugin.GetResult(&score);
  return ScoreLog(plugin.table());
}

}  // namespace stats
