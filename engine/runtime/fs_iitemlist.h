// TfsItemList: an ordered list of owned objects, the base of items,
// statements and designator parts. An entry may be empty (no object): set
// constructors use an empty entry as the marker between a range's bounds.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/runtime/fs_iobject.h"

namespace kx {

class TfsItemList : public TfsObject {
 public:
  TfsItemList() = default;
  ~TfsItemList() override;

  // Frees every entry, first to last, and empties the list.
  virtual void Clear();

  std::size_t Count() const { return entries_.size(); }
  TfsItemList* Entry(std::size_t index) const { return entries_[index].get(); }
  // Appends an owned entry (null for an empty entry); returns its index.
  std::size_t Append(std::unique_ptr<TfsItemList> entry);
  // Unlinks `entry` without freeing it and hands it back; null when the
  // list does not hold it.
  std::unique_ptr<TfsItemList> Remove(const TfsItemList* entry);

 private:
  std::vector<std::unique_ptr<TfsItemList>> entries_;
};

}  // namespace kx
