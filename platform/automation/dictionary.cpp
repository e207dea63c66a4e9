/*
 * Implements a keyed collection for scripts as a list of entries plus a hash index into it. A key
 * given by the script is checked by KeyOf and turned by Lookup into a text that is equal for equal
 * keys; the index maps that text to the entry's list position. The list keeps insertion order,
 * which Keys, Items and For Each follow. Every change must update both containers, and the index
 * relies on list iterators staying valid while other entries come and go.
 */
#include "platform/automation/dictionary.h"

#include <cstring>
#include <list>
#include <unordered_map>

#include "platform/automation/automation_object.h"
#include "platform/automation/value_enum.h"
#include "platform/text/widecase.h"

namespace kx::automation {
namespace {

constexpr std::int32_t kBinaryCompare = 0;
constexpr std::int32_t kDatabaseCompare = 2;

class Dictionary final : public AutomationObject {
 public:
  Dictionary() {
    Define(u"Add", [this](const CallArgs& a) {
      Variant key = KeyOf(a.At(0));
      // The duplicate test runs before the item is fetched, so a key already present gives error
      // 457 even when the item is omitted. With a new key, an omitted item raises 449 before
      // anything is stored.
      if (index_.contains(Lookup(key))) Fail(err::kKeyExists);
      Insert(std::move(key), a.At(1));
      return Variant();
    });
    Define(u"Exists", [this](const CallArgs& a) {
      // Asks the index only, so unlike Item it never adds the key.
      return Variant::FromBoolean(index_.contains(Lookup(KeyOf(a.At(0)))));
    });
    Define(
        u"Item", [this](const CallArgs& a) { return Slot(a.At(0)); },
        [this](const CallArgs& a) { Slot(a.At(0)) = a.Assigned(); });
    SetDefault(u"Item");
    // Key can only be assigned. The getter still has to exist, because Invoke calls it without
    // testing for one.
    Define(u"Key", [](const CallArgs&) -> Variant { Fail(err::kInvalidCall); },
           [this](const CallArgs& a) { Rename(a.At(0), a.Assigned()); });
    Define(u"Items", [this](const CallArgs&) { return Listed(false); });
    Define(u"Keys", [this](const CallArgs&) { return Listed(true); });
    Define(u"Remove", [this](const CallArgs& a) {
      auto found = index_.find(Lookup(KeyOf(a.At(0))));
      if (found == index_.end()) Fail(err::kElementNotFound);
      // The list entry goes first, since its position is read from the index row that the next
      // line destroys.
      entries_.erase(found->second);
      index_.erase(found);
      return Variant();
    });
    Define(u"RemoveAll", [this](const CallArgs&) {
      index_.clear();
      entries_.clear();
      return Variant();
    });
    Define(u"Count", [this](const CallArgs&) { return Variant::FromInteger(static_cast<std::int32_t>(entries_.size())); });
    Define(
        u"CompareMode", [this](const CallArgs&) { return Variant::FromInteger(compareMode_); },
        [this](const CallArgs& a) {
          const std::int32_t mode = a.Assigned().ToInteger();
          // Keys already filed under one comparison cannot be refiled under another.
          if (mode < kBinaryCompare || mode > kDatabaseCompare || !entries_.empty()) Fail(err::kInvalidCall);
          compareMode_ = mode;
        });
    Define(u"HashVal", [this](const CallArgs& a) { return Variant::FromInteger(HashOf(Lookup(KeyOf(a.At(0))))); });
    // For Each walks a copied list of keys, not items, so changes made inside the loop do not
    // disturb it.
    Define(u"_NewEnum", [this](const CallArgs&) { return MakeValueEnum(KeyList()); });
  }

 private:
  struct Entry {
    Variant key;
    Variant item;
  };
  using Entries = std::list<Entry>;

  // The key as stored: a copy, refusing what cannot be a key.
  static Variant KeyOf(const Variant& key) {
    if (key.IsArray()) Fail(err::kTypeMismatch);
    return key;
  }

