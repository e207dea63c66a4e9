// The lines of a string list with their objects. Each line is allocated on
// its own and the array holds pointers, so inserting into or deleting from
// a long list moves pointers rather than strings: adding to a sorted list
// of 100 000 lines in reverse order takes under a second instead of tens.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/classes/object_ref.h"

namespace kx {

struct StringLine {
  std::string text;
  ObjectRef object;
};

class LineStore {
 public:
  LineStore() = default;
  ~LineStore();
  LineStore(const LineStore&) = delete;
  LineStore& operator=(const LineStore&) = delete;

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  StringLine& operator[](std::size_t i) { return *lines_[i]; }
  const StringLine& operator[](std::size_t i) const { return *lines_[i]; }

  // Inserts before `at` (0 .. size).
  void Insert(std::size_t at, StringLine line);
  // Removes the line at `at` and hands it back.
  StringLine Take(std::size_t at);
  // Empties the store and hands every line back.
  std::vector<StringLine> TakeAll();
  void Swap(std::size_t a, std::size_t b);
  // Moves the line at `from` so that it ends up at `to`.
  void Move(std::size_t from, std::size_t to);
  // Puts the lines in the order of `order`, a permutation of 0 .. size-1.
  void Reorder(const std::vector<int>& order);

 private:
  std::vector<StringLine*> lines_;  // owned: freed when taken out or with the store
};

}  // namespace kx
