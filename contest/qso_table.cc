// The QSO table: admission, the duplicate test, removal and the tour lookup.
#include "contest/qso_table.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace stats {
namespace {

constexpr uint64_t kMulA = 0x9E3779B97F4A7C15ULL;
constexpr uint64_t kMulB = 0xBF58476D1CE4E5B9ULL;

uint64_t Load32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// A hash for the few bytes of a call, band or report, inlined where it is
// used: a QSO hashes about a dozen such texts.
inline uint64_t HashText(std::string_view text) {
  const char* p = text.data();
  size_t n = text.size();
  uint64_t h = n * kMulA;
  while (n > 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * kMulB;
    h ^= h >> 31;
    p += 8;
    n -= 8;
  }
  uint64_t w = 0;
  if (n >= 4) {
    w = Load32(p) | (Load32(p + n - 4) << 32);
  } else if (n > 0) {
    w = static_cast<unsigned char>(p[0]) |
        (static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
        (static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16);
  }
  h = (h ^ w) * kMulB;
  h ^= h >> 29;
  h *= kMulA;
  return h ^ (h >> 32);
}

uint64_t Mix(uint64_t seed, uint64_t value) {
  seed ^= value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
  return seed;
}

uint64_t HashDateTime(const DateTime& time) {
  // 0.0 and -0.0 compare equal, so they must hash alike.
  const double day = time.day_count == 0.0 ? 0.0 : time.day_count;
  uint64_t bits;
  std::memcpy(&bits, &day, sizeof bits);
  return Mix(bits, static_cast<uint32_t>(time.status));
}

uint64_t GroupHash(uint64_t call_hash, uint64_t band_hash, ContestMode mode) {
  return Mix(Mix(call_hash, band_hash), static_cast<uint64_t>(mode) + 1);
}

// Grows `items` ahead of need, geometrically, so that the next push_back
// allocates nothing and cannot fail.
template <typename T>
void ReserveOneMore(std::vector<T>* items) {
  if (items->size() == items->capacity()) {
    items->reserve(items->empty() ? 8 : items->size() * 2);
  }
}

}  // namespace

void QsoTable::Clear() {
  // Swapping with empty vectors releases the storage of a big pass.
  std::vector<std::unique_ptr<Slot[]>>().swap(blocks_);
  slot_count_ = 0;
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

void QsoTable::ReserveSlot() {
  if (blocks_.size() <= (slot_count_ >> kBlockBits)) {
    auto block = std::make_unique<Slot[]>(kBlockSize);
    blocks_.push_back(std::move(block));
  }
}

uint32_t QsoTable::NewSlot() { return slot_count_++; }

uint32_t QsoTable::InternBand(std::string_view band, uint64_t hash) {
  ReserveOneMore(&band_list_);
  const uint32_t next = static_cast<uint32_t>(band_texts_.size());
  auto [id, added] = by_band_.FindOrInsert(
      hash, next, [&](uint32_t stored) { return band_texts_[stored] == band; });
  if (added) {
    try {
      band_texts_.emplace_back(band);
    } catch (...) {
      by_band_.Erase(hash, id);
      throw;
    }
    band_list_.push_back(id);
  }
  return id;
}

uint32_t QsoTable::InternMult(std::string_view mult, uint64_t hash,
                              uint32_t slot_id) {
  if (mult.empty()) return kNoMult;
  const uint32_t next = static_cast<uint32_t>(mult_owner_.size());
  auto [id, added] = by_mult_.FindOrInsert(hash, next, [&](uint32_t stored) {
    return SlotAt(mult_owner_[stored]).qso.record.mult == mult;
  });
  if (added) mult_owner_.push_back(slot_id);
  return id;
}

uint32_t QsoTable::FindGroup(uint64_t hash, std::string_view call,
                             std::string_view band, ContestMode mode) const {
  return by_group_.Find(hash, [&](uint32_t group) {
    const StoredQso& owner = SlotAt(group_owner_[group]).qso;
    return owner.record.mode == mode && owner.record.call == call &&
           owner.record.band == band;
  });
}

void QsoTable::Admit(const QsoRecordView& qso) {
  const uint64_t band_hash = HashText(qso.band);
  const uint32_t band_id = InternBand(qso.band, band_hash);

  const uint64_t call_hash = HashText(qso.call);
  const uint64_t mult_hash = HashText(qso.mult);
  uint64_t hash = static_cast<uint64_t>(qso.mode) + 1;
  for (auto text : kRecordTexts<QsoRecordView>) {
    hash = Mix(hash, HashText(qso.*text));
  }
  hash = Mix(hash, static_cast<uint32_t>(qso.freq_khz));
  hash = Mix(hash, HashDateTime(qso.time));

  // A duplicate is found before anything is copied; a new QSO takes the
  // next slot.
  const uint32_t slot_id = slot_count_;
  const bool added =
      by_record_
          .FindOrInsert(hash, slot_id,
                        [&](uint32_t stored) {
                          const Slot& slot = SlotAt(stored);
                          return slot.live && SameQso(slot.qso.record, qso);
                        })
          .second;
  if (!added) return;

  // Everything the new record needs is allocated before the table changes
  // further; should an allocation fail, the record leaves the index again
  // and the table is as it was. Nothing below allocates.
  QsoRecord copy;
  try {
    copy = OwnedCopy(qso);
    ReserveSlot();
    by_mult_.Reserve();
    ReserveOneMore(&mult_owner_);
    by_group_.Reserve();
    ReserveOneMore(&groups_);
    ReserveOneMore(&group_owner_);
  } catch (...) {
    by_record_.Erase(hash, slot_id);
    throw;
  }

  NewSlot();
  Slot& slot = SlotAt(slot_id);
  QsoRecord& stored = slot.qso.record;
  stored = std::move(copy);

  slot.qso.band_id = band_id;
  slot.qso.mult_id = InternMult(stored.mult, mult_hash, slot_id);
  slot.record_hash = hash;
  slot.hour = static_cast<int8_t>(QsoHour(stored.time));
  slot.live = true;
  ++live_count_;

  slot.group_hash = GroupHash(call_hash, band_hash, stored.mode);
  const uint32_t next_group = static_cast<uint32_t>(groups_.size());
  auto [group_id, new_group] = by_group_.FindOrInsert(
      slot.group_hash, next_group, [&](uint32_t group) {
        const StoredQso& owner = SlotAt(group_owner_[group]).qso;
        return owner.record.mode == stored.mode &&
               owner.record.call == stored.call &&
               owner.record.band == stored.band;
      });
  if (new_group) {
    groups_.emplace_back();
    group_owner_.push_back(slot_id);
  }
  Group& group = groups_[group_id];
  slot.group_id = group_id;
  if (group.last == kEnd) {
    group.first = slot_id;
  } else {
    SlotAt(group.last).next_in_group = slot_id;
  }
  group.last = slot_id;
  if (slot.hour >= 0) ++group.per_hour[slot.hour];
}

bool QsoTable::RemoveFirst(std::string_view call, ContestMode mode,
                           std::string_view band) {
  const uint32_t group_id =
      FindGroup(GroupHash(HashText(call), HashText(band), mode), call, band,
                mode);
  if (group_id == FlatIndex::kNone) return false;
  Group& group = groups_[group_id];
  if (group.first == kEnd) return false;

  // Records join their group in order of admission, so the earliest one
  // with this call, mode and band is the group's first.
  const uint32_t slot_id = group.first;
  Slot& slot = SlotAt(slot_id);
  group.first = slot.next_in_group;
  if (group.first == kEnd) group.last = kEnd;
  if (slot.hour >= 0) --group.per_hour[slot.hour];
  by_record_.Erase(slot.record_hash, slot_id);
  // The dead slot keeps its texts: the indexes may still use it as the
  // carrier of a group's or a multiplier's key.
  slot.live = false;
  --live_count_;
  return true;
}

bool QsoTable::HasQsoInHour(std::string_view call, std::string_view band,
                            ContestMode mode, int hour) const {
  if (hour < 0 || hour > 23) return false;
  const uint32_t group_id =
      FindGroup(GroupHash(HashText(call), HashText(band), mode), call, band,
                mode);
  return group_id != FlatIndex::kNone && groups_[group_id].per_hour[hour] > 0;
}

std::vector<QsoRecord> QsoTable::Records() const {
  std::vector<QsoRecord> records;
  records.reserve(live_count_);
  ForEach([&](const StoredQso& qso) { records.push_back(qso.record); });
  return records;
}

void QsoTable::SetBandOrder(std::vector<uint32_t> order) {
  assert(order.size() == band_list_.size());
  band_list_ = std::move(order);
}

}  // namespace stats
