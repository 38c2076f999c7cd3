// Made-up contest logs: fictional Q-prefix calls, real band plans.
#include "bench/realistic_log.h"

#include <array>
#include <random>
#include <string_view>

#include "contest/contest_rules.h"

namespace stats {
namespace {

// One band of a generated log: its frequency is drawn uniformly from low_khz to high_khz
// inclusive, scaled to Hz, and the band itself is picked by weight.
struct BandPlan {
  const char* band;
  uint32_t low_khz;
  uint32_t high_khz;
  int weight;  // share of a typical contest log
};
constexpr std::array<BandPlan, 6> kBandPlans = {{
    {"160", 1810, 1950, 6},
    {"80", 3500, 3800, 22},
    {"40", 7000, 7200, 30},
    {"20", 14000, 14350, 22},
    {"15", 21000, 21450, 12},
    {"10", 28000, 29000, 8},
}};

struct ModeMix {
  const char* mode;
  const char* rst;
  int weight;
};
// Weights total 100, so each is a percentage of QSOs; a QSO sends and receives the same report
// text of its mode.
constexpr std::array<ModeMix, 3> kModeMix = {{
    {"CW", "599", 50},
    {"SSB", "59", 35},
    {"BPSK63", "599", 15},
}};

// Q prefixes belong to no country, so no call here is anybody's.
constexpr std::array<const char*, 4> kPrefixes = {"QQ", "QR", "QX", "QZ"};
// Count of distinct calls MakeStation can form: four prefixes, one digit, three letters.
constexpr uint32_t kCallSpace = 4 * 10 * 26 * 26 * 26;
// Odd and prime to every factor of kCallSpace, so station k maps to a
// distinct call and neighbours do not look alike.
constexpr uint32_t kCallScramble = 48271;

struct Station {
  std::string call;
  std::string prefix;
  const char* district;
};

// Scrambles the index modulo kCallSpace and reads the result as mixed-radix digits: prefix, digit,
// then three letters. Index 1 gives k = 48271; 48271 % 4 = 3 picks "QZ", 12067 % 10 = 7, then 1206
// % 26 = 10, 46 % 26 = 20 and 1 % 26 = 1 spell "KUB", so the call is "QZ7KUB" and the prefix
// "QZ7".
Station MakeStation(uint32_t index) {
  uint32_t k = static_cast<uint32_t>(
      (static_cast<uint64_t>(index) * kCallScramble) % kCallSpace);
  Station station;
  station.prefix = kPrefixes[k % 4];
  k /= 4;
  station.prefix.push_back(static_cast<char>('0' + k % 10));
  k /= 10;
  station.call = station.prefix;
  for (int i = 0; i < 3; ++i) {
    station.call.push_back(static_cast<char>('A' + k % 26));
    k /= 26;
  }
  // The district depends on the index alone, so a station worked again sends the same code; the
  // product wraps in 32-bit unsigned arithmetic.
  station.district =
      kDistrictCodes[(index * 2654435761u >> 7) % kDistrictCodes.size()].data();
  return station;
}

// Rolls a number below the weight total and walks the table, subtracting weights until the roll
// falls inside one. With kBandPlans (total 100) a roll of 27 passes "160" (27 - 6 = 21) and stops
// at "80". The last entry is returned only if the walk runs off the end.
template <size_t N, typename T>
const T& PickWeighted(const std::array<T, N>& table, std::mt19937* random) {
  int total = 0;
  for (const T& entry : table) total += entry.weight;
  int roll = std::uniform_int_distribution<int>(0, total - 1)(*random);
  for (const T& entry : table) {
    if (roll < entry.weight) return entry;
    roll -= entry.weight;
  }
  return table.back();
}

}  // namespace

std::vector<LoggedQso> MakeRealisticLog(size_t qso_count) {
  // A fixed seed and a fixed order of draws per QSO (station, band, mode, frequency) make the log
  // depend on qso_count alone; adding or moving a draw changes every log.
  std::mt19937 random(20240615);
  const DateTime start = FromCalendarTime({2024, 6, 15, 12, 0, 0});
  constexpr double kContestSeconds = 48 * 3600.0;

  std::vector<Station> stations;
  std::vector<LoggedQso> log;
  log.reserve(qso_count);
  for (size_t i = 0; i < qso_count; ++i) {
    // Seven QSOs in ten bring a new station; the others work one again.
    const bool new_station =
        stations.empty() || (i * 7 / 10) != ((i + 1) * 7 / 10);
    if (new_station) {
      stations.push_back(MakeStation(static_cast<uint32_t>(stations.size())));
    }
    // A returning station is drawn uniformly from all stations made so far.
    const Station& station =
        new_station ? stations.back()
                    : stations[std::uniform_int_distribution<size_t>(
                          0, stations.size() - 1)(random)];
    const BandPlan& plan = PickWeighted(kBandPlans, &random);
    const ModeMix& mix = PickWeighted(kModeMix, &random);

    LoggedQso qso;
    qso.call = station.call;
    qso.prefix = station.prefix;
    qso.band = plan.band;
    qso.mode = mix.mode;
    qso.rst_sent = mix.rst;
    qso.rst_rcvd = mix.rst;
    qso.exch_sent = kBenchOwnDistrict;
    qso.exch_rcvd = station.district;
    qso.freq_hz = std::uniform_int_distribution<uint32_t>(
        plan.low_khz * 1000, plan.high_khz * 1000)(random);
    DateTime time = start;
    // Whole seconds spread evenly over 48 hours: with 10,000 QSOs, QSO 5,000 lands 86,400 s, one
    // day, after the start.
    const double second = static_cast<double>(
        static_cast<int64_t>(kContestSeconds * i / qso_count));
    time.day_count += second / 86400.0;
    WriteHostDateTime(time, qso.time);
    log.push_back(std::move(qso));
  }
  return log;
}

// The returned pointers view `qso`'s strings and hold only while `qso` lives unchanged.
HostArguments AsHostArguments(const LoggedQso& qso) {
  // Measured from the NUL as the exports measure the host's texts.
  HostArguments host;
  host.my_call = kBenchOwnCall;
  host.call = qso.call.c_str();
  host.time = ReadHostDateTime(qso.time);
  host.freq_hz = qso.freq_hz;
  host.mode = qso.mode.c_str();
  host.rst_sent = qso.rst_sent.c_str();
  host.rst_rcvd = qso.rst_rcvd.c_str();
  host.exch_sent = qso.exch_sent.c_str();
  host.exch_rcvd = qso.exch_rcvd.c_str();
  host.prefix = qso.prefix.c_str();
  host.extra = qso.extra.c_str();
  host.band = qso.band.c_str();
  return host;
}

QsoArguments ArgumentsOf(const LoggedQso& qso) {
  return ReadQsoArguments(kBenchOwnCall, qso.call.c_str(),
                          ReadHostDateTime(qso.time), qso.freq_hz,
                          qso.mode.c_str(), qso.rst_sent.c_str(),
                          qso.rst_rcvd.c_str(), qso.exch_sent.c_str(),
                          qso.exch_rcvd.c_str(), qso.prefix.c_str(),
                          qso.extra.c_str(), qso.band.c_str());
}

// The record comes from the same ReadQsoArguments path as ArgumentsOf and goes through OwnedCopy
// before it is returned.
QsoRecord FillRecord(const LoggedQso& qso) {
  return OwnedCopy(ArgumentsOf(qso).record);
}

}  // namespace stats
