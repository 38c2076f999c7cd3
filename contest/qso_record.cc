// Copying and comparing records, field by field through one list.
#include "contest/qso_record.h"

namespace stats {

QsoRecordView ViewOf(const QsoRecord& record) {
  QsoRecordView view;
  // Entry i of each list names the same field in both record forms, so the loop pairs the fields
  // by position.
  for (size_t i = 0; i < kRecordTexts<QsoRecord>.size(); ++i) {
    view.*kRecordTexts<QsoRecordView>[i] = record.*kRecordTexts<QsoRecord>[i];
  }
  // These fields are not texts, so they are copied one by one.
  view.mode = record.mode;
  view.freq_khz = record.freq_khz;
  view.time = record.time;
  return view;
}

QsoRecord OwnedCopy(const QsoRecordView& view) {
  QsoRecord record;
  for (size_t i = 0; i < kRecordTexts<QsoRecord>.size(); ++i) {
    // Each string is built from its view, so the copy outlives the host's texts.
    record.*kRecordTexts<QsoRecord>[i] = view.*kRecordTexts<QsoRecordView>[i];
  }
  record.mode = view.mode;
  record.freq_khz = view.freq_khz;
  record.time = view.time;
  return record;
}

bool SameQso(const QsoRecord& a, const QsoRecordView& b) {
  for (size_t i = 0; i < kRecordTexts<QsoRecord>.size(); ++i) {
    if (a.*kRecordTexts<QsoRecord>[i] != b.*kRecordTexts<QsoRecordView>[i]) {
      return false;
    }
  }
  // Day counts are compared as doubles, so 0.0 equals -0.0, and a NaN time makes no two records
  // duplicates.
  return a.mode == b.mode && a.freq_khz == b.freq_khz &&
         a.time.status == b.time.status &&
         a.time.day_count == b.time.day_count;
}

}  // namespace stats
