// The QSO table: admission, the duplicate test, removal and the tour lookup.
#include "plugin/qso_table.h"

#include <cstring>
#include <functional>
#include <utility>

namespace stats {
namespace {

uint64_t HashText(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

// Mixes `value` into `seed`, so the result depends on order: Admit's chain of Mix calls gives a
// different hash when the same texts sit in different fields.
uint64_t Mix(uint64_t seed, uint64_t value) {
  seed ^= value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
  return seed;
}

// Hashes the bit pattern of day_count together with status, the two time fields that operator==
// compares.
uint64_t HashDateTime(const DateTime& time) {
  // 0.0 and -0.0 compare equal, so they must hash alike.
  const double day = time.day_count == 0.0 ? 0.0 : time.day_count;
  uint64_t bits;
  std::memcpy(&bits, &day, sizeof bits);
  return Mix(bits, static_cast<uint32_t>(time.status));
}

// Admit and both lookups build the group key with this one function, so a group found at admission
// is found again by RemoveFirst and HasQsoInHour.
uint64_t GroupHash(uint64_t call_hash, uint64_t band_hash, ContestMode mode) {
  return Mix(Mix(call_hash, band_hash), static_cast<uint64_t>(mode) + 1);
}

}  // namespace

// Compares exactly the fields that Admit hashes, so equal records always carry equal hashes in
// by_record_.
bool operator==(const QsoRecord& a, const QsoRecord& b) {
  return a.call == b.call && a.prefix == b.prefix && a.extra == b.extra &&
         a.band == b.band && a.mode == b.mode && a.rst_rcvd == b.rst_rcvd &&
         a.rst_sent == b.rst_sent && a.exch_rcvd == b.exch_rcvd &&
         a.exch_sent == b.exch_sent && a.mult == b.mult &&
         a.freq_khz == b.freq_khz && a.time.status == b.time.status &&
         a.time.day_count == b.time.day_count;
}

// After Clear, every slot, group, band and multiplier id handed out earlier is stale.
void QsoTable::Clear() {
  // Swapping with empty vectors releases the storage of a big pass.
  std::vector<Slot>().swap(slots_);
  live_count_ = 0;
  by_record_.Clear();
  by_group_.Clear();
  std::vector<Group>().swap(groups_);
  std::vector<uint32_t>().swap(group_owner_);
  std::vector<std::string>().swap(band_texts_);
  by_band_.Clear();
  std::vector<uint32_t>().swap(band_list_);
  by_mult_.Clear();
  std::vector<uint32_t>().swap(mult_owner_);
}

// Returns the band's id, adding the text when it is new; ids count up in order of first
// appearance, so bands "20", "40", "20" get 0, 1, 0.
uint32_t QsoTable::InternBand(const std::string& band) {
  const uint32_t next = static_cast<uint32_t>(band_texts_.size());
  auto [id, added] = by_band_.FindOrInsert(
      HashText(band), next,
      [&](uint32_t stored) { return band_texts_[stored] == band; });
  if (added) {
    band_texts_.push_back(band);
    band_list_.push_back(id);
  }
  return id;
}

// The multiplier text is not kept apart: mult_owner_ names the slot that first brought it, which
// is the last slot because Admit calls this after placing the candidate. An empty multiplier gets
// kNoMult and no id.
uint32_t QsoTable::InternMult(const std::string& mult, uint64_t hash) {
  if (mult.empty()) return kNoMult;
  const uint32_t next = static_cast<uint32_t>(mult_owner_.size());
  auto [id, added] = by_mult_.FindOrInsert(hash, next, [&](uint32_t stored) {
    return slots_[mult_owner_[stored]].qso.record.mult == mult;
  });
  if (added) mult_owner_.push_back(static_cast<uint32_t>(slots_.size() - 1));
  return id;
}

// A group is compared through its owner, the slot of the first record admitted to it; kNone comes
// back when no group has this call, band and mode.
uint32_t QsoTable::FindGroup(uint64_t hash, std::string_view call,
                             std::string_view band, ContestMode mode) const {
  return by_group_.Find(hash, [&](uint32_t group) {
    const StoredQso& owner = slots_[group_owner_[group]].qso;
    return owner.mode == mode && owner.record.call == call &&
           owner.record.band == band;
  });
}

// The order of steps is fixed: intern the band, hash every field, place the candidate in a slot,
// test for a duplicate, and only then fill in the derived fields and link the slot into its group.
void QsoTable::Admit(QsoRecord record) {
  const uint32_t band_id = InternBand(record.band);

  const uint64_t call_hash = HashText(record.call);
  const uint64_t band_hash = HashText(record.band);
  const uint64_t exch_rcvd_hash = HashText(record.exch_rcvd);
  // When the multiplier is the received exchange, its hash is reused instead of hashed again.
  const uint64_t mult_hash = record.mult == record.exch_rcvd
                                 ? exch_rcvd_hash
                                 : HashText(record.mult);
  uint64_t hash = Mix(call_hash, band_hash);
  hash = Mix(hash, HashText(record.prefix));
  hash = Mix(hash, HashText(record.extra));
  hash = Mix(hash, HashText(record.mode));
  hash = Mix(hash, HashText(record.rst_rcvd));
  hash = Mix(hash, HashText(record.rst_sent));
  hash = Mix(hash, exch_rcvd_hash);
  hash = Mix(hash, HashText(record.exch_sent));
  hash = Mix(hash, mult_hash);
  hash = Mix(hash, static_cast<uint32_t>(record.freq_khz));
  hash = Mix(hash, HashDateTime(record.time));

  // The candidate takes the next slot so that the index can compare it
  // like any stored record; a duplicate gives the slot back.
  const uint32_t slot_id = static_cast<uint32_t>(slots_.size());
  slots_.emplace_back();
  Slot& slot = slots_.back();
  slot.qso.record = std::move(record);
  // Only live slots can match, so a record taken out by RemoveFirst may be admitted again.
  auto [existing, added] =
      by_record_.FindOrInsert(hash, slot_id, [&](uint32_t stored) {
        return slots_[stored].live &&
               slots_[stored].qso.record == slots_[slot_id].qso.record;
      });
  (void)existing;
  if (!added) {
    slots_.pop_back();
    return;
  }

  const QsoRecord& stored = slot.qso.record;
  ParseContestMode(stored.mode, &slot.qso.mode);
  slot.qso.band_id = band_id;
  slot.qso.mult_id = InternMult(stored.mult, mult_hash);
  slot.record_hash = hash;
  slot.hour = static_cast<int8_t>(QsoHour(stored.time));
  slot.live = true;
  ++live_count_;

  // The group key leaves out the time and exchange fields, so every QSO with one call on one band
  // and mode shares a group.
  slot.group_hash = GroupHash(call_hash, band_hash, slot.qso.mode);
  const uint32_t next_group = static_cast<uint32_t>(groups_.size());
  auto [group_id, new_group] = by_group_.FindOrInsert(
      slot.group_hash, next_group, [&](uint32_t group) {
        const StoredQso& owner = slots_[group_owner_[group]].qso;
        return owner.mode == slot.qso.mode && owner.record.call == stored.call &&
               owner.record.band == stored.band;
      });
  if (new_group) {
    groups_.emplace_back();
    group_owner_.push_back(slot_id);
  }
  Group& group = groups_[group_id];
  slot.group_id = group_id;
  // Groups are singly linked lists through next_in_group in admission order. kEnd in last marks an
  // empty group, and last makes appending constant time.
  if (group.last == kEnd) {
    group.first = slot_id;
  } else {
    slots_[group.last].next_in_group = slot_id;
  }
  group.last = slot_id;
  // A negative hour is not counted, so HasQsoInHour never sees it.
  if (slot.hour >= 0) ++group.per_hour[slot.hour];
}

// Returns false for a mode name that does not parse, for a group not found, or for a group already
// emptied.
bool QsoTable::RemoveFirst(std::string_view call, std::string_view mode_name,
                           std::string_view band) {
  ContestMode mode;
  if (!ParseContestMode(mode_name, &mode)) return false;  // never admitted
  const uint32_t group_id =
      FindGroup(GroupHash(HashText(call), HashText(band), mode), call, band,
                mode);
  if (group_id == FlatIndex::kNone) return false;
  Group& group = groups_[group_id];
  if (group.first == kEnd) return false;

  // Records join their group in order of admission, so the earliest one
  // with this call, mode and band is the group's first.
  const uint32_t slot_id = group.first;
  Slot& slot = slots_[slot_id];
  group.first = slot.next_in_group;
  // Resetting last keeps the empty-group test in Admit true, so the next record becomes first
  // again.
  if (group.first == kEnd) group.last = kEnd;
  if (slot.hour >= 0) --group.per_hour[slot.hour];
  // Leaving by_record_ means the same record is no longer a duplicate. The slot itself stays in
  // slots_, so ids of later slots do not shift.
  by_record_.Erase(slot.record_hash, slot_id);
  // The dead slot keeps its texts: the indexes may still use it as the
  // carrier of a group's or a multiplier's key.
  slot.live = false;
  --live_count_;
  return true;
}

// Only hours 0 to 23 can match; any other hour, or a mode name that does not parse, gives false.
bool QsoTable::HasQsoInHour(std::string_view call, std::string_view band,
                            std::string_view mode_name, int hour) const {
  ContestMode mode;
  if (hour < 0 || hour > 23 || !ParseContestMode(mode_name, &mode)) {
    return false;
  }
  const uint32_t group_id =
      FindGroup(GroupHash(HashText(call), HashText(band), mode), call, band,
                mode);
  return group_id != FlatIndex::kNone && groups_[group_id].per_hour[hour] > 0;
}

// Copies the live records in ForEach's order; live_count_ sizes the reservation exactly.
std::vector<QsoRecord> QsoTable::Records() const {
  std::vector<QsoRecord> records;
  records.reserve(live_count_);
  ForEach([&](const StoredQso& qso) { records.push_back(qso.record); });
  return records;
}

}  // namespace stats
