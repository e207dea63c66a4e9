#include "engine/runtime/fs_iitemlist.h"

#include <algorithm>

namespace kx {

TfsItemList::~TfsItemList() { TfsItemList::Clear(); }

void TfsItemList::Clear() {
  // Free in order, first to last, as owners of later entries may still
  // look at earlier ones while they go.
  for (auto& entry : entries_) entry.reset();
  entries_.clear();
}

std::size_t TfsItemList::Append(std::unique_ptr<TfsItemList> entry) {
  entries_.push_back(std::move(entry));
  return entries_.size() - 1;
}

std::unique_ptr<TfsItemList> TfsItemList::Remove(const TfsItemList* entry) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [entry](const auto& e) { return e.get() == entry; });
  if (it == entries_.end()) return nullptr;
  std::unique_ptr<TfsItemList> taken = std::move(*it);
  entries_.erase(it);
  return taken;
}

}  // namespace kx
