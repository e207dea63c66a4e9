// IniFile: our reader and writer of INI files with the behaviour of the
// platform's private-profile functions that the script-host plug-in relies
// on:
//
//   ; a comment
//   [Section]          section names and keys are found ignoring case
//   Key = Value        blanks around key and value are dropped, and one
//   Other="  text  "   pair of matching quotes around a value is removed
//
// Sections and keys keep their file order on reading; keys added to a
// section are appended in the order written. A line that opens a section
// without closing it ("[1" cut short) names no section.
//
// Lines end with LF, CR LF or a lone CR. A file is 8-bit text in the active
// code page, or Unicode marked by a byte-order mark: UTF-16 little or big
// endian, or UTF-8. Inside, text is always 8-bit in the active code page
// (characters the page lacks are lost); Save writes the document back in
// the encoding it was read in, with CR LF line ends.
//
// Look-ups by name are hashed, so reading and writing are linear in the
// size of the file whatever the number of sections and keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kx {

// How a text file's bytes encode its characters.
enum class TextEncoding : std::uint8_t {
  kAnsi,     // the active code page, no byte-order mark
  kUtf8Bom,  // UTF-8 after EF BB BF
  kUtf16Le,  // UTF-16 little endian after FF FE
  kUtf16Be,  // UTF-16 big endian after FE FF
};

// What Load found at the path.
enum class IniReadStatus : std::uint8_t {
  kRead,        // read (possibly empty)
  kMissing,     // no file there
  kUnreadable,  // something there that could not be read (a folder, no
                // permission, an I/O error, UTF-16 cut in half)
};

// One section: its name as written and its key-value pairs in file order.
class IniSection {
 public:
  using Pair = std::pair<std::string, std::string>;

  explicit IniSection(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  const std::vector<Pair>& Pairs() const { return pairs_; }

  // The value of the first key equal to `key` ignoring case; `fallback`
  // when there is none.
  std::string Value(std::string_view key, std::string_view fallback = {}) const;
  bool HasKey(std::string_view key) const { return Find(key) != kNone; }

  // Replaces the value of an existing key in place, else appends the key.
  void Set(std::string_view key, std::string_view value);
  // Appends the key unless the section has it already (the first wins).
  void AddIfMissing(std::string_view key, std::string_view value);

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Sections hold a handful of keys: below this many they are searched
  // in order, from there on through the index.
  static constexpr std::size_t kIndexFrom = 16;

  std::size_t Find(std::string_view key) const;
  void Append(std::string_view key, std::string_view value);

  std::string name_;
  std::vector<Pair> pairs_;
  // Upper-cased key -> position of its first pair; empty below kIndexFrom.
  std::unordered_map<std::string, std::size_t> index_;
};

class IniFile {
 public:
  // Reads the file at `path`. A missing or unreadable file gives an empty
  // document, as the private-profile functions treat it; `status` (when
  // given) tells which it was.
  static IniFile Load(const std::string& path, IniReadStatus* status = nullptr);
  // Parses INI text in the active code page (no byte-order mark).
  static IniFile Parse(std::string_view text);
  // Parses a file's bytes, whose byte-order mark (if any) tells their
  // encoding; false for UTF-16 of an odd number of bytes.
  static bool Decode(std::string_view bytes, IniFile& out);

  // Sections in file order; names may repeat.
  std::size_t SectionCount() const { return sections_.size(); }
  const IniSection& Section(std::size_t index) const { return sections_[index]; }
  std::vector<std::string> SectionNames() const;
  // The first section named `name` ignoring case, or null.
  const IniSection* FindSection(std::string_view name) const;

  // The value of `key` in section `section`; `fallback` when either is
  // missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback = {}) const;
  // Sets `key` in the first section named `section`, creating the section
  // at the end when there is none.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // The encoding Save writes; what Load found, kAnsi for a new document.
  TextEncoding Encoding() const { return encoding_; }
  void SetEncoding(TextEncoding encoding) { encoding_ = encoding; }

  // The document as text with CR LF line ends, in the active code page.
  std::string ToText() const;
  // The same as the bytes of a file in Encoding().
  std::string ToBytes() const;

  // Writes the document to `path` through the temporary file `path`.tmp in
  // the same folder, renamed over the old file, so a failure while writing
  // leaves the old file whole, and an interrupted write leaves only that
  // one name behind, replaced by the next write. A symbolic link at `path`
  // keeps pointing where it did: its target is the file written. A
  // read-only file is not replaced. Throws EFCreateError
  // (platform/exceptions.h) naming the file when it cannot be written.
  void Save(const std::string& path) const;

 private:
  IniSection* FindSection(std::string_view name);
  IniSection& AddSection(std::string name);

  std::vector<IniSection> sections_;
  // Upper-cased name -> position of the first section of that name.
  std::unordered_map<std::string, std::size_t> index_;
  TextEncoding encoding_ = TextEncoding::kAnsi;
};

}  // namespace kx
