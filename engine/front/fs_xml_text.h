// The attribute text of an XML element (TfsXMLItem::Text).
//
// Reads like a constant std::string and converts to std::string_view. It
// owns a heap copy of its text, or, in an element made by a
// TfsXMLBulkBuilder, borrows its text from the builder's pool, which lives
// as long as the element: a syntax tree has an element per token, and a
// heap block per text would cost as much as the element itself. Copies and
// moves always end up owning, so a borrowed text never leaves its element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace kx {

class TfsXMLText {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  TfsXMLText() noexcept = default;
  TfsXMLText(std::string_view text) { Assign(text); }  // NOLINT: implicit, as std::string
  TfsXMLText(const char* text) : TfsXMLText(std::string_view(text)) {}
  TfsXMLText(const std::string& text) : TfsXMLText(std::string_view(text)) {}
  TfsXMLText(const TfsXMLText& other) : TfsXMLText(other.view()) {}
  // Steals an owned text; copies a borrowed one, so may throw.
  TfsXMLText(TfsXMLText&& other) { Take(other); }
  ~TfsXMLText() { Release(); }

  TfsXMLText& operator=(const TfsXMLText& other) { return Assign(other.view()); }
  TfsXMLText& operator=(TfsXMLText&& other);
  TfsXMLText& operator=(std::string_view text) { return Assign(text); }
  TfsXMLText& operator=(const char* text) { return Assign(text); }
  TfsXMLText& operator=(const std::string& text) { return Assign(text); }

  operator std::string_view() const noexcept { return view(); }  // NOLINT: implicit
  std::string_view view() const noexcept { return {data_, size_}; }
  std::string str() const { return std::string(view()); }

  const char* data() const noexcept { return data_; }
  const char* c_str() const noexcept { return data_; }  // always ends with a NUL
  std::size_t size() const noexcept { return size_; }
  std::size_t length() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const char* begin() const noexcept { return data_; }
  const char* end() const noexcept { return data_ + size_; }
  char operator[](std::size_t index) const noexcept { return data_[index]; }
  char front() const noexcept { return data_[0]; }
  char back() const noexcept { return data_[size_ - 1]; }

  std::size_t find(std::string_view text, std::size_t from = 0) const noexcept { return view().find(text, from); }
  std::size_t find(char c, std::size_t from = 0) const noexcept { return view().find(c, from); }
  std::size_t rfind(std::string_view text, std::size_t from = npos) const noexcept { return view().rfind(text, from); }
  std::size_t rfind(char c, std::size_t from = npos) const noexcept { return view().rfind(c, from); }
  std::size_t find_first_of(std::string_view set, std::size_t from = 0) const noexcept {
    return view().find_first_of(set, from);
  }
  std::size_t find_first_not_of(std::string_view set, std::size_t from = 0) const noexcept {
    return view().find_first_not_of(set, from);
  }
  bool starts_with(std::string_view text) const noexcept { return view().starts_with(text); }
  bool ends_with(std::string_view text) const noexcept { return view().ends_with(text); }
  int compare(std::string_view text) const noexcept { return view().compare(text); }
  // A copy, as std::string::substr gives; a position past the end raises
  // std::out_of_range.
  std::string substr(std::size_t from = 0, std::size_t count = npos) const {
    return std::string(view().substr(from, count));
  }

  void pop_back();  // the text must not be empty
  void clear() noexcept { Release(); }

  friend bool operator==(const TfsXMLText& a, const TfsXMLText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const TfsXMLText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const TfsXMLText& a, const char* b) noexcept { return a.view() == b; }
  friend bool operator==(const TfsXMLText& a, const std::string& b) noexcept { return a.view() == b; }
  friend std::string operator+(const std::string& a, const TfsXMLText& b) { return std::string(a).append(b.view()); }
  friend std::string operator+(std::string&& a, const TfsXMLText& b) { return std::move(a.append(b.view())); }
  friend std::string operator+(const TfsXMLText& a, std::string_view b) { return a.str().append(b); }
  friend std::ostream& operator<<(std::ostream& out, const TfsXMLText& text) { return out << text.view(); }

 private:
  friend class TfsXMLBulkBuilder;

  TfsXMLText& Assign(std::string_view text);
  // Refers to text that ends with a NUL and outlives this object.
  void Borrow(const char* text, std::size_t size) noexcept {
    Release();
    data_ = text;
    size_ = static_cast<std::uint32_t>(size);
  }
  void Take(TfsXMLText& other);
  // Inline: every element of a syntax tree runs it twice when it goes.
  void Release() noexcept {
    if (owned_) delete[] data_;
    data_ = "";
    size_ = 0;
    owned_ = false;
  }

  const char* data_ = "";
  std::uint32_t size_ = 0;
  bool owned_ = false;  // data_ came from new[] and is this object's
};

}  // namespace kx
