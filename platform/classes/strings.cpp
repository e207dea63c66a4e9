/*
 * Builds line-list operations on a few virtual storage primitives, so a descendant with its own
 * storage inherits replacing, moving, swapping, searching and assigning. Operations that change a
 * list in several steps hold a TStringsUpdate, whose nesting count lets only the outermost pair
 * reach SetUpdateState. Put and Move delete before they insert, and try to put the old line back
 * if the insertion raises.
 */
#include "platform/classes/strings.h"

#include "platform/classes/classes_messages.h"
#include "platform/exceptions.h"
#include "platform/text/ansi.h"
#include "platform/text/message_format.h"

namespace kx {

namespace {

void CheckIndex(int index, int count) {
  if (index < 0 || index >= count) {
    throw EStringListError(FormatMessage(classes::msg::kListIndex, {index}));
  }
}

}  // namespace

const ClassDesc& TStrings::StaticClass() {
  // Abstract: scripts use a descendant.
  static const ClassDesc desc("TStrings", &TPersistent::StaticClass(), nullptr);
  return desc;
}

void TStrings::Put(int index, const std::string& text) {
  const ObjectRef object = GetObjectRef(index);
  const std::string old = Get(index);
  TStringsUpdate update(*this);
  Delete(index);
  try {
    DoInsert(index, text, object);
  } catch (...) {
    DoInsert(index, old, object);  // a refused line must not cost the old one
    throw;
  }
}

ObjectRef TStrings::GetObjectRef(int index) const {
  CheckIndex(index, Count());
  return ObjectRef();
}

void TStrings::PutObjectRef(int index, ObjectRef) { CheckIndex(index, Count()); }

int TStrings::DoAdd(const std::string& text, ObjectRef object) {
  const int index = Count();
  DoInsert(index, text, object);
  return index;
}

void TStrings::AddStrings(const TStrings& other) {
  TStringsUpdate update(*this);
  // Counted once up front, so adding a list of 3 lines to itself stops at 6 instead of chasing its
  // own growth.
  const int count = other.Count();
  for (int i = 0; i < count; ++i) DoAdd(other.Get(i), other.GetObjectRef(i));
}

void TStrings::Move(int cur, int target) {
  CheckIndex(cur, Count());
  CheckIndex(target, Count());
  if (cur == target) return;
  const std::string text = Get(cur);
  const ObjectRef object = GetObjectRef(cur);
  TStringsUpdate update(*this);
  Delete(cur);
  try {
    // target is the index after the deletion: moving 0 to 2 in A B C D first leaves B C D, and
    // inserting at 2 gives B C A D.
    DoInsert(target, text, object);
  } catch (...) {
    DoInsert(cur, text, object);  // the line goes back rather than being lost
    throw;
  }
}

void TStrings::Exchange(int a, int b) {
  CheckIndex(a, Count());
  CheckIndex(b, Count());
  TStringsUpdate update(*this);
  const std::string text_a = Get(a);
  const ObjectRef object_a = GetObjectRef(a);
  Put(a, Get(b));
  PutObjectRef(a, GetObjectRef(b));
  Put(b, text_a);
  PutObjectRef(b, object_a);
}

int TStrings::IndexOf(std::string_view text) const {
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    if (CompareStrings(Get(i), text) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(TObject* object) const {
  const ObjectRef wanted(object);
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    if (GetObjectRef(i).Handle() == wanted.Handle()) return i;
  }
  return -1;
}

void TStrings::Assign(const TPersistent& source) {
  const auto* lines = dynamic_cast<const TStrings*>(&source);
  if (!lines) return TPersistent::Assign(source);
  // Clear below would empty the source as well.
  if (lines == this) return;
  TStringsUpdate update(*this);
  Clear();
  AddStrings(*lines);
}

void TStrings::BeginUpdate() {
  // SetUpdateState runs while the count is 0, both here and in EndUpdate, because TStringList
  // tells its handlers only at that count.
  if (update_count_ == 0) SetUpdateState(true);
  ++update_count_;
}

void TStrings::EndUpdate() {
  if (update_count_ == 0) return;  // unbalanced: nothing is open
  --update_count_;
  if (update_count_ == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

TStringsUpdate::~TStringsUpdate() noexcept(false) {
  // Equal counts mean a normal exit, even if the scope began while an earlier error was unwinding:
  // 1 at the start and 1 now lets EndUpdate raise, 1 and 2 does not.
  if (std::uncaught_exceptions() == errors_) {
    list_.EndUpdate();
    return;
  }
  try {
    list_.EndUpdate();
  } catch (...) {  // the error already leaving the scope is the one to report
  }
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const { return AnsiCompareText(a, b); }

}  // namespace kx
