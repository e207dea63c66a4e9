#include "engine/runtime/fs_iitemlist.h"

#include <bit>
#include <utility>

namespace kx {

TfsItemList::~TfsItemList() { TfsItemList::Clear(); }

void TfsItemList::Clear() {
  // Free in order, first to last, as owners of later entries may still
  // look at earlier ones while they go. The count stays until the end, so
  // that those owners still read the list as it was.
  if (count_ > 1) {
    for (std::uint32_t i = 0; i < count_; ++i) many_[i].reset();
    delete[] many_;
  } else if (count_ == 1) {
    TfsItemList* doomed = one_;
    one_ = nullptr;  // as a reset slot reads while its entry goes
    delete doomed;
  }
  one_ = nullptr;
  count_ = 0;
}

std::uint32_t TfsItemList::Capacity(std::uint32_t count) { return count <= 4 ? 4 : std::bit_ceil(count); }

std::size_t TfsItemList::Append(std::unique_ptr<TfsItemList> entry) {
  if (count_ == 0) {
    one_ = entry.release();
  } else if (count_ == 1) {
    Slot* array = new Slot[Capacity(2)];
    array[0].reset(one_);
    array[1] = std::move(entry);
    many_ = array;
  } else {
    if (count_ == Capacity(count_)) {
      Slot* grown = new Slot[Capacity(count_) * 2];
      for (std::uint32_t i = 0; i < count_; ++i) grown[i] = std::move(many_[i]);
      delete[] many_;
      many_ = grown;
    }
    many_[count_] = std::move(entry);
  }
  return count_++;
}

std::unique_ptr<TfsItemList> TfsItemList::Remove(const TfsItemList* entry) {
  if (count_ == 1) {
    if (one_ != entry) return nullptr;
    Slot taken(one_);
    one_ = nullptr;
    count_ = 0;
    return taken;
  }
  for (std::uint32_t i = 0; i < count_; ++i) {
    if (many_[i].get() != entry) continue;
    Slot taken = std::move(many_[i]);
    for (std::uint32_t k = i + 1; k < count_; ++k) many_[k - 1] = std::move(many_[k]);
    if (--count_ == 1) {
      // Back in place: one entry never lives on the heap.
      TfsItemList* last = many_[0].release();
      delete[] many_;
      one_ = last;
    }
    return taken;
  }
  return nullptr;
}

}  // namespace kx
