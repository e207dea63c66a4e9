#include "engine/runtime/fs_iitemlist.h"

#include <bit>
#include <new>
#include <utility>

namespace kx {

TfsItemList::~TfsItemList() {
  TfsItemList::Clear();
  one_.~Slot();
}

void TfsItemList::ToMany(Slot* array) {
  array[0] = std::move(one_);
  one_.~Slot();
  many_ = array;
}

void TfsItemList::ToOne() {
  Slot* array = many_;
  new (&one_) Slot(std::move(array[0]));
  delete[] array;
}

void TfsItemList::Clear() {
  // Free in order, first to last, as owners of later entries may still
  // look at earlier ones while they go (a slot is empty while its entry
  // goes). The count stays until the end, so that they still read the
  // list as it was.
  if (count_ > 1) {
    for (std::uint32_t i = 0; i < count_; ++i) many_[i].reset();
    delete[] many_;
    new (&one_) Slot();
  } else {
    one_.reset();
  }
  count_ = 0;
}

std::uint32_t TfsItemList::Capacity(std::uint32_t count) { return count <= 4 ? 4 : std::bit_ceil(count); }

std::size_t TfsItemList::Append(std::unique_ptr<TfsItemList> entry) {
  if (count_ == 0) {
    one_ = std::move(entry);
  } else if (count_ == 1) {
    Slot* array = new Slot[Capacity(2)];
    ToMany(array);
    many_[1] = std::move(entry);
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
    if (one_.get() != entry) return nullptr;
    count_ = 0;
    return std::move(one_);
  }
  for (std::uint32_t i = 0; i < count_; ++i) {
    if (many_[i].get() != entry) continue;
    Slot taken = std::move(many_[i]);
    for (std::uint32_t k = i + 1; k < count_; ++k) many_[k - 1] = std::move(many_[k]);
    if (--count_ == 1) ToOne();  // one entry never lives on the heap
    return taken;
  }
  return nullptr;
}

}  // namespace kx
