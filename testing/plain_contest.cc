// The plain contest: linear scans over a vector of records.
#include "testing/plain_contest.h"

#include <cstdio>
#include <utility>

namespace stats {
namespace {

// Only these four host mode names are admitted; any other name, such as RTTY, is refused by Add
// with its report line.
bool IsContestMode(std::string_view mode) {
  return mode == "CW" || mode == "BPSK63" || mode == "BPSK62" || mode == "SSB";
}

// Every stored field takes part, the received exchange and the multiplier key included, so two
// QSOs that differ only in frequency or time are both kept. Day counts compare with ==, so a
// record whose day count is NaN never equals another.
bool Equal(const PlainQso& a, const PlainQso& b) {
  return a.call == b.call && a.prefix == b.prefix && a.extra == b.extra &&
         a.band == b.band && a.mode == b.mode && a.rst_rcvd == b.rst_rcvd &&
         a.rst_sent == b.rst_sent && a.exch_rcvd == b.exch_rcvd &&
         a.exch_sent == b.exch_sent && a.mult == b.mult &&
         a.freq_khz == b.freq_khz && a.time.status == b.time.status &&
         a.time.day_count == b.time.day_count;
}

// Left-pads with zeros to 20 characters so that band names of different lengths compare by value:
// "80" becomes eighteen zeros then "80", which sorts below the padded "160" because '0' is below
// '1'. Names of 20 characters or more stay as they are.
std::string Padded(const std::string& band) {
  std::string padded = band;
  while (padded.size() < 20) padded.insert(padded.begin(), '0');
  return padded;
}

// Byte order as unsigned characters.
bool Below(const std::string& a, const std::string& b) {
  // Compares only the common prefix. When that prefix is equal, the shorter text is below, so "8"
  // is below "80".
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const unsigned char ca = a[i];
    const unsigned char cb = b[i];
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

void AppendRow(const std::string& label, const int32_t (&counts)[6],
               std::string* text) {
  // Six tab-led counts, each with a leading space, then CR LF. The label goes before the first
  // tab.
  char row[96];
  std::snprintf(row, sizeof row, "\t %i\t %i\t %i\t %i\t %i\t %i\r\n",
                counts[0], counts[1], counts[2], counts[3], counts[4],
                counts[5]);
  text->append(label).append(row);
}

// Text as a text-mode stream leaves it on disk: every LF as CR LF.
std::string OnDisk(const std::string& text) {
  // Inserts CR before each LF and leaves everything else alone, so "a\nb" becomes "a\r\nb".
  std::string on_disk;
  for (char c : text) {
    if (c == '\n') on_disk += '\r';
    on_disk += c;
  }
  return on_disk;
}

std::string RefusedLine(const HostArguments& q, const char* reason) {
  char khz[16];
  // The frequency is cut to whole kHz, so 3512999 Hz prints as 3512.
  std::snprintf(khz, sizeof khz, "%i", static_cast<int32_t>(q.freq_hz / 1000));
  std::string line = "QSO: ";
  line += khz;
  const std::string stamp = FormatQsoTimeStamp(q.time);
  // Each field, including an empty one, is preceded by two spaces. The reason follows the last
  // field directly, with no separator of its own.
  for (std::string_view field : {q.mode, std::string_view(stamp), q.my_call,
                                 q.rst_sent, q.exch_sent, q.call, q.rst_rcvd,
                                 q.exch_rcvd}) {
    line += "  ";
    line += field;
  }
  line += reason;
  return line;
}

}  // namespace

PlainQso PlainQsoOf(const HostArguments& qso) {
  PlainQso record;
  record.call = qso.call;
  record.prefix = qso.prefix;
  record.extra = qso.extra;
  record.band = qso.band;
  record.mode = qso.mode;
  record.rst_rcvd = qso.rst_rcvd;
  record.rst_sent = qso.rst_sent;
  record.exch_rcvd = qso.exch_rcvd;
  record.exch_sent = qso.exch_sent;
  // The multiplier key is a copy of the received exchange, so Summary counts new codes by that
  // text.
  record.mult = qso.exch_rcvd;
  record.freq_khz = static_cast<int32_t>(qso.freq_hz / 1000);
  record.time = qso.time;
  return record;
}

void PlainContest::Reset(std::string_view my_call) {
  // Swapping with empty vectors frees their capacity as well as their contents.
  std::vector<PlainQso>().swap(records_);
  std::vector<std::string>().swap(bands_);
  report_ = OnDisk("TARVOK MELINDRASTU TEST UBN file " + std::string(my_call) +
                   "\n\n");
}

int PlainContest::Add(const HostArguments& qso) {
  // The mode is checked before the exchanges, so a QSO that fails both checks gets only the mode
  // line.
  if (!IsContestMode(qso.mode)) {
    report_ += OnDisk(RefusedLine(qso, " No contest mode \n"));
    return 0;
  }
  if (qso.exch_rcvd.empty() || qso.exch_sent.empty()) {
    report_ += OnDisk(RefusedLine(qso, "No RX number\n"));
    return 0;
  }
  // A QSO equal to a stored one still returns 1 here; Admit silently skips it.
  Admit(PlainQsoOf(qso));
  return 1;
}

void PlainContest::AppendKnownNew(const HostArguments& qso) {
  // The record is stored before the band scan, so the early return below skips only the band.
  records_.push_back(PlainQsoOf(qso));
  // A short list: the scan costs nothing next to the log's.
  for (const std::string& band : bands_) {
    if (band == qso.band) return;
  }
  bands_.emplace_back(qso.band);
}

int PlainContest::Remove(const HostArguments& qso) {
  // This returns 1 even when no stored QSO matched, because the result of RemoveFirst is ignored.
  if (qso.exch_rcvd.empty() || qso.exch_sent.empty()) return 0;
  RemoveFirst(qso.call, qso.mode, qso.band);
  return 1;
}

void PlainContest::Admit(const PlainQso& qso) {
  bool band_known = false;
  for (const std::string& band : bands_) band_known |= band == qso.band;
  // The band is listed even when the QSO turns out to be a duplicate. Bands stay in first-seen
  // order until Summary sorts them.
  if (!band_known) bands_.push_back(qso.band);
  for (const PlainQso& stored : records_) {
    if (Equal(stored, qso)) return;
  }
  records_.push_back(qso);
}

bool PlainContest::RemoveFirst(std::string_view call, std::string_view mode,
                               std::string_view band) {
  for (size_t i = 0; i < records_.size(); ++i) {
    const PlainQso& r = records_[i];
    if (r.call == call && r.mode == mode && r.band == band) {
      // Only the first match goes. The erase keeps the order of the rest, which SameRecords
      // depends on.
      records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

bool PlainContest::HasQsoInHour(std::string_view call, std::string_view band,
                                std::string_view mode, int hour) const {
  for (const PlainQso& r : records_) {
    CalendarTime when;
    // The calendar conversion runs only for records matching call, band and mode. A record whose
    // time cannot be converted never matches.
    if (r.call == call && r.band == band && r.mode == mode &&
        ToCalendarTime(r.time, &when) && when.hour == hour) {
      return true;
    }
  }
  return false;
}

std::string PlainContest::CallWarning(std::string_view call,
                                      std::string_view mode,
                                      std::string_view band, int utc_hour,
                                      size_t buffer_size) const {
  if (!HasQsoInHour(call, band, mode, utc_hour)) return std::string();
  // " В ОДНОМ И ТОМ ЖЕ ТУРЕ ПРОВОДИТЬ НЕЛЬЗЯ !!!" in code page 1251.
  std::string text = "QSO c ";
  text += call;
  text +=
      " \xC2 \xCE\xC4\xCD\xCE\xCC \xC8 \xD2\xCE\xCC \xC6\xC5 \xD2\xD3\xD0\xC5"
      " \xCF\xD0\xCE\xC2\xCE\xC4\xC8\xD2\xDC \xCD\xC5\xCB\xDC\xC7\xDF !!!";
  // One byte is kept for the NUL. With a buffer_size of 10, the text is cut to "QSO c QQ9".
  if (text.size() > buffer_size - 1) text.resize(buffer_size - 1);
  return text;
}

std::string PlainContest::Summary(int32_t* score) {
  for (size_t i = 0; i + 1 < bands_.size(); ++i) {
    for (size_t j = i + 1; j < bands_.size(); ++j) {
      // Swaps whenever the later band is above, which leaves the list in descending order:
      // {"80","160"} becomes {"160","80"}.
      if (Below(Padded(bands_[i]), Padded(bands_[j]))) {
        std::swap(bands_[i], bands_[j]);
      }
    }
  }
  std::string text =
      "\t\t\tTARVOK MELINDRASTU\r\n\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB\r\n";
  // Columns: QSOs, Points, NEW, BPSK63, CW, SSB.
  int32_t totals[6] = {static_cast<int32_t>(records_.size()), 0, 0, 0, 0, 0};
  std::vector<std::string> seen_codes;
  for (const std::string& band : bands_) {
    int32_t tally[6] = {};
    // Codes are forgotten between bands, so the same code counts as new once on each band.
    seen_codes.clear();
    for (const PlainQso& r : records_) {
      if (r.band != band || r.call.empty()) continue;
      ++tally[0];
      if (r.mode == "BPSK63") ++tally[3];
      if (r.mode == "CW") ++tally[4];
      if (r.mode == "SSB") ++tally[5];
      // A record with no multiplier key counts as a QSO but never as a new code.
      if (r.mult.empty()) continue;
      bool seen = false;
      for (const std::string& code : seen_codes) seen |= code == r.mult;
      if (!seen) {
        seen_codes.push_back(r.mult);
        ++tally[2];
      }
    }
    // Points are three per new code plus one per QSO: one CW QSO with code MW gives 3*1+1 = 4.
    tally[1] = 3 * tally[2] + tally[0];
    AppendRow(band, tally, &text);
    // Column 0 is skipped because its total was already set from the log size.
    for (int column = 1; column < 6; ++column) totals[column] += tally[column];
  }
  AppendRow("Total", totals, &text);
  text += "\r\nScore: " + std::to_string(totals[1]) + "\r\n";
  *score = totals[1];
  return text;
}

bool SameRecords(const std::vector<QsoRecord>& table,
                 const std::vector<PlainQso>& plain) {
  if (table.size() != plain.size()) return false;
  for (size_t i = 0; i < table.size(); ++i) {
    const QsoRecord& a = table[i];
    const PlainQso& b = plain[i];
    // A day count differs from itself only when it is NaN, so two NaN times count as the same.
    const bool same_time =
        a.time.status == b.time.status &&
        (a.time.day_count == b.time.day_count ||
         (a.time.day_count != a.time.day_count &&
          b.time.day_count != b.time.day_count));
    if (a.call != b.call || a.prefix != b.prefix || a.extra != b.extra ||
        a.band != b.band || ModeName(a.mode) != b.mode ||
        a.rst_rcvd != b.rst_rcvd ||
        a.rst_sent != b.rst_sent || a.exch_rcvd != b.exch_rcvd ||
        a.exch_sent != b.exch_sent || a.mult != b.mult ||
        a.freq_khz != b.freq_khz || !same_time) {
      return false;
    }
  }
  return true;
}

}  // namespace stats
