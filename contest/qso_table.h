// The QSO table and band list of one scoring pass, indexed for speed.
#ifndef STATS_CONTEST_QSO_TABLE_H_
#define STATS_CONTEST_QSO_TABLE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contest/contest_rules.h"
#include "contest/flat_index.h"
#include "contest/qso_record.h"

namespace stats {

// A record as the table holds it, with the ids that the scoring reads
// instead of comparing texts.
struct StoredQso {
  QsoRecord record;
  uint32_t band_id = 0;  // index into the table's band texts
  uint32_t mult_id = 0;  // kNoMult for an empty `mult`
};

// The accepted QSOs in order of admission, each stored once, and the
// distinct bands in order of first appearance.
//
// Admission, the duplicate test, removal and the tour lookup cost constant
// time on average: hash indexes over the whole record, over (call, band,
// mode) and over band and multiplier texts replace the linear scans a plain
// table would need.
class QsoTable {
 public:
  static constexpr uint32_t kNoMult = UINT32_MAX;

  QsoTable() = default;
  QsoTable(const QsoTable&) = delete;
  QsoTable& operator=(const QsoTable&) = delete;

  // Empties the table and the band list and releases their storage.
  void Clear();

  // Adds the QSO's band to the band list unless it is there, then appends a
  // copy of the QSO unless an equal one (SameQso) is stored.
  void Admit(const QsoRecordView& qso);
  void Admit(const QsoRecord& record) { Admit(ViewOf(record)); }

  // Removes the earliest admitted record with this call, mode and band.
  // Returns true iff one was removed. The band list is not changed.
  bool RemoveFirst(std::string_view call, ContestMode mode,
                   std::string_view band);

  // True iff a stored record with this call, band and mode has a time whose
  // hour (after rounding to the second) is `hour`.
  bool HasQsoInHour(std::string_view call, std::string_view band,
                    ContestMode mode, int hour) const;

  // Number of stored records.
  size_t size() const { return live_count_; }

  // Calls `visit(const StoredQso&)` for every stored record in order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (uint32_t id = 0; id < slot_count_; ++id) {
      const Slot& slot = SlotAt(id);
      if (slot.live) visit(slot.qso);
    }
  }

  // The stored records in order. Costs O(n); for tests and small tools.
  std::vector<QsoRecord> Records() const;

  // The band list: ids into band_text(), in list order. Bands are appended
  // in order of first appearance, behind the last order that was set.
  const std::vector<uint32_t>& band_list() const { return band_list_; }
  // Puts the band list in the order the scoring found (LogScore::band_order).
  // REQUIRES: `order` holds the ids of band_list(), each once.
  void SetBandOrder(std::vector<uint32_t> order);
  const std::string& band_text(uint32_t band_id) const {
    return band_texts_[band_id];
  }
  size_t band_count() const { return band_texts_.size(); }
  // Number of distinct non-empty multiplier texts ever admitted this pass.
  size_t mult_count() const { return mult_owner_.size(); }

 private:
  static constexpr uint32_t kEnd = UINT32_MAX;

  struct Slot {
    StoredQso qso;
    uint64_t record_hash = 0;
    uint64_t group_hash = 0;
    uint32_t group_id = 0;
    uint32_t next_in_group = kEnd;
    int8_t hour = -1;
    bool live = false;
  };

  // Records with one call, band and mode, linked in order of admission.
  struct Group {
    uint32_t first = kEnd;
    uint32_t last = kEnd;
    std::array<uint32_t, 24> per_hour{};
  };

  // Slots live in fixed blocks that never move: growing the table copies no
  // record, and the next pass gets the blocks back from the heap instead of
  // fresh pages.
  static constexpr uint32_t kBlockBits = 10;
  static constexpr uint32_t kBlockSize = 1u << kBlockBits;
  Slot& SlotAt(uint32_t id) {
    return blocks_[id >> kBlockBits][id & (kBlockSize - 1)];
  }
  const Slot& SlotAt(uint32_t id) const {
    return blocks_[id >> kBlockBits][id & (kBlockSize - 1)];
  }
  // Makes sure the block of the next slot exists; NewSlot then only counts.
  void ReserveSlot();
  uint32_t NewSlot();

  uint32_t InternBand(std::string_view band, uint64_t hash);
  uint32_t InternMult(std::string_view mult, uint64_t hash, uint32_t slot_id);
  uint32_t FindGroup(uint64_t hash, std::string_view call,
                     std::string_view band, ContestMode mode) const;

  std::vector<std::unique_ptr<Slot[]>> blocks_;
  uint32_t slot_count_ = 0;
  size_t live_count_ = 0;
  FlatIndex by_record_;  // slot ids of stored records
  FlatIndex by_group_;   // group ids by (call, band, mode)
  std::vector<Group> groups_;
  std::vector<uint32_t> group_owner_;  // a slot that carries each group's key

  std::vector<std::string> band_texts_;
  FlatIndex by_band_;
  std::vector<uint32_t> band_list_;

  FlatIndex by_mult_;
  std::vector<uint32_t> mult_owner_;  // a slot that carries each mult text
};

}  // namespace stats

#endif  // STATS_CONTEST_QSO_TABLE_H_
