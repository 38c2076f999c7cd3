// Decoding one call's arguments from fuzz input.
#include "fuzz/host_calls.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace stats {
namespace fuzz {

// The variable is read once, on the first call, and kept for the rest of the run, so setting it
// later in the process has no effect.
bool Tracing() {
  static const bool tracing = std::getenv("STATS_FUZZ_TRACE") != nullptr;
  return tracing;
}

// Unlike Fail, a backslash is left as it is; a 50-byte text shows its first 40 bytes followed by
// "...(50)".
std::string Shown(std::string_view text) {
  std::string shown;
  for (unsigned char c : text.substr(0, 40)) {
    if (c >= 0x20 && c < 0x7F) {
      shown.push_back(static_cast<char>(c));
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown.append(escaped);
    }
  }
  if (text.size() > 40) shown += "...(" + std::to_string(text.size()) + ")";
  return "\"" + shown + "\"";
}

DateTimeArgument DecodeDateTime(FuzzInput* in, int current_hour) {
  DateTime t;
  // The first byte, modulo 12, picks a class of day count; classes 7 to 9 share one branch, so
  // current-tour times come up three times as often as any other class.
  switch (in->Byte() % 12) {
    case 0:
      t.day_count = std::numeric_limits<double>::quiet_NaN();
      break;
    case 1:
      t.day_count = std::numeric_limits<double>::infinity();
      break;
    case 2:
      t.day_count = -std::numeric_limits<double>::infinity();
      break;
    case 3:
      t.day_count = in->Bool() ? 1e300 : std::numeric_limits<double>::max();
      break;
    case 4:
      t.day_count = in->Bool() ? -1e300 : std::numeric_limits<double>::lowest();
      break;
    case 5:
      t.day_count = -static_cast<double>(in->U16()) - in->Byte() / 256.0;
      break;
    case 6: {
      // Around 1 January 100 and 31 December 9999, and the last second of
      // a day, which rounds into the next one (past 9999 there is none).
      constexpr double kEdges[] = {-657434.0,     -657434.5,      -657435.0,
                                   -657433.99999, 2958465.0,      2958465.99999,
                                   2958466.0,     2958465.999994, 40000.999996,
                                   -40000.999996, 2958465.999996};
      // The modulo matches the eleven entries of kEdges, so any byte picks a valid index.
      t.day_count = kEdges[in->Byte() % 11];
      break;
    }
    case 7:
    case 8:
    case 9: {
      // This tour, the one before or the one after, on any day.
      const int hour = (current_hour + 23 + in->Byte() % 3) % 24;
      // With current_hour 0 the hour comes out as 23, 0 or 1, wrapping across midnight; seconds
      // stay below 86400 (at most 86339.9), so the fraction added below is under one day.
      const double seconds = hour * 3600.0 + (in->Byte() % 60) * 60.0 +
                             (in->Byte() % 60) + (in->Byte() % 4) * 0.3;
      // The whole day count falls in 30000 to 59999.
      t.day_count = 30000 + in->U16() % 30000 + seconds / 86400.0;
      break;
    }
    case 10:
      t.day_count = in->RawDouble();
      break;
    default: {
      constexpr double kSmall[] = {0.0, -0.0, 5e-324, -5e-324, 1.0, -1.0};
      t.day_count = kSmall[in->Byte() % 6];
      break;
    }
  }
  // Of the 256 status bytes, 200 give valid, 15 invalid and 15 null; the last 26 take a raw status
  // from four more input bytes.
  const uint8_t status = in->Byte();
  if (status < 200)
    t.status = kDateTimeValid;
  else if (status < 215)
    t.status = kDateTimeInvalid;
  else if (status < 230)
    t.status = kDateTimeNull;
  else
    t.status = in->I32();
  DateTimeArgument host;
  WriteHostDateTime(t, host.bytes);
  // Only a raw-status date-time with byte 255 can reach the host as a null pointer, and then only
  // when the next bit is set.
  host.null = status == 255 && in->Bool();
  return host;
}

std::string CallText(FuzzInput* in) {
  // AsCText cuts raw bytes at their first NUL, so every decoded text is as the host would pass it.
  return AsCText(
      in->Text({"QQ1AAA", "QQ9ZZZ", "UA3A", "", "qq1aaa", "QQ1AAA/P"}));
}
std::string ModeText(FuzzInput* in) {
  return AsCText(
      in->Text({"CW", "BPSK63", "BPSK62", "SSB", "RTTY", "cw", "CW ", ""}));
}
std::string BandText(FuzzInput* in) {
  return AsCText(in->Text({"80", "40", "160", "10", "3.5", "080", "20m", "20M",
                           "14", "", "00000000000000000000080"}));
}
std::string CodeText(FuzzInput* in) {
  return AsCText(
      in->Text({"MW", "TW", "RA", "JR", "ZR", "mw", "UA", "M", "MWW", ""}));
}

QsoArgs DecodeQso(FuzzInput* in, int current_hour,
                  const std::vector<QsoArgs>& history) {
  const uint8_t kind = in->Byte();
  // A repeat needs a history and a kind byte below 96, which happens for 96 of 256 bytes.
  if (!history.empty() && kind < 96) {
    // A QSO seen before: again whole (a duplicate), or with one field
    // changed, which makes it a QSO of its own.
    QsoArgs q = history[in->Below(history.size())];
    // Cases 0 and 1 return the earlier QSO unchanged, making exact duplicates the most common
    // repeat.
    switch (kind % 8) {
      case 0:
      case 1:
        break;
      case 2:
        q.rst_sent = AsCText(in->Text({"599", "59"}));
        break;
      case 3:
        q.time = DecodeDateTime(in, current_hour);
        break;
      case 4:
        q.freq_hz = in->U32();
        break;
      case 5:
        q.exch_rcvd = CodeText(in);
        break;
      case 6:
        q.extra = AsCText(in->Text({"x", ""}));
        break;
      default:
        q.mode = ModeText(in);
        break;
    }
    return q;
  }
  QsoArgs q;
  q.my_call = CallText(in);
  q.call = CallText(in);
  q.time = DecodeDateTime(in, current_hour);
  // The narrow branch keeps the frequency in 3500000 to 3958745 Hz, since the largest U16 is 65535
  // and 65535 times 7 is 458745.
  q.freq_hz = in->Bool() ? in->U32() : 3500000 + in->U16() * 7u;
  q.mode = ModeText(in);
  q.rst_sent = AsCText(in->Text({"599", "59", "579", ""}));
  q.rst_rcvd = AsCText(in->Text({"599", "59", "579", ""}));
  q.exch_sent = CodeText(in);
  q.exch_rcvd = CodeText(in);
  q.prefix = AsCText(in->Text({"QQ", "UA", ""}));
  q.extra = AsCText(in->Text({"", "1"}));
  q.band = BandText(in);
  return q;
}

HostArguments ToHostArguments(const QsoArgs& q) {
  HostArguments h;
  h.my_call = q.my_call;
  h.call = q.call;
  // The date-time is read back through pointer(), so a null argument reaches the model the same
  // way it reaches the plug-in.
  h.time = q.time.value();
  h.freq_hz = q.freq_hz;
  h.mode = q.mode;
  h.rst_sent = q.rst_sent;
  h.rst_rcvd = q.rst_rcvd;
  h.exch_sent = q.exch_sent;
  h.exch_rcvd = q.exch_rcvd;
  h.prefix = q.prefix;
  h.extra = q.extra;
  h.band = q.band;
  return h;
}

DialogAnswer DecodeDialogAnswer(FuzzInput* in) {
  DialogAnswer answer;
  answer.ok = in->Bool();
  // A cancelled dialog leaves every field at its default and consumes no more input.
  if (!answer.ok) return answer;
  HeaderDialogFields& f = answer.fields;
  // Each of the fourteen fields draws its own text; the two-line word checks how a line break in a
  // header field is handled.
  for (std::string* field :
       {&f.callsign, &f.claimed, &f.club, &f.category_operator, &f.contest,
        &f.email, &f.name, &f.operators, &f.soapbox, &f.address,
        &f.category_band, &f.category_power, &f.category_overlay,
        &f.location}) {
    *field = AsCText(
        in->Text({"QQ1AAA", "Line one\r\nLine two", "<CR>", "", "ALL"}));
  }
  return answer;
}

}  // namespace fuzz
}  // namespace stats
