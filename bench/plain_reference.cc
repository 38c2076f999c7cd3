// The plain scorer: linear scans over a vector of records.
#include "bench/plain_reference.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "contest/date_time.h"

namespace stats {
namespace {

// Width that PadBand left-fills band names to with '0'; a longer name is compared as it stands.
constexpr size_t kBandPadWidth = 20;

bool IsContestMode(std::string_view mode) {
  return mode == "CW" || mode == "BPSK63" || mode == "BPSK62" || mode == "SSB";
}

// Left zero-fill makes a byte order of numeric names follow their value: "7" padded has '0' where
// "14" padded has '1', so "7" is below.
std::string PadBand(const std::string& band) {
  std::string padded = band;
  while (padded.size() < kBandPadWidth) padded.insert(padded.begin(), '0');
  return padded;
}

// Byte order as unsigned characters, as the band order requires.
bool PaddedBelow(const std::string& a, const std::string& b) {
  // memcmp orders bytes as unsigned char; on an equal common part the shorter string is below.
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  const int order = std::memcmp(a.data(), b.data(), common);
  return order < 0 || (order == 0 && a.size() < b.size());
}

QsoRecord RecordOf(const HostQso& qso) {
  QsoRecord record;
  record.call = qso.call;
  record.prefix = qso.prefix;
  record.extra = qso.extra;
  record.band = qso.band;
  record.mode = qso.mode;
  record.rst_rcvd = qso.rst_rcvd;
  record.rst_sent = qso.rst_sent;
  record.exch_rcvd = qso.exch_rcvd;
  record.exch_sent = qso.exch_sent;
  // The multiplier code is the received exchange. freq_hz / 1000 truncates, so 3512900 Hz is
  // stored as 3512 kHz.
  record.mult = qso.exch_rcvd;
  record.freq_khz = static_cast<int32_t>(qso.freq_hz / 1000);
  record.time = qso.time;
  return record;
}

void AppendRow(const char* label, const int32_t (&counts)[6],
               std::string* text) {
  char row[64];
  text->append(label);
  std::snprintf(row, sizeof row, "\t %i\t %i\t %i\t %i\t %i\t %i\r\n",
                counts[0], counts[1], counts[2], counts[3], counts[4],
                counts[5]);
  text->append(row);
}

}  // namespace

void PlainContest::ResetStats() {
  // Swapping with empty vectors frees their storage too. result_text_ is left as it is, since
  // GetResult rewrites it.
  std::vector<QsoRecord>().swap(records_);
  std::vector<std::string>().swap(bands_);
}

int PlainContest::AddData(const HostQso& qso) {
  // A refused QSO leaves the band list and the log untouched.
  if (!IsContestMode(qso.mode)) return kRefused;
  if (qso.exch_rcvd.empty() || qso.exch_sent.empty()) return kRefused;

  bool band_known = false;
  for (const std::string& band : bands_) {
    if (band == qso.band) {
      band_known = true;
      break;
    }
  }
  // The band is listed before the duplicate scan, so even a QSO that turns out equal to a stored
  // one adds its band.
  if (!band_known) bands_.emplace_back(qso.band);

  QsoRecord record = RecordOf(qso);
  for (const QsoRecord& stored : records_) {
    // An equal record already stored counts as accepted without a second copy.
    if (stored == record) return kAccepted;
  }
  records_.push_back(std::move(record));
  return kAccepted;
}

void PlainContest::AppendKnownNew(const HostQso& qso) {
  records_.push_back(RecordOf(qso));
  // A short list: the scan costs nothing next to the log's.
  for (const std::string& band : bands_) {
    if (band == qso.band) return;
  }
  bands_.emplace_back(qso.band);
}

int PlainContest::RemoveData(const HostQso& qso) {
  // The return value does not say whether a record was removed. bands_ is untouched, so a band can
  // keep a row of zeros.
  if (qso.exch_rcvd.empty() || qso.exch_sent.empty()) return 0;
  for (size_t i = 0; i < records_.size(); ++i) {
    const QsoRecord& stored = records_[i];
    if (stored.call == qso.call && stored.mode == qso.mode &&
        stored.band == qso.band) {
      records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  return 1;
}

const std::string& PlainContest::GetResult(int32_t* score) {
  for (size_t i = 0; i + 1 < bands_.size(); ++i) {
    for (size_t j = i + 1; j < bands_.size(); ++j) {
      // An exchange sort that swaps when the earlier name is below the later, so bands end up in
      // descending order: {"7","14"} becomes {"14","7"}.
      if (PaddedBelow(PadBand(bands_[i]), PadBand(bands_[j]))) {
        std::swap(bands_[i], bands_[j]);
      }
    }
  }

  result_text_ =
      "\t\t\tTARVOK MELINDRASTU\r\n\tQSOs\tPoints\tNEW\tBPSK63\tCW\tSSB\r\n";
  // Totals in column order: QSOs, Points, NEW, BPSK63, CW, SSB.
  int32_t totals[6] = {static_cast<int32_t>(records_.size()), 0, 0, 0, 0, 0};
  std::vector<std::string> seen_codes;
  for (const std::string& band : bands_) {
    int32_t tally[6] = {};
    seen_codes.clear();
    for (const QsoRecord& record : records_) {
      // Column 0 of a band row counts only records with a call. The total's column 0 is
      // records_.size(), so it is not summed below.
      if (record.band != band || record.call.empty()) continue;
      ++tally[0];
      if (record.mode == "BPSK63") ++tally[3];
      if (record.mode == "CW") ++tally[4];
      if (record.mode == "SSB") ++tally[5];
      // A record with no code still counts as a QSO but cannot add a NEW.
      if (record.mult.empty()) continue;
      bool seen = false;
      for (const std::string& code : seen_codes) {
        if (code == record.mult) {
          seen = true;
          break;
        }
      }
      if (!seen) {
        seen_codes.push_back(record.mult);
        ++tally[2];
      }
    }
    // Points are one per QSO plus three per code new on this band: 10 QSOs with 4 codes give
    // 3*4+10 = 22. seen_codes is cleared per band, so a code can count once on each band.
    tally[1] = 3 * tally[2] + tally[0];
    AppendRow(band.c_str(), tally, &result_text_);
    for (int column = 1; column < 6; ++column) totals[column] += tally[column];
  }
  AppendRow("Total", totals, &result_text_);
  char score_line[32];
  std::snprintf(score_line, sizeof score_line, "\r\nScore: %i\r\n", totals[1]);
  result_text_.append(score_line);
  *score = totals[1];
  return result_text_;
}

int PlainContest::CheckCall(std::string_view call, std::string_view mode,
                            std::string_view band, int utc_hour,
                            char* warning) const {
  for (const QsoRecord& record : records_) {
    if (record.call != call || record.band != band || record.mode != mode) {
      continue;
    }
    // Only a record in the same hour as `utc_hour` gives a warning; the first such record ends the
    // scan.
    if (QsoHour(record.time) != utc_hour) continue;
    std::string text = kCallWarningHead;
    text.append(call);
    text.append(kCallWarningTail);
    // The copy is capped one byte short of the buffer so the NUL fits: with a 64-byte buffer, an
    // 80-byte text copies 63 bytes and puts the NUL at index 63.
    const size_t length = text.size() < kCallWarningBufferSize
                              ? text.size()
                              : kCallWarningBufferSize - 1;
    std::memcpy(warning, text.data(), length);
    warning[length] = '\0';
    return kCallWarned;
  }
  return kCallClear;
}

}  // namespace stats
