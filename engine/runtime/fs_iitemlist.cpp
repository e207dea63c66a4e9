#include "engine/runtime/fs_iitemlist.h"

#include <utility>

namespace kx {

TfsItemList::~TfsItemList() {
  TfsItemList::Clear();
  if (OnHeap()) delete[] data_;
}

void TfsItemList::Clear() {
  // Free in order, first to last, as owners of later entries may still
  // look at earlier ones while they go.
  for (std::uint32_t i = 0; i < count_; ++i) data_[i].reset();
  count_ = 0;
}

void TfsItemList::Grow() {
  const std::uint32_t capacity = capacity_ < 4 ? 4 : capacity_ * 2;
  Slot* grown = new Slot[capacity];
  for (std::uint32_t i = 0; i < count_; ++i) grown[i] = std::move(data_[i]);
  if (OnHeap()) delete[] data_;
  data_ = grown;
  capacity_ = capacity;
}

std::size_t TfsItemList::Append(std::unique_ptr<TfsItemList> entry) {
  if (count_ == capacity_) Grow();
  data_[count_] = std::move(entry);
  return count_++;
}

std::unique_ptr<TfsItemList> TfsItemList::Remove(const TfsItemList* entry) {
  for (std::uint32_t i = 0; i < count_; ++i) {
    if (data_[i].get() != entry) continue;
    Slot taken = std::move(data_[i]);
    for (std::uint32_t k = i + 1; k < count_; ++k) data_[k - 1] = std::move(data_[k]);
    --count_;
    return taken;
  }
  return nullptr;
}

}  // namespace kx
