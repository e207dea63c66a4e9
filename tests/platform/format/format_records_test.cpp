// Format over the record kinds the generated table has no rows for, and
// patterns no script should be able to turn into a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/exceptions.h"
#include "platform/format/edit_mask.h"
#include "platform/format/float_picture.h"
#include "platform/format/format_text.h"

namespace kx {
namespace {

// Sets only the kind. The caller must fill the field that goes with it, since Format reads the
// field the kind selects.
TVarRec Rec(TVarRec::Kind kind) {
  TVarRec r;
  r.kind = kind;
  return r;
}

TEST(FormatRecords, VariantCurrencyCharAndPointerRecords) {
  const FormatSettings s = FormatSettings::English();
  TVarRec number = Rec(TVarRec::vtVariant);
  number.variant = Variant(42);
  TVarRec text = Rec(TVarRec::vtVariant);
  text.variant = Variant("v");
  TVarRec money = Rec(TVarRec::vtCurrency);
  // Currency travels in the integer field as ten-thousandths: 12345 / 10000 is 1.2345.
  money.integer = 12345;  // 1.2345
  TVarRec letter = Rec(TVarRec::vtChar);
  letter.character = 'q';
  TVarRec address = Rec(TVarRec::vtPointer);
  address.integer = 0xBEEF;
  const std::vector<TVarRec> args = {number, text, money, letter, address};
  EXPECT_EQ(Format("%d %s %.4f %s %p", args, s), "42 v 1.2345 q 000000000000BEEF");
  // One variant holding 42 serves three directives: as text, as a float with the default two
  // decimals, and as hex, where 2 * 16 + 10 gives 2A.
  EXPECT_EQ(Format("%s %f %x", std::vector<TVarRec>{number, number, number}, s), "42 42.00 2A");
  EXPECT_THROW(Format("%d", std::vector<TVarRec>{text}, s), EConvertError);  // text is no ordinal
  EXPECT_THROW(Format("%p", std::vector<TVarRec>{Rec(TVarRec::vtInteger)}, s), EConvertError);
}

// A NaN prints the same under each of the five float directives, and the precision in %.2f does
// not affect an infinity. Both signs of infinity are written out, the plus as well.
TEST(FormatRecords, SpecialFloats) {
  const FormatSettings s = FormatSettings::English();
  TVarRec nan = Rec(TVarRec::vtExtended);
  nan.extended = std::numeric_limits<double>::quiet_NaN();
  TVarRec inf = Rec(TVarRec::vtExtended);
  inf.extended = -std::numeric_limits<double>::infinity();
  EXPECT_EQ(Format("%f|%e|%g|%n|%m", std::vector<TVarRec>(5, nan), s), "Nan|Nan|Nan|Nan|Nan");
  EXPECT_EQ(Format("%.2f", std::vector<TVarRec>{inf}, s), "-Inf");
  EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::infinity(), s), "+Inf");
}

TEST(FormatRecords, HugeCountsAreRejectedNotAllocated) {
  const FormatSettings s = FormatSettings::English();
  // The kind is left at its default, which Format treats as an integer.
  TVarRec one;
  one.integer = 1;
  TVarRec huge;
  huge.integer = 2000000000;
  // Covers an oversized width, an oversized precision, and a count of twenty nines that does not
  // fit in 64 bits, so the digits must be checked while they are being read.
  const char* patterns[] = {"%2000000000d", "%.2000000000d", "%99999999999999999999d", "%1048577s"};
  for (const char* p : patterns) {
    try {
      Format(p, std::vector<TVarRec>{one}, s);
      ADD_FAILURE() << p;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Format '" + std::string(p) + "' invalid or incompatible with argument");
    }
  }
  // The star takes its width from the argument list: huge is consumed as the width and one would
  // be the value. Limits on widths in the pattern alone would miss this path.
  EXPECT_THROW(Format("%*d", std::vector<TVarRec>{huge, one}, s), EConvertError);
  EXPECT_EQ(Format("%8d|", std::vector<TVarRec>{one}, s), "       1|");
}

// The slash and colon in a mask stand for the separators in the settings and are not copied
// literally. With a leading exclamation mark a short value fills from the right: of four digit
// places, 5 takes the last and three stay blank.
TEST(FormatRecords, MasksUseTheGivenSeparators) {
  FormatSettings s = FormatSettings::English();
  s.DateSeparator = '.';
  s.TimeSeparator = '-';
  EXPECT_EQ(FormatMaskText("00/00/0000;0;_", "24122026", s), "24.12.2026");
  EXPECT_EQ(FormatMaskText("00:00;0;_", "1850", s), "18-50");
  EXPECT_EQ(FormatMaskText("!00:00;0;_", "5", s), "  - 5");
}

}  // namespace
}  // namespace kx
