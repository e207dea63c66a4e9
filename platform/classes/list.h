// TList: an ordered list of objects that it does not own (nil entries are
// allowed). Entries are kept as ObjectRefs: an entry whose object was freed
// elsewhere still counts, compares and moves, and only reading it as an
// object raises. Index errors raise EListError "List index out of bounds
// (<index>)".
#pragma once

#include <vector>

#include "platform/classes/object_ref.h"
#include "platform/objects/class_desc.h"

namespace kx {

class TList : public TObject {
 public:
  TList() = default;
  static const ClassDesc& StaticClass();
  const ClassDesc& ClassType() const override { return StaticClass(); }

  // Appends; returns the new entry's index.
  virtual int Add(TObject* item);
  virtual void Clear();
  virtual void Delete(int index);
  // Inserts before `index` (0 .. Count).
  virtual void Insert(int index, TObject* item);
  // Index of the first entry for `item`, -1 when absent.
  int IndexOf(TObject* item) const;
  // Removes the first entry for `item`; returns the index it had, -1 when
  // absent.
  int Remove(TObject* item);
  // Moves the entry at `cur` so that it ends up at `target`.
  void Move(int cur, int target);
  void Exchange(int a, int b);

  int Count() const { return static_cast<int>(items_.size()); }
  // The object of the entry; EAccessViolation when it has been freed.
  TObject* Items(int index) const { return items_[Checked(index)].Get(); }
  // The entry's handle as stored, live or not (what a script receives).
  ObjectHandle ItemHandle(int index) const { return items_[Checked(index)].Handle(); }
  void SetItems(int index, TObject* item) { items_[Checked(index)] = ObjectRef(item); }

 protected:
  // Raises the index error unless 0 <= index < limit (Count by default).
  std::size_t Checked(int index) const { return Checked(index, Count()); }
  static std::size_t Checked(int index, int limit);

 private:
  std::vector<ObjectRef> items_;
};

}  // namespace kx
