#include "engine/runtime/fs_iitemlist.h"

#include <bit>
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

std::uint32_t TfsItemList::Capacity() const {
  if (!OnHeap()) return 1;
  return count_ <= 4 ? 4 : std::bit_ceil(count_);
}

void TfsItemList::Grow() {
  const std::uint32_t capacity = OnHeap() ? Capacity() * 2 : 4;
  Slot* grown = new Slot[capacity];
  for (std::uint32_t i = 0; i < count_; ++i) grown[i] = std::move(data_[i]);
  if (OnHeap()) delete[] data_;
  data_ = grown;
}

std::size_t TfsItemList::Append(std::unique_ptr<TfsItemList> entry) {
  if (count_ == Capacity()) Grow();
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
