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
// section are appended in the order written. Text is 8-bit in the active
// code page and is stored as it is (no conversion); a UTF-8 byte-order mark
// at the start of a file is skipped. Lines are written with CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {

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
  bool HasKey(std::string_view key) const { return Find(key) != nullptr; }

  // Replaces the value of an existing key in place, else appends the key.
  void Set(std::string_view key, std::string_view value);

 private:
  const Pair* Find(std::string_view key) const;

  std::string name_;
  std::vector<Pair> pairs_;
};

class IniFile {
 public:
  // Reads the file at `path`. A missing or unreadable file gives an empty
  // document, as the private-profile functions treat it.
  static IniFile Load(const std::string& path);
  // Parses INI text (LF or CR LF line ends).
  static IniFile Parse(std::string_view text);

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

  // The document as text with CR LF line ends.
  std::string ToText() const;

  // Writes the document to `path` through a temporary file in the same
  // folder that is renamed over the old file, so a failure while writing
  // leaves the old file whole. Throws EFCreateError (platform/exceptions.h)
  // naming the file when it cannot be written.
  void Save(const std::string& path) const;

 private:
  IniSection* FindSection(std::string_view name);

  std::vector<IniSection> sections_;
};

}  // namespace kx
