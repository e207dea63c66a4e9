/*
 * Checks the layout and ownership of COM strings. A raw BSTR points at its text, with the length
 * stored just before it, and whoever holds it must free it once. StoreBstr replaces the string in
 * a caller's variable, while BStr owns one string and passes it on by move or Detach.
 */
#include "platform/text/bstr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace kx {
namespace {

TEST(BstrTest, LayoutIsByteLengthThenTextThenNul) {
  BSTR s = SysAllocStringLen(u"ab\0c", 4);
  std::uint32_t header = 0;
  std::memcpy(&header, reinterpret_cast<const char*>(s) - sizeof header, sizeof header);
  // Four UTF-16 units of two bytes each; the closing NUL is not counted.
  EXPECT_EQ(header, 8u);
  EXPECT_EQ(SysStringLen(s), 4u);
  EXPECT_EQ(BstrView(s), std::u16string_view(u"ab\0c", 4));
  EXPECT_EQ(s[4], u'\0');
  SysFreeString(s);
}

TEST(BstrTest, NullIsTheEmptyString) {
  EXPECT_EQ(SysAllocString(static_cast<const OLECHAR*>(nullptr)), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_TRUE(BstrView(nullptr).empty());
  SysFreeString(nullptr);
  BSTR zeros = SysAllocStringLen(nullptr, 3);  // room for text, filled with NULs
  EXPECT_EQ(BstrView(zeros), std::u16string_view(u"\0\0\0", 3));
  SysFreeString(zeros);
  BSTR upToNul = SysAllocString(u"xy\0z");
  EXPECT_EQ(BstrView(upToNul), u"xy");
  SysFreeString(upToNul);
}

TEST(BstrTest, TooLongForTheHeaderIsRefusedBeforeAllocating) {
  EXPECT_THROW(SysAllocStringLen(nullptr, kMaxBstrLength + 1), std::length_error);
  EXPECT_THROW(SysAllocStringLen(nullptr, 0xFFFFFFFFu), std::length_error);
}

TEST(BstrTest, StoreBstrReplacesTheCallersValue) {
  BSTR variable = nullptr;
  StoreBstr(&variable, u"first");
  EXPECT_EQ(BstrView(variable), u"first");
  StoreBstr(&variable, u"second");  // frees "first": leak checkers see it
  EXPECT_EQ(BstrView(variable), u"second");
  // The source lies inside the string being replaced, so it must be copied before the old one is
  // freed.
  StoreBstr(&variable, BstrView(variable));  // from its own text
  EXPECT_EQ(BstrView(variable), u"second");
  SysFreeString(variable);
}

TEST(BstrTest, BStrOwnsExactlyOneString) {
  BStr a(u"text");
  BSTR raw = a.Get();
  BStr b(std::move(a));
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_EQ(b.Get(), raw);
  b = BStr(u"other");
  EXPECT_EQ(b.View(), u"other");
  StoreBstr(b.Out(), u"via out");
  EXPECT_EQ(b.View(), u"via out");
  BSTR detached = b.Detach();
  EXPECT_EQ(b.Get(), nullptr);
  // Takes the detached string back into an owner, so the test needs no SysFreeString.
  BStr again = BStr::Attach(detached);
  EXPECT_EQ(again.Length(), 7u);
}

}  // namespace
}  // namespace kx
