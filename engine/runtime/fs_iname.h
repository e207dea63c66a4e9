// Item names: the upper-case form under which items are entered, and
// lookups that compare and hash a name against those keys without making
// its key first. Names are almost always ASCII, so those skip the
// code-page conversion that AnsiUpperCase makes; the result is the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/ansi.h"

namespace kx {

// AnsiUpperCase upper-cases ASCII names without the code page.
inline std::string NameKey(std::string_view name) { return AnsiUpperCase(name); }

// FNV-1a over the bytes of a key.
inline std::uint32_t NameKeyHash(std::string_view key) {
  std::uint32_t h = 2166136261u;
  for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// A name prepared for lookup: the hash its key would have, and a test
// against stored keys.
class TfsNameQuery {
 public:
  explicit TfsNameQuery(std::string_view name) : name_(name), ascii_(IsAscii(name)) {
    if (!ascii_) {
      folded_ = AnsiUpperCase(name);
      hash_ = NameKeyHash(folded_);
      return;
    }
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(AsciiUpperChar(c))) * 16777619u;
    hash_ = h;
  }

  std::uint32_t Hash() const { return hash_; }
  bool Matches(std::string_view key) const {
    if (!ascii_) return key == folded_;
    if (key.size() != name_.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
      if (key[i] != AsciiUpperChar(name_[i])) return false;
    }
    return true;
  }

 private:
  std::string_view name_;
  bool ascii_;
  std::string folded_;  // the key, for names beyond ASCII
  std::uint32_t hash_ = 0;
};

}  // namespace kx
