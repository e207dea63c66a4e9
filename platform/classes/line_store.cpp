/*
 * Manages lines through an array of raw owning pointers. A reference to a line stays valid while
 * other lines are inserted, moved or reordered, until Take, TakeAll or the destructor frees that
 * line.
 */
#include "platform/classes/line_store.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace kx {

LineStore::~LineStore() {
  for (StringLine* line : lines_) delete line;
}

void LineStore::Insert(std::size_t at, StringLine line) {
  // The unique_ptr frees the line if growing the array throws.
  auto owned = std::make_unique<StringLine>(std::move(line));
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), owned.get());
  owned.release();  // the array holds it now
}

StringLine LineStore::Take(std::size_t at) {
  std::unique_ptr<StringLine> owned(lines_[at]);
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
  return std::move(*owned);
}

std::vector<StringLine> LineStore::TakeAll() {
  std::vector<StringLine> all;
  all.reserve(lines_.size());
  for (StringLine* line : lines_) all.push_back(std::move(*line));
  for (StringLine* line : lines_) delete line;
  lines_.clear();
  return all;
}

void LineStore::Swap(std::size_t a, std::size_t b) { std::swap(lines_[a], lines_[b]); }

void LineStore::Move(std::size_t from, std::size_t to) {
  const auto at = [this](std::size_t i) { return lines_.begin() + static_cast<std::ptrdiff_t>(i); };
  if (from < to) std::rotate(at(from), at(from + 1), at(to + 1));
  if (to < from) std::rotate(at(to), at(from), at(from + 1));
}

void LineStore::Reorder(const std::vector<int>& order) {
  std::vector<StringLine*> reordered;
  reordered.reserve(lines_.size());
  // Each entry names the old position of the line that goes next: for A B C, the order 2 0 1 gives
  // C A B. A position left out would leak its line, and a repeated one would free it twice.
  for (int i : order) reordered.push_back(lines_[static_cast<std::size_t>(i)]);
  lines_.swap(reordered);
}

}  // namespace kx
