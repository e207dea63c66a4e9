// TfsShortText: an owned text of 16 bytes for the texts nearly every item
// carries and that are nearly always short: source positions ("120:17")
// and type names ("Integer"). Up to 15 bytes sit in place; a longer text
// goes to the heap. A compiled program holds one item per operand and
// operator, so half the size of a std::string on two fields of each is a
// large part of the program's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kx {

class TfsShortText {
 public:
  static constexpr std::size_t kInPlace = 15;

  TfsShortText() noexcept = default;
  explicit TfsShortText(std::string_view text) : TfsShortText() { Assign(text); }
  TfsShortText(const TfsShortText&) = delete;
  TfsShortText& operator=(const TfsShortText&) = delete;
  ~TfsShortText() { Release(); }
  TfsShortText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  std::string_view View() const {
    if (!OnHeap()) return {bytes_, static_cast<std::size_t>(bytes_[kTag])};
    return {HeapData(), HeapSize()};
  }
  bool Empty() const { return bytes_[kTag] == 0; }

  // `text` may be a view of this text itself.
  void Assign(std::string_view text) {
    if (text.size() <= kInPlace) {
      char copy[kInPlace];
      if (!text.empty()) std::memcpy(copy, text.data(), text.size());  // before a heap block goes
      Release();
      if (!text.empty()) std::memcpy(bytes_, copy, text.size());
      bytes_[kTag] = static_cast<char>(text.size());
      return;
    }
    char* block = new char[text.size()];
    std::memcpy(block, text.data(), text.size());
    Release();
    const auto size = static_cast<std::uint32_t>(text.size());
    std::memcpy(bytes_, &block, sizeof block);
    std::memcpy(bytes_ + sizeof block, &size, sizeof size);
    bytes_[kTag] = kHeapTag;
  }

 private:
  static constexpr std::size_t kTag = 15;
  static constexpr char kHeapTag = static_cast<char>(0x7F);

  bool OnHeap() const { return bytes_[kTag] == kHeapTag; }
  char* HeapData() const {
    char* block;
    std::memcpy(&block, bytes_, sizeof block);
    return block;
  }
  std::size_t HeapSize() const {
    std::uint32_t size;
    std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
    return size;
  }
  void Release() {
    if (OnHeap()) delete[] HeapData();
    bytes_[kTag] = 0;
  }

  // In place: the bytes, then their count in the last byte. On the heap:
  // the block's address and its 32-bit size, then kHeapTag in the last byte.
  alignas(8) char bytes_[16] = {};
};

}  // namespace kx
