// The format argument of the text streams, byte for byte: which encoding
// a stream reads for each byte-order mark and format, and what it writes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/automation/ole_registry.h"
#include "platform/text/codepage.h"
#include "tests/platform/automation/dispatch_call.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

using test::Call;
using test::ErrorOf;
using test::kGet;
using namespace std::string_literals;

// The numbers a script passes as the format: 0 takes the bytes as code page text, -1 is UTF-16,
// and -2 goes by the byte-order mark, falling back to the code page where there is none.
constexpr std::int32_t kCodePage = 0, kUnicode = -1, kDefault = -2;
constexpr std::int32_t kForReading = 1, kForWriting = 2, kForAppending = 8;

class StreamFormat : public ::testing::Test {
 protected:
  Variant Name() const { return Variant(std::u16string_view(Utf8ToWide(file_))); }
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before a test opens it. Any earlier content is replaced.
  void Write(const std::string& bytes) const { std::ofstream(file_, std::ios::binary) << bytes; }
  std::string Bytes() const {
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
  ComPtr<IDispatch> Open(std::int32_t mode, std::int32_t format) {
    // The arguments stand in script order, since Call reverses them for Invoke. The third one,
    // true, allows the file to be created if it is missing.
    test::Outcome out = Call(fso_.Get(), u"OpenTextFile",
                             {Name(), Variant::FromInteger(mode), Variant::FromBoolean(true), Variant::FromInteger(format)},
                             kGet);
    EXPECT_EQ(out.hr, S_OK);
    return ComPtr<IDispatch>(out.result.AsDispatch());
  }
  std::u16string ReadAll(std::int32_t format) {
    ComPtr<IDispatch> stream = Open(kForReading, format);
    // If the open failed, this text takes the place of the content and matches no expected case,
    // so the comparison fails without a call on a null object.
    return stream ? Call(stream.Get(), u"ReadAll", {}, kGet).result.ToOleStr() : u"(no stream)";
  }
  // Closing the stream matters: written text may still be in its buffer until then, and the tests
  // read the file's bytes right after this returns.
  void Put(std::int32_t mode, std::int32_t format, std::u16string_view text) {
    ComPtr<IDispatch> stream = Open(mode, format);
    ASSERT_TRUE(stream);
    EXPECT_EQ(ErrorOf(Call(stream.Get(), u"Write", {Variant(text)}, kGet)), 0);
    EXPECT_EQ(ErrorOf(Call(stream.Get(), u"Close", {}, kGet)), 0);
  }

  kx::test::TempDir dir_;
  // Built from dir_, so it must be declared after it.
  std::string file_ = dir_.File("t.txt");
  ComPtr<IDispatch> fso_ = CreateOleObject("Scripting.FileSystemObject");
};

TEST_F(StreamFormat, ReadingFollowsTheMarkAndTheFormat) {
  struct Case {
    std::string bytes;
    std::int32_t format;
    std::u16string text;
  };
  // The s suffix keeps the NUL bytes, at which a plain literal would be cut short. The literals
  // are split after a mark because a hex escape would otherwise take the following "a" as one more
  // digit. In the first case FF FE selects little-endian, so 61 00 E9 00 reads as "a" and U+00E9.
  const Case cases[] = {
      {"\xFF\xFE" "a\0\xE9\0"s, kUnicode, u"a\u00E9"},
      {"\xFF\xFE" "a\0\xE9\0"s, kDefault, u"a\u00E9"},
      {"\xFE\xFF\0a\0\xE9"s, kUnicode, u"a\u00E9"},
      {"\xFE\xFF\0a\0\xE9"s, kDefault, u"a\u00E9"},
      {"a\0b\0"s, kUnicode, u"ab"},                      // no mark: little-endian
      {"a\0b"s, kUnicode, u"a\uFFFD"},                   // half a character at the end
      {"\xEF\xBB\xBF" "a\xC3\xA9", kDefault, u"a\u00E9"},  // a UTF-8 mark
      {"a\xC3\xA9", kDefault, u"a\u00E9"},               // no mark: the code page
      {"a\xC3\xA9", kCodePage, u"a\u00E9"},
      {"\xFF\xFE" "a\0"s, kCodePage, Utf8ToWide("\xFF\xFE") + std::u16string(u"a\0", 2)},  // the bytes as they are
  };
  for (const Case& c : cases) {
    Write(c.bytes);
    EXPECT_EQ(ReadAll(c.format), c.text) << "format " << c.format << ", " << c.bytes.size() << " bytes";
  }
}

TEST_F(StreamFormat, WritingStartsUnicodeWithItsMarkAndAppendingKeepsTheEncoding) {
  Put(kForWriting, kUnicode, u"ab");
  EXPECT_EQ(Bytes(), "\xFF\xFE" "a\0b\0"s);
  // The mark already in the file makes the default format append UTF-16: "c" goes in as 63 00, and
  // no second mark is written.
  Put(kForAppending, kDefault, u"c");
  Put(kForAppending, kUnicode, u"d");
  EXPECT_EQ(Bytes(), "\xFF\xFE" "a\0b\0c\0d\0"s);
  Write("\xFE\xFF\0a"s);
  // The big-endian mark governs appending as well, so U+00E9 is written as 00 E9.
  Put(kForAppending, kDefault, u"\u00E9");
  EXPECT_EQ(Bytes(), "\xFE\xFF\0a\0\xE9"s);
  Write("\xEF\xBB\xBF" "a");
  Put(kForAppending, kDefault, u"\u00E9");
  EXPECT_EQ(Bytes(), "\xEF\xBB\xBF" "a\xC3\xA9");
  // The code page format writes the code page whatever the file holds.
  Write("\xFF\xFE" "a\0"s);
  // Only the single byte 62 is added, after the two-byte character already there.
  Put(kForAppending, kCodePage, u"b");
  EXPECT_EQ(Bytes(), "\xFF\xFE" "a\0b"s);
  // Opening for writing discards the old content together with its mark, so the default format
  // falls back to the code page, where U+00E9 is C3 A9.
  Put(kForWriting, kDefault, u"\u00E9");
  EXPECT_EQ(Bytes(), "\xC3\xA9");
}

TEST_F(StreamFormat, AnEmptyUnicodeFileIsAtItsEnd) {
  Write("");
  ComPtr<IDispatch> stream = Open(kForReading, kUnicode);
  ASSERT_TRUE(stream);
  EXPECT_TRUE(Call(stream.Get(), u"AtEndOfStream", {}, kGet).result.ToBoolean());
  // Reading at the end is a run-time error, 62, and not an empty string.
  EXPECT_EQ(ErrorOf(Call(stream.Get(), u"ReadAll", {}, kGet)), 62);
  // A file holding nothing but its mark has no text either, so the stream is at its end from the
  // start.
  Write("\xFF\xFE");
  stream = Open(kForReading, kDefault);
  EXPECT_TRUE(Call(stream.Get(), u"AtEndOfStream", {}, kGet).result.ToBoolean());
}

}  // namespace
}  // namespace kx
