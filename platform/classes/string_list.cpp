#include "platform/classes/string_list.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <typeinfo>

#include "platform/classes/classes_messages.h"
#include "platform/exceptions.h"
#include "platform/text/ansi.h"
#include "platform/text/codepage.h"
#include "platform/text/widecase.h"
#include "platform/text/message_format.h"

namespace kx {

namespace {

// A stable bottom-up merge sort of the positions 0 .. n-1 under `before`.
// Whatever `before` answers (a script's comparison need not be
// consistent), every access stays inside the arrays and the result is a
// permutation.
template <class Before>
std::vector<int> SortedOrder(int n, Before before) {
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::vector<int> merged(order.size());
  for (std::size_t width = 1; width < order.size(); width *= 2) {
    for (std::size_t lo = 0; lo < order.size(); lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, order.size());
      const std::size_t hi = std::min(lo + 2 * width, order.size());
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) merged[k++] = before(order[j], order[i]) ? order[j++] : order[i++];
      while (i < mid) merged[k++] = order[i++];
      while (j < hi) merged[k++] = order[j++];
    }
    order.swap(merged);
  }
  return order;
}

// Letter case is ignored by folding to lower case, so that the characters
// between the two alphabets in ASCII ("[", "_", "`" ...) sort before the
// letters, as the platform's locale comparison and fpc's string lists
// order them. ASCII text folds the same in every code page: it is compared
// byte by byte without converting either text.
int CompareAsciiIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(AsciiLowerChar(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiLowerChar(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  if (IsAscii(a) && IsAscii(b)) return CompareAsciiIgnoringCase(a, b);
  const std::u16string wa = WideLowerCase(AnsiToWide(a));
  const std::u16string wb = WideLowerCase(AnsiToWide(b));
  const int c = wa.compare(wb);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

const ClassDesc& TStringList::StaticClass() {
  static const ClassDesc desc = ClassDesc::Build<TStringList>("TStringList", &TStrings::StaticClass()).Done();
  return desc;
}

TStringList::~TStringList() {
  // Freeing is no change anyone is told about.
  on_change_ = {};
  on_changing_ = {};
  for (const StringLine& line : items_.TakeAll()) Release(line.object);
}

std::size_t TStringList::Checked(int index, int limit) {
  if (index < 0 || index >= limit) {
    throw EStringListError(FormatNumberMessage(classes_msg::kListIndex, index));
  }
  return static_cast<std::size_t>(index);
}

void TStringList::SortedError() { throw EStringListError(classes_msg::kSortedList); }

void TStringList::Release(const ObjectRef& object) const {
  if (owns_objects_) delete object.Live();  // one freed elsewhere is not freed twice
}

void TStringList::InsertLine(std::size_t at, const std::string& text, ObjectRef object) {
  Changing();
  items_.Insert(at, StringLine{text, object});
  Changed();
}

int TStringList::DoAdd(const std::string& text, ObjectRef object) {
  int at = Count();
  if (sorted_ && Find(text, at)) {
    if (duplicates_ == TDuplicates::dupIgnore) return at;
    if (duplicates_ == TDuplicates::dupError) throw EStringListError(classes_msg::kDuplicateString);
  }
  InsertLine(static_cast<std::size_t>(at), text, object);
  return at;
}

void TStringList::DoInsert(int index, const std::string& text, ObjectRef object) {
  if (sorted_) SortedError();
  InsertLine(Checked(index, Count() + 1), text, object);
}

void TStringList::Put(int index, const std::string& text) {
  if (sorted_) SortedError();
  const std::size_t at = Checked(index);
  Changing();
  items_[at].text = text;
  Changed();
}

void TStringList::PutObjectRef(int index, ObjectRef object) {
  const std::size_t at = Checked(index);
  Changing();
  const ObjectRef old = items_[at].object;
  items_[at].object = object;
  if (old.Handle() != object.Handle()) Release(old);
  Changed();
}

void TStringList::Delete(int index) {
  const std::size_t at = Checked(index);
  Changing();
  const StringLine line = items_.Take(at);
  Release(line.object);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  for (const StringLine& line : items_.TakeAll()) Release(line.object);
  Changed();
}

void TStringList::Move(int cur, int target) {
  const std::size_t from = Checked(cur);
  const std::size_t to = Checked(target);
  if (from == to) return;
  if (sorted_) SortedError();  // before anything moves, so no line is lost
  Changing();
  items_.Move(from, to);
  Changed();
}

void TStringList::Exchange(int a, int b) {
  const std::size_t first = Checked(a);
  const std::size_t second = Checked(b);
  Changing();
  items_.Swap(first, second);
  Changed();
}

int TStringList::IndexOf(std::string_view text) const {
  if (!sorted_) return TStrings::IndexOf(text);
  int index = 0;
  return Find(text, index) ? index : -1;
}

bool TStringList::Find(std::string_view text, int& index) const {
  bool found = false;
  int lo = 0;
  int hi = Count() - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const int c = CompareStrings(items_[static_cast<std::size_t>(mid)].text, text);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        // Accepted duplicates: go on to the first of the equal lines.
        if (duplicates_ != TDuplicates::dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

void TStringList::Sort() {
  // A descendant may compare its own way: it gets the general path.
  if (typeid(*this) != typeid(TStringList)) {
    CustomSort([](TStringList& list, int a, int b) {
      return list.CompareStrings(list.items_[static_cast<std::size_t>(a)].text,
                                 list.items_[static_cast<std::size_t>(b)].text);
    });
    return;
  }
  if (sorted_ || items_.size() < 2) return;
  Changing();
  items_.Reorder(BuiltInOrder());
  Changed();
}

std::vector<int> TStringList::BuiltInOrder() const {
  // The texts side by side with their positions, and with their first
  // eight bytes (letters folded when case is ignored) as one number whose
  // order is theirs: most comparisons are then decided by one integer
  // compare in one array, without following a pointer per line.
  struct Key {
    std::uint64_t prefix;
    std::string_view text;
    int index;
  };
  bool ascii = true;
  for (std::size_t i = 0; i < items_.size() && ascii; ++i) ascii = IsAscii(items_[i].text);
  const bool fold = !case_sensitive_;
  // Non-ASCII text without case is compared as characters, which bytes
  // cannot stand for: every prefix is then 0 and the texts decide.
  const bool prefixes = case_sensitive_ || ascii;
  std::vector<Key> keys;
  keys.reserve(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const std::string_view text = items_[i].text;
    std::uint64_t prefix = 0;
    for (std::size_t k = 0; k < 8 && prefixes; ++k) {
      const char c = k < text.size() ? (fold ? AsciiLowerChar(text[k]) : text[k]) : '\0';
      prefix = (prefix << 8) | static_cast<unsigned char>(c);
    }
    keys.push_back({prefix, text, static_cast<int>(i)});
  }
  auto sortBy = [&keys](auto compare) {
    std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
      if (a.prefix != b.prefix) return a.prefix < b.prefix;
      return compare(a.text, b.text) < 0;
    });
  };
  if (case_sensitive_) {
    sortBy([](std::string_view a, std::string_view b) { return CompareStr(a, b); });
  } else if (ascii) {
    sortBy([](std::string_view a, std::string_view b) { return CompareAsciiIgnoringCase(a, b); });
  } else {
    sortBy([](std::string_view a, std::string_view b) { return CompareIgnoringCase(a, b); });
  }
  std::vector<int> order;
  order.reserve(keys.size());
  for (const Key& key : keys) order.push_back(key.index);
  return order;
}

void TStringList::CustomSort(const SortCompare& compare) {
  if (sorted_ || items_.size() < 2) return;
  Changing();
  Reorder(compare);
  Changed();
}

void TStringList::Reorder(const SortCompare& compare) {
  const int n = Count();
  const std::vector<int> order = SortedOrder(n, [&](int a, int b) { return compare(*this, a, b) < 0; });
  if (Count() != n) return;  // the comparison changed the list: its order is moot
  items_.Reorder(order);
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  if (sorted) Sort();  // while the flag is still off, so the lines are ordered
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool case_sensitive) {
  if (case_sensitive == case_sensitive_) return;
  case_sensitive_ = case_sensitive;
  if (!sorted_ || items_.size() < 2) return;
  sorted_ = false;  // Sort leaves a sorted list alone
  SetSorted(true);
}

void TStringList::SetUpdateState(bool updating) {
  if (updating) {
    Changing();
  } else {
    Changed();
  }
}

void TStringList::Changing() {
  if (UpdateCount() == 0) CallNotify(on_changing_, this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0) CallNotify(on_change_, this);
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
  if (case_sensitive_) return CompareStr(a, b);
  return CompareIgnoringCase(a, b);
}

}  // namespace kx
