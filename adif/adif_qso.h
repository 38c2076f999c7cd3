// Turns one ADIF record into the QSO arguments that the host hands the plug-in.
#ifndef STATS_ADIF_ADIF_QSO_H_
#define STATS_ADIF_ADIF_QSO_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "adif/adif_reader.h"
#include "contest/date_time.h"

namespace stats::adif {

// QSO_DATE "YYYYMMDD" and TIME_ON "HHMM" or "HHMMSS" (UTC). Blanks around
// either are ignored. Returns DateTimeOfCalendar of that moment: status
// invalid and day count 0 when either is missing, malformed, not a calendar
// date (20110229) or outside the years 100 to 9999 that the host's date
// type can hold.
DateTime QsoDateTime(std::string_view qso_date, std::string_view time_on);

// FREQ, a decimal number of MHz ("14.025"), in Hz rounded to the nearest Hz
// (halves up). Returns false, leaving `hz` alone, when the text is not a
// plain non-negative decimal number or the value does not fit the host's
// 32-bit unsigned argument (above 4294.967295 MHz).
bool FrequencyHz(std::string_view mhz, uint32_t* hz);

// BAND as the host names it. Metre bands lose their unit ("80m" and "80M"
// give "80", "2m" gives "2", "1.25m" gives "1.25"); centimetre and millimetre
// bands keep theirs in lower case ("70cm", "6mm"), so that no band of another
// unit can take the same text. Anything else comes back as written, without
// surrounding blanks.
std::string HostBand(std::string_view adif_band);

// The host's mode name from MODE and SUBMODE, both upper-cased: CW, SSB and
// RTTY stand for themselves whatever the submode (USB, LSB, PCW); otherwise
// the submode when there is one, else the mode; PSK63 and PSK31 become the
// host's BPSK63 and BPSK31.
std::string HostMode(std::string_view mode, std::string_view submode);

// Everything the host passes for one QSO. Texts are copied byte for byte from
// the record; a missing field gives an empty text.
struct AdifQso {
  std::string my_call;    // own call (OwnCall)
  std::string call;       // CALL
  std::string prefix;     // PFX
  std::string band;       // HostBand(BAND), else BandOfHz(FREQ)
  std::string mode;       // HostMode(MODE, SUBMODE)
  std::string rst_sent;   // RST_SENT
  std::string rst_rcvd;   // RST_RCVD
  std::string exch_sent;  // STX_STRING
  std::string exch_rcvd;  // SRX_STRING
  DateTime time;          // QsoDateTime(QSO_DATE, TIME_ON)
  uint32_t freq_hz = 0;   // FrequencyHz(FREQ), 0 when missing or malformed
};

// The own call: `override_call` when not empty, else STATION_CALLSIGN, then
// OPERATOR of `record` (may be null), then the same two of the log's header,
// else an empty text.
std::string OwnCall(const AdifLog& log, const AdifRecord* record,
                    std::string_view override_call);

AdifQso MapQso(const AdifLog& log, const AdifRecord& record,
               std::string_view override_call);

}  // namespace stats::adif

#endif  // STATS_ADIF_ADIF_QSO_H_
