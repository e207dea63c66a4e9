// TfsItemList: an ordered list of owned objects, the base of items,
// statements and designator parts. An entry may be empty (no object): set
// constructors use an empty entry as the marker between a range's bounds.
//
// Most lists hold a single entry (a designator's one part, a loop's body,
// a routine's only parameter), so the first entry lives inside the list
// and only a second one moves the entries to the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/runtime/fs_iobject.h"

namespace kx {

class TfsItemList : public TfsObject {
 public:
  TfsItemList() : one_() {}
  ~TfsItemList() override;

  // Frees every entry, first to last, and empties the list.
  virtual void Clear();

  std::size_t Count() const { return count_; }
  TfsItemList* Entry(std::size_t index) const { return Slots()[index].get(); }
  // Appends an owned entry (null for an empty entry); returns its index.
  std::size_t Append(std::unique_ptr<TfsItemList> entry);
  // Unlinks `entry` without freeing it and hands it back; null when the
  // list does not hold it.
  std::unique_ptr<TfsItemList> Remove(const TfsItemList* entry);

 protected:
  using Slot = std::unique_ptr<TfsItemList>;
  // The slots in use, as an array, good until the list changes: for the
  // walks that read every entry, so that the choice of array is made once.
  const Slot* Slots() const { return count_ > 1 ? many_ : &one_; }

 private:

  // What a heap array can hold, worked out from the count instead of
  // kept: the four bytes it would take are where the items' small fields
  // go. A heap array has a power of two of at least 4 slots, and at least
  // this many (entries removed may leave it bigger).
  static std::uint32_t Capacity(std::uint32_t count);
  void ToMany(Slot* array);  // one_ (the only entry) moves to the array's start
  void ToOne();              // the only entry, many_[0], moves back in place

  // Up to one entry: one_ (empty for an empty entry). From two on: many_,
  // an array from new[] that holds them all. One word either way, told
  // apart by the count.
  union {
    Slot one_;
    Slot* many_;
  };
  std::uint32_t count_ = 0;
};

}  // namespace kx
