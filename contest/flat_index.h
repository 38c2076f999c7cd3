// An open-addressing hash index of 32-bit ids whose keys live elsewhere.
#ifndef STATS_CONTEST_FLAT_INDEX_H_
#define STATS_CONTEST_FLAT_INDEX_H_

#include <cstdint>
#include <utility>
#include <vector>

namespace stats {

// Maps a key, known only through its hash and an equality test supplied at
// each call, to the id of the stored thing that carries it. The index keeps
// 8 bytes per id: the tables that own the keys need no node allocations.
class FlatIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // Returns the id whose key `matches`, or kNone.
  template <typename Matches>
  uint32_t Find(uint64_t hash, Matches matches) const {
    if (slots_.empty()) return kNone;
    const uint32_t h = Fold(hash);
    for (size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.id == kNone) return kNone;
      if (slot.hash == h && matches(slot.id)) return slot.id;
    }
  }

  // Returns the id whose key `matches` and false, or stores `id` under
  // `hash` and returns it and true.
  template <typename Matches>
  std::pair<uint32_t, bool> FindOrInsert(uint64_t hash, uint32_t id,
                                         Matches matches) {
    Reserve();
    const uint32_t h = Fold(hash);
    size_t i = h & mask_;
    for (;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.id == kNone) break;
      if (slot.hash == h && matches(slot.id)) return {slot.id, false};
    }
    slots_[i] = Slot{h, id};
    ++size_;
    return {id, true};
  }

  // Makes room for one more id, so that the next FindOrInsert allocates
  // nothing and cannot fail.
  void Reserve() {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
  }

  // Removes `id`, stored under `hash`, if present.
  void Erase(uint64_t hash, uint32_t id) {
    if (slots_.empty()) return;
    size_t i = Fold(hash) & mask_;
    for (;; i = (i + 1) & mask_) {
      if (slots_[i].id == kNone) return;
      if (slots_[i].id == id) break;
    }
    // Backward-shift deletion keeps every probe chain unbroken without
    // tombstones.
    for (size_t j = (i + 1) & mask_;; j = (j + 1) & mask_) {
      if (slots_[j].id == kNone) break;
      const size_t home = slots_[j].hash & mask_;
      const bool movable = (j > i) ? (home <= i || home > j)
                                   : (home <= i && home > j);
      if (movable) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = Slot{};
    --size_;
  }

  void Clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    size_ = 0;
    mask_ = 0;
  }


 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t id = kNone;
  };

  static uint32_t Fold(uint64_t hash) {
    return static_cast<uint32_t>(hash ^ (hash >> 32));
  }

  // The new slots are allocated before anything moves, so an allocation
  // that fails leaves the index as it was.
  void Grow() {
    const size_t capacity = slots_.empty() ? 16 : slots_.size() * 2;
    std::vector<Slot> grown(capacity);
    const size_t mask = capacity - 1;
    for (const Slot& slot : slots_) {
      if (slot.id == kNone) continue;
      size_t i = slot.hash & mask;
      while (grown[i].id != kNone) i = (i + 1) & mask;
      grown[i] = slot;
    }
    slots_.swap(grown);
    mask_ = mask;
  }

  std::vector<Slot> slots_;
  size_t size_ = 0;
  size_t mask_ = 0;
};

}  // namespace stats

#endif  // STATS_CONTEST_FLAT_INDEX_H_
