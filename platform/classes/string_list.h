// TStringList: the string list proper. Lines live in one array; the list
// can keep itself sorted (binary search for Find, IndexOf and Add), refuse
// or ignore duplicates when sorted, compare with or without letter case,
// own the objects attached to its lines, and tell OnChanging/OnChange
// around every change (once per BeginUpdate ... EndUpdate).
#pragma once

#include <functional>
#include <vector>

#include "platform/classes/line_store.h"
#include "platform/classes/notify_event.h"
#include "platform/classes/strings.h"

namespace kx {

// What Add does with a line already present in a sorted list. A script
// may store any number; values other than these three behave as
// dupAccept when adding.
enum class TDuplicates : int { dupIgnore = 0, dupAccept = 1, dupError = 2 };

class TStringList : public TStrings {
 public:
  // How CustomSort orders two lines, given by index: negative when the
  // line at `a` goes first, zero when equal, positive otherwise.
  using SortCompare = std::function<int(TStringList& list, int a, int b)>;

  TStringList() = default;
  ~TStringList() override;
  static const ClassDesc& StaticClass();
  const ClassDesc& ClassType() const override { return StaticClass(); }

  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Get(int index) const override { return items_[Checked(index)].text; }
  // Raises on a sorted list, which decides positions itself.
  void Put(int index, const std::string& text) override;
  void Delete(int index) override;
  void Clear() override;
  void Move(int cur, int target) override;
  void Exchange(int a, int b) override;
  int IndexOf(std::string_view text) const override;

  // Binary search (the list must be in sort order): true when found.
  // `index` receives where the line is, or where it would be inserted.
  virtual bool Find(std::string_view text, int& index) const;
  // Puts the lines in CompareStrings order (nothing when already Sorted).
  virtual void Sort();
  // Puts the lines in the order of `compare` (nothing when Sorted). The
  // lines stay in place while `compare` looks at them.
  virtual void CustomSort(const SortCompare& compare);

  bool Sorted() const { return sorted_; }
  // Setting true sorts the list first.
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
  bool CaseSensitive() const { return case_sensitive_; }
  // A sorted list re-sorts under the new comparison.
  void SetCaseSensitive(bool case_sensitive);
  // When true, the list frees the objects of lines it deletes, clears or
  // whose object it replaces, and all of them when it is freed.
  bool OwnsObjects() const { return owns_objects_; }
  void SetOwnsObjects(bool owns) { owns_objects_ = owns; }

  const TNotifyEvent& OnChange() const { return on_change_; }
  void SetOnChange(const TNotifyEvent& handler) { on_change_ = handler; }
  const TNotifyEvent& OnChanging() const { return on_changing_; }
  void SetOnChanging(const TNotifyEvent& handler) { on_changing_ = handler; }

 protected:
  ObjectRef GetObjectRef(int index) const override { return items_[Checked(index)].object; }
  void PutObjectRef(int index, ObjectRef object) override;
  int DoAdd(const std::string& text, ObjectRef object) override;
  void DoInsert(int index, const std::string& text, ObjectRef object) override;
  void SetUpdateState(bool updating) override;
  int CompareStrings(std::string_view a, std::string_view b) const override;

  // Told before and after each change, unless an update is open.
  virtual void Changing();
  virtual void Changed();

 private:
  // Raises the index error unless 0 <= index < limit (Count by default).
  std::size_t Checked(int index) const { return Checked(index, Count()); }
  static std::size_t Checked(int index, int limit);
  [[noreturn]] static void SortedError();
  void InsertLine(std::size_t at, const std::string& text, ObjectRef object);
  void Reorder(const SortCompare& compare);
  // The order Sort gives this class's own comparison.
  std::vector<int> BuiltInOrder() const;
  void Release(const ObjectRef& object) const;

  LineStore items_;
  bool sorted_ = false;
  bool case_sensitive_ = false;
  bool owns_objects_ = false;
  TDuplicates duplicates_ = TDuplicates::dupIgnore;
  TNotifyEvent on_change_;
  TNotifyEvent on_changing_;
};

}  // namespace kx
