// TfsPackedPos: a source position ("line:column") in one word. Every
// operand and operator of a compiled program carries the position it was
// written at, for the messages that name it; as two numbers it takes half
// the room of the shortest text, and a position of any other form (the
// tree a host gave may say anything) is kept as its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

class TfsPackedPos {
 public:
  TfsPackedPos() noexcept = default;
  TfsPackedPos(const TfsPackedPos&) = delete;
  TfsPackedPos& operator=(const TfsPackedPos&) = delete;
  ~TfsPackedPos() { Release(); }

  // `text` may be the text of this position itself.
  void Assign(std::string_view text);
  void Assign(const TfsPackedPos& other);
  // The text exactly as assigned.
  std::string Text() const;
  bool Empty() const { return bits_ == 0; }

 private:
  // Numbers: kNumbers set, the line in the 32 bits above kLineShift, the
  // column (below 2^31) in the bits under it. Text: the address of a heap
  // block holding the size (32 bits) and then the characters; 0: empty.
  static constexpr std::uint64_t kNumbers = std::uint64_t{1} << 63;
  static constexpr unsigned kLineShift = 31;
  static constexpr std::uint64_t kColumnMask = (std::uint64_t{1} << kLineShift) - 1;

  bool IsText() const { return bits_ != 0 && (bits_ & kNumbers) == 0; }
  void Release() noexcept;

  std::uint64_t bits_ = 0;
};

}  // namespace kx