  // The text a key is found under: its kind, then what makes two keys equal.
  std::u16string Lookup(const Variant& key) const {
    // The leading letter keeps kinds apart: the string "1" becomes "s1" while the number 1 starts
    // with "n", and Empty, "e", differs from an empty string, "s".
    switch (key.Type()) {
      case varEmpty: return u"e";
      case varNull: return u"z";
      case varDispatch: case varUnknown: {
        std::u16string out = u"o";
        const auto address = reinterpret_cast<std::uintptr_t>(key.Type() == varDispatch
                                                                  ? static_cast<const void*>(key.AsDispatch())
                                                                  : static_cast<const void*>(key.AsUnknown()));
        // Objects are equal by address, not by content; the address is stored as 16-bit units,
        // lowest first.
        for (int shift = 0; shift < 64; shift += 16) out.push_back(static_cast<char16_t>(address >> shift));
        return out;
      }
      default: break;
    }
    if (key.IsString()) {
      const std::u16string text = key.ToOleStr();
      // Modes 1 and 2 act alike here: both fold case.
      return u"s" + (compareMode_ == kBinaryCompare ? text : WideUpperCase(text));
    }
    // Remaining kinds are compared as doubles, so an integer 1 and 1.0 are one key. A value that
    // does not convert throws, which Invoke reports as a type mismatch.
    const double number = key.ToDouble();
    std::uint64_t bits = 0;
    const double canonical = number == 0 ? 0.0 : number;  // -0 and 0 are one key
    std::memcpy(&bits, &canonical, sizeof bits);
    std::u16string out = u"n";
    // For 1.0 the bits are 0x3FF0000000000000, giving the units 0, 0, 0, 0x3FF0.
    for (int shift = 0; shift < 64; shift += 16) out.push_back(static_cast<char16_t>(bits >> shift));
    return out;
  }

  // The key's place among 1201 buckets: keys that are one key (1 and 1.0,
  // "a" and "A" under text comparison) share it.
  static std::int32_t HashOf(const std::u16string& lookup) {
    constexpr std::uint32_t kBuckets = 1201;
    std::uint32_t hash = 2166136261u;
    // Unsigned arithmetic wraps by definition, and the remainder is 0 to 1200. Only HashVal
    // reports this number; index_ uses its own hash.
    for (const char16_t c : lookup) hash = (hash ^ c) * 16777619u;
    return static_cast<std::int32_t>(hash % kBuckets);
  }

  Entry& Insert(Variant key, const Variant& item) {
    // Computed before the key is moved away. The caller must have checked that the key is absent,
    // as emplace would keep an old row and leave the new entry unindexed.
    std::u16string lookup = Lookup(key);
    entries_.push_back({std::move(key), item});
    index_.emplace(std::move(lookup), std::prev(entries_.end()));
    return entries_.back();
  }

  // The item under `key`; reading a key that is not there adds it, Empty.
  Variant& Slot(const Variant& key) {
    Variant stored = KeyOf(key);
    auto found = index_.find(Lookup(stored));
    if (found != index_.end()) return found->second->item;
    // The reference stays good after later insertions, because list nodes do not move.
    return Insert(std::move(stored), Variant()).item;
  }

  void Rename(const Variant& from, const Variant& to) {
    Variant newKey = KeyOf(to);
    auto found = index_.find(Lookup(KeyOf(from)));
    if (found == index_.end()) Fail(err::kElementNotFound);
    std::u16string newLookup = Lookup(newKey);
    // Both keys are checked before anything changes, so a refused rename leaves the dictionary
    // intact.
    if (index_.contains(newLookup)) Fail(err::kKeyExists);
    Entries::iterator entry = found->second;
    index_.erase(found);
    // The entry is changed in place and so keeps its item and its position in the order.
    entry->key = std::move(newKey);
    index_.emplace(std::move(newLookup), entry);
  }

  std::vector<Variant> KeyList() const {
    std::vector<Variant> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_) keys.push_back(e.key);
    return keys;
  }

  Variant Listed(bool keys) const {
    std::vector<Variant> values;
    values.reserve(entries_.size());
    for (const Entry& e : entries_) values.push_back(keys ? e.key : e.item);
    return Variant::ArrayOf(std::span<const Variant>(values));
  }

  Entries entries_;
  std::unordered_map<std::u16string, Entries::iterator> index_;
  std::int32_t compareMode_ = kBinaryCompare;
};

}  // namespace

// The class is local to this source, so callers reach it only through IDispatch and its member
// names.
ComPtr<IDispatch> MakeDictionary() { return ComPtr<IDispatch>(new Dictionary()); }

}  // namespace kx::automation
