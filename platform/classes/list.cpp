/*
 * Edits a list of ObjectRef entries without touching the objects behind them: deleting an entry or
 * clearing the list frees no object. Positions given by callers pass through Checked, which raises
 * before the list changes.
 */
#include "platform/classes/list.h"

#include <algorithm>

#include "platform/classes/classes_messages.h"
#include "platform/exceptions.h"

namespace kx {

const ClassDesc& TList::StaticClass() {
  static const ClassDesc desc = ClassDesc::Build<TList>("TList", &TObject::StaticClass()).Done();
  return desc;
}

std::size_t TList::Checked(int index, int limit) {
  return classes::msg::CheckedListIndex(index, limit);
}

int TList::Add(TObject* item) {
  items_.emplace_back(item);
  return Count() - 1;
}

void TList::Clear() { items_.clear(); }

void TList::Delete(int index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Checked(index))); }

void TList::Insert(int index, TObject* item) {
  // Count() + 1 lets the index equal Count, which appends.
  const std::size_t at = Checked(index, Count() + 1);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), ObjectRef(item));
}

int TList::IndexOf(TObject* item) const {
  const ObjectRef wanted(item);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Comparing handles looks no object up, so an entry whose object is gone is passed over
    // instead of raising; a null item finds the first nil entry.
    if (items_[i].Handle() == wanted.Handle()) return static_cast<int>(i);
  }
  return -1;
}

int TList::Remove(TObject* item) {
  const int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

void TList::Move(int cur, int target) {
  const std::size_t from = Checked(cur);
  const std::size_t to = Checked(target);
  const auto at = [this](std::size_t i) { return items_.begin() + static_cast<std::ptrdiff_t>(i); };
  if (from < to) std::rotate(at(from), at(from + 1), at(to + 1));
  // Moving index 3 to 1 in A B C D gives A D B C.
  if (to < from) std::rotate(at(to), at(from), at(from + 1));
}

void TList::Exchange(int a, int b) { std::swap(items_[Checked(a)], items_[Checked(b)]); }

}  // namespace kx
