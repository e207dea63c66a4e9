// The built-in functions and constants of VBScript, as one table.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <unordered_map>

#include "platform/automation/ole_registry.h"
#include "platform/exceptions.h"
#include "platform/locale/date_calc.h"
#include "platform/locale/number_text.h"
#include "platform/scriptcontrol/vbscript/vbs_dates.h"
#include "platform/scriptcontrol/vbscript/vbs_objects.h"
#include "platform/scriptcontrol/vbscript/vbs_runtime.h"
#include "platform/text/codepage.h"
#include "platform/text/widecase.h"

namespace kx::vbs {

namespace {

using Args = std::span<Variant>;

// Reads argument i through a ByRef reference, so handlers work on the value and not on the
// variable's wrapper. The index is not checked: it must lie below the entry's minimum argument
// count in kBuiltins, or be tested first with Given or IsNull.
const Variant& A(Args a, std::size_t i) { return a[i].Deref(); }
// An argument can be left out in two ways: cut off at the end, or skipped between commas, which
// puts the error value of MissingExpr in its slot. In Replace(s, x, y, , 1), slot 3 is such a
// value and slot 5 lies past the end; both count as not given.
bool Given(Args a, std::size_t i) { return i < a.size() && A(a, i).Type() != varError; }
// False for an index past the end, so optional arguments can be tested without a size check.
bool IsNull(Args a, std::size_t i) { return i < a.size() && A(a, i).IsNull(); }

Variant Text(std::u16string_view s) { return Variant(s); }
Variant Long(std::int64_t n) { return IntegerResult(n, varInteger); }
// The cast does no range check. Callers pass numbers that fit 16 signed bits, or a 16-bit pattern
// already turned into its signed form, as FnAsc and FnAscW do.
Variant Int16(std::int64_t n) { return Variant::FromSmallint(static_cast<std::int16_t>(n)); }

// Null is refused before the conversion, so that the script gets the invalid-Null error. An
// optional argument must pass Given first, because a left-out one would be handed to ToLong like a
// value.
std::int32_t LongArg(Args a, std::size_t i) {
  if (IsNull(a, i)) Throw(err::kInvalidNull);
  return ToLong(A(a, i));
}

// Callers cast the result to size_t, where -1 would turn into a huge length, so negative counts
// have to stop here.
std::int32_t CountArg(Args a, std::size_t i) {
  std::int32_t n = LongArg(a, i);
  if (n < 0) Throw(err::kInvalidCall);
  return n;
}

// The compare argument: 0 binary, 1 text; Null is 94, others 5.
bool TextCompare(Args a, std::size_t i) {
  // A left-out argument means binary. Given also covers an index past the end, so callers can ask
  // for the compare slot whatever the number of arguments.
  if (!Given(a, i)) return false;
  std::int32_t mode = LongArg(a, i);
  if (mode != 0 && mode != 1) Throw(err::kInvalidCall);
  return mode == 1;
}

std::u16string Upper(std::u16string_view s) { return WideUpperCase(s); }

// --- strings -----------------------------------------------------------------------------

Variant FnLen(Frame&, Args a) {
  // Null gives Null and not 0. Other values are measured by their text, so Len(123) is 3.
  if (IsNull(a, 0)) return Variant::Null();
  return Long(static_cast<std::int64_t>(ToText(A(a, 0)).size()));
}
Variant FnLeft(Frame&, Args a) {
  // The count is checked before the subject, so Left(Null, -1) is an error while Left(Null, 1) is
  // Null. A count beyond the end needs no care, since substr stops there: Left("abc", 10) is
  // "abc".
  const auto count = static_cast<std::size_t>(CountArg(a, 1));
  if (IsNull(a, 0)) return Variant::Null();
  std::u16string s = ToText(A(a, 0));
  return Text(std::u16string_view(s).substr(0, count));
}
Variant FnRight(Frame&, Args a) {
  const auto count = static_cast<std::size_t>(CountArg(a, 1));
  if (IsNull(a, 0)) return Variant::Null();
  std::u16string s = ToText(A(a, 0));
  // Without this limit s.size() - n would wrap below zero. Right("abc", 10) takes n = 3 and starts
  // at 0.
  std::size_t n = std::min<std::size_t>(count, s.size());
  return Text(std::u16string_view(s).substr(s.size() - n));
}
Variant FnMid(Frame&, Args a) {
  // The order of the checks decides the outcome. A Null start or length is an error even if the
  // text is Null, but a Null text returns before the range of start is looked at, so Mid(Null, 0)
  // is Null and not an error.
  if (!Given(a, 0) || !Given(a, 1)) Throw(err::kInvalidCall);
  if (IsNull(a, 1) || IsNull(a, 2)) Throw(err::kInvalidNull);
  if (IsNull(a, 0)) return Variant::Null();
  std::int32_t start = LongArg(a, 1);
  if (start < 1) Throw(err::kInvalidCall);
  std::u16string s = ToText(A(a, 0));
  std::size_t from = static_cast<std::size_t>(start - 1);
  // A start beyond the text gives an empty result. Without this exit substr would throw a C++
  // out_of_range exception for a start more than one past the end, which is not a script error.
  if (from >= s.size()) return Text(u"");
  // A left-out length uses the full size, which substr cuts to what remains. Mid("hello", 2, 3)
  // takes 3 characters from index 1: "ell".
  std::size_t len = Given(a, 2) ? static_cast<std::size_t>(CountArg(a, 2)) : s.size();
  return Text(std::u16string_view(s).substr(from, len));
}

// Returns a 0-based index or npos. In text mode both strings are upper-cased and the index is
// found in the folded copy, yet callers apply it to the original text, so folding must keep the
// number of characters unchanged.
std::size_t Find(std::u16string_view hay, std::u16string_view needle, std::size_t from, bool text) {
  if (!text) return hay.find(needle, from);
  std::u16string h = Upper(hay), n = Upper(needle);
  return h.find(n, from);
}

Variant FnInStr(Frame&, Args a) {
  std::size_t i = 0;
  std::int32_t start = 1;
  // The meaning of the slots depends on how many there are. With two arguments the strings are in
  // 0 and 1; from three on, slot 0 is the start and the strings move up by one. A compare mode can
  // therefore be given only together with a start. InStr(2, "abcabc", "a") searches from index 1
  // and returns 4.
  if (a.size() >= 3) {
    if (IsNull(a, 0)) Throw(err::kInvalidNull);
    start = LongArg(a, 0);
    if (start < 1) Throw(err::kInvalidCall);
    i = 1;
  }
  bool text = a.size() >= 4 && TextCompare(a, 3);
  // Null in either string gives Null, unlike a Null start, which was refused above.
  if (IsNull(a, i) || IsNull(a, i + 1)) return Variant::Null();
  std::u16string hay = ToText(A(a, i)), needle = ToText(A(a, i + 1));
  if (static_cast<std::size_t>(start) > hay.size() + (needle.empty() ? 1 : 0)) return Long(0);
  if (needle.empty()) return Long(start);
  std::size_t at = Find(hay, needle, static_cast<std::size_t>(start - 1), text);
  // Script positions count from 1, which leaves 0 free to mean "not found".
  return Long(at == std::u16string::npos ? 0 : static_cast<std::int64_t>(at) + 1);
}

Variant FnInStrRev(Frame&, Args a) {
  if (IsNull(a, 0) || IsNull(a, 1)) Throw(err::kInvalidNull);
  std::u16string hay = ToText(A(a, 0)), needle = ToText(A(a, 1));
  // -1 stands for the end of the text, both when given and when left out. 0 and lower numbers are
  // refused, as positions count from 1.
  std::int32_t start = Given(a, 2) ? LongArg(a, 2) : -1;
  if (start == 0 || start < -1) Throw(err::kInvalidCall);
  bool text = TextCompare(a, 3);
  if (start == -1) start = static_cast<std::int32_t>(hay.size());
  if (static_cast<std::size_t>(start) > hay.size()) return Long(0);
  if (needle.empty()) return Long(start);
  std::u16string h = text ? Upper(hay) : hay, n = text ? Upper(needle) : needle;
  if (n.size() > static_cast<std::size_t>(start)) return Long(0);
  // The start is the last character a match may cover, so the search runs backwards in the first
  // `start` characters alone. InStrRev("abcabc", "bc", 5) looks in "abcab", where the later "bc"
  // no longer fits, finds index 1 and returns 2.
  std::size_t at = std::u16string_view(h).substr(0, static_cast<std::size_t>(start)).rfind(n);
  return Long(at == std::u16string::npos ? 0 : static_cast<std::int64_t>(at) + 1);
}

Variant FnReplace(Frame&, Args a) {
  if (IsNull(a, 0) || IsNull(a, 1) || IsNull(a, 2)) return Variant::Null();
  std::u16string s = ToText(A(a, 0)), find = ToText(A(a, 1)), with = ToText(A(a, 2));
  std::int32_t start = Given(a, 3) ? LongArg(a, 3) : 1;
  std::int32_t count = Given(a, 4) ? LongArg(a, 4) : -1;
  if (start < 1 || count < -1) Throw(err::kInvalidCall);
  bool text = TextCompare(a, 5);
  if (static_cast<std::size_t>(start) > s.size()) return Text(u"");
  // The result begins at the start position; the text before it is dropped and not copied through.
  // Replace("abcabc", "a", "x", 4) gives "xbc".
  std::u16string src = s.substr(static_cast<std::size_t>(start - 1));
  // An empty search text must leave here: it would match at pos every time without moving it on,
  // and with count -1 the loop below would not end.
  if (find.empty() || count == 0) return Text(src);
  std::u16string out;
  std::size_t pos = 0;
  std::int32_t done = 0;
  // A count of -1 replaces all matches. The search goes on behind the match in the source, not in
  // the output, so a replacement that contains the search text is not replaced again:
  // Replace("aa", "a", "aa") gives "aaaa".
  while (count < 0 || done < count) {
    std::size_t at = Find(src, find, pos, text);
    if (at == std::u16string::npos) break;
    out.append(src, pos, at - pos);
    out += with;
    pos = at + find.size();
    ++done;
  }
  out.append(src, pos, std::u16string::npos);
  return Text(out);
}

Variant MakeStringArray(const std::vector<std::u16string>& parts) {
  // An empty list gives the bounds 0 to -1, so UBound of the result is -1 and a loop from 0 to
  // UBound does not run. The elements are Variants that hold strings, as in arrays a script makes
  // itself.
  Variant array = Variant::CreateArray({{0, static_cast<std::int32_t>(parts.size()) - 1}}, varVariant);
  for (std::size_t i = 0; i < parts.size(); ++i)
    array.StoreElement(static_cast<std::int32_t>(i), Variant(std::u16string_view(parts[i])));
  return array;
}

Variant FnSplit(Frame&, Args a) {
  if (IsNull(a, 0) || IsNull(a, 1)) Throw(err::kInvalidNull);
  std::u16string s = ToText(A(a, 0));
  std::u16string sep = Given(a, 1) ? ToText(A(a, 1)) : u" ";
  std::int32_t limit = Given(a, 2) ? LongArg(a, 2) : -1;
  if (limit < -1) Throw(err::kInvalidCall);
  bool text = TextCompare(a, 3);
  std::vector<std::u16string> parts;
  // Empty text gives an array without elements. Without this exit the final push_back would add
  // one empty part.
  if (s.empty()) return MakeStringArray(parts);
  // An empty separator would match at the same position again and again, so the whole text becomes
  // the single part.
  if (sep.empty()) {
    parts.push_back(s);
    return MakeStringArray(parts);
  }
  std::size_t pos = 0;
  // A positive limit is the largest number of parts. The loop stops one short of it, and the rest
  // goes into the last part with its separators: Split("a,b,c", ",", 2) gives "a" and "b,c".
  while (limit < 0 || static_cast<std::int32_t>(parts.size()) + 1 < limit) {
    std::size_t at = Find(s, sep, pos, text);
    if (at == std::u16string::npos) break;
    parts.push_back(s.substr(pos, at - pos));
    pos = at + sep.size();
  }
  parts.push_back(s.substr(pos));
  return MakeStringArray(parts);
}

Variant FnJoin(Frame&, Args a) {
  const Variant& array = A(a, 0);
  if (array.IsNull()) Throw(err::kInvalidNull);
  // An object gets its own error here, before the general type mismatch for other values that are
  // not one-dimensional arrays.
  if (array.Type() == varDispatch) Throw(err::kNoSuchMember);
  if (!array.IsArray() || array.DimCount() != 1) Throw(err::kTypeMismatch);
  std::u16string sep = Given(a, 1) ? ToText(A(a, 1)) : u" ";
  std::u16string out;
  // Array dimensions are numbered from 1. The loop uses the array's own bounds, and the separator
  // test compares with the lower bound and not with 0, so it holds for other lower bounds too. An
  // array without elements gives an empty text.
  for (std::int32_t i = array.LowBound(1); i <= array.HighBound(1); ++i) {
    if (i > array.LowBound(1)) out += sep;
    out += ToText(*array.FindElement(i));
  }
  return Text(out);
}

bool IsTrimmed(char16_t c) { return c == u' '; }

// Removes spaces alone; tabs and line ends stay. In a text of spaces only, the left loop moves b
// up to e, and the `e > b` test then keeps the right loop from going past it, so the length e - b
// is 0 and does not wrap.
Variant Trimmed(Args a, bool left, bool right) {
  if (IsNull(a, 0)) return Variant::Null();
  std::u16string s = ToText(A(a, 0));
  std::size_t b = 0, e = s.size();
  if (left)
    while (b < e && IsTrimmed(s[b])) ++b;
  if (right)
    while (e > b && IsTrimmed(s[e - 1])) --e;
  return Text(std::u16string_view(s).substr(b, e - b));
}
Variant FnTrim(Frame&, Args a) { return Trimmed(a, true, true); }
Variant FnLTrim(Frame&, Args a) { return Trimmed(a, true, false); }
Variant FnRTrim(Frame&, Args a) { return Trimmed(a, false, true); }
Variant FnUCase(Frame&, Args a) { return IsNull(a, 0) ? Variant::Null() : Text(WideUpperCase(ToText(A(a, 0)))); }
Variant FnLCase(Frame&, Args a) { return IsNull(a, 0) ? Variant::Null() : Text(WideLowerCase(ToText(A(a, 0)))); }
Variant FnSpace(Frame&, Args a) { return Text(std::u16string(static_cast<std::size_t>(CountArg(a, 0)), u' ')); }
// A string supplies its first character, another value its character code: String(2, "65") is
// "66", while String(2, 65) is "AA". Of a code only the low byte counts, so 321 means the same as
// 65.
Variant FnString(Frame&, Args a) {
  std::int32_t n = CountArg(a, 0);
  if (IsNull(a, 1)) return Variant::Null();
  const Variant& c = A(a, 1);
  char16_t ch;
  if (c.Type() == varOleStr) {
    if (c.AsOleStr().empty()) Throw(err::kInvalidCall);
    ch = c.AsOleStr()[0];
  } else {
    ch = static_cast<char16_t>(ToLong(c) & 0xFF);
  }
  return Text(std::u16string(static_cast<std::size_t>(n), ch));
}
Variant FnStrComp(Frame&, Args a) {
  if (IsNull(a, 0) || IsNull(a, 1)) return Variant::Null();
  std::u16string x = ToText(A(a, 0)), y = ToText(A(a, 1));
  // Binary mode compares UTF-16 code units, so "B" (66) comes before "a" (97) and the result is
  // -1. Text mode upper-cases both sides first, and the same pair gives 1.
  if (TextCompare(a, 2)) {
    x = Upper(x);
    y = Upper(y);
  }
  int c = x.compare(y);
  // compare promises no more than the sign of its result, so the number is reduced to -1, 0 or 1.
  return Int16(c < 0 ? -1 : c > 0 ? 1 : 0);
}
Variant FnStrReverse(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  std::u16string s = ToText(A(a, 0));
  std::reverse(s.begin(), s.end());
  return Text(s);
}
Variant FnAsc(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  std::u16string s = ToText(A(a, 0));
  if (s.empty()) Throw(err::kInvalidCall);
  std::string ansi = WideToAnsi(std::u16string_view(s).substr(0, 1));
  // A character that takes two bytes in the ANSI code page is returned as lead byte times 256 plus
  // trail byte, folded to signed 16 bits: the bytes 0x82 0x60 give -32160. The unsigned casts keep
  // a byte above 127 from spreading its sign into the high half.
  if (ansi.size() >= 2) return Int16(static_cast<std::int16_t>((static_cast<unsigned char>(ansi[0]) << 8) | static_cast<unsigned char>(ansi[1])));
  // A character with no ANSI bytes at all is reported as 63, the code of the question mark.
  return Int16(ansi.empty() ? 63 : static_cast<unsigned char>(ansi[0]));
}
Variant FnAscW(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  std::u16string s = ToText(A(a, 0));
  if (s.empty()) Throw(err::kInvalidCall);
  // Code units from 0x8000 on come out negative, for example 0xFFFF as -1. FnChrW takes such
  // negative numbers back, so the round trip keeps the character.
  return Int16(static_cast<std::int16_t>(s[0]));
}
Variant FnChr(Frame&, Args a) {
  std::int32_t n = LongArg(a, 0);
  // The code is one byte, read through the ANSI code page, so the character for 128 to 255 depends
  // on that page.
  if (n < 0 || n > 255) Throw(err::kInvalidCall);
  char byte = static_cast<char>(n);
  std::u16string s = AnsiToWide(std::string_view(&byte, 1));
  return Text(s);
}
Variant FnChrW(Frame&, Args a) {
  std::int32_t n = LongArg(a, 0);
  // Accepts both the signed form that FnAscW returns and the unsigned one. The mask below maps
  // them to the same code unit: -1 and 65535 both become 0xFFFF.
  if (n < -32768 || n > 65535) Throw(err::kInvalidCall);
  char16_t c = static_cast<char16_t>(n & 0xFFFF);
  return Text(std::u16string_view(&c, 1));
}
Variant FnFilter(Frame&, Args a) {
  const Variant& array = A(a, 0);
  if (!array.IsArray() || array.DimCount() != 1) Throw(err::kTypeMismatch);
  std::u16string match = ToText(A(a, 1));
  // The third argument chooses between keeping the matches (the default) and keeping the others.
  // An element matches if it contains the text anywhere, so Filter(Array("ab", "cd"), "a", False)
  // leaves "cd". If nothing is left, the result has an upper bound of -1.
  bool include = !Given(a, 2) || ToBool(A(a, 2));
  bool text = TextCompare(a, 3);
  std::vector<std::u16string> out;
  for (std::int32_t i = array.LowBound(1); i <= array.HighBound(1); ++i) {
    std::u16string e = ToText(*array.FindElement(i));
    bool found = Find(e, match, 0, text) != std::u16string::npos;
    if (found == include) out.push_back(e);
  }
  return MakeStringArray(out);
}

// --- conversions and tests ---------------------------------------------------------------

Variant FnCStr(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  return Text(ToText(A(a, 0)));
}
Variant FnCInt(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  return Int16(ToInteger(A(a, 0)));
}
Variant FnCLng(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  return Variant::FromInteger(ToLong(A(a, 0)));
}
Variant FnCDbl(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  return Variant::FromDouble(ToDouble(A(a, 0)));
}
Variant FnCSng(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  double d = ToDouble(A(a, 0));
  // The limit is about the largest finite single. The test must come before the cast, since
  // converting a double outside the range of float is undefined in C++.
  if (std::fabs(d) > 3.402823466e38) Throw(err::kOverflow);
  return Variant::FromSingle(static_cast<float>(d));
}
Variant FnCBool(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  return Variant(ToBool(A(a, 0)));
}
Variant FnCByte(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  // Booleans are handled first because True counts as -1 in arithmetic and would fail the range
  // test below; as a byte it is 255.
  if (A(a, 0).Type() == varBoolean) return Variant::FromByte(A(a, 0).AsBoolean() ? 255 : 0);
  // Rounding comes before the range test: 255.4 becomes 255 and passes, 255.5 becomes 256 and
  // overflows. Halves go to the even neighbour, so 2.5 gives 2.
  double d = RoundHalfEven(ToDouble(A(a, 0)));
  if (d < 0 || d > 255) Throw(err::kOverflow);
  return Variant::FromByte(static_cast<std::uint8_t>(d));
}
Variant FnCCur(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  return Variant::FromCurrency(ToCurrencyScaled(A(a, 0)));
}
Variant FnCDate(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  return Variant::FromDate(ToDateValue(A(a, 0)));
}

Variant Radix(Args a, int bits) {
  if (IsNull(a, 0)) return Variant::Null();
  const Variant& v = A(a, 0);
  if (v.IsEmpty()) return Text(u"0");
  std::int32_t n = ToLong(v);
  std::uint32_t u = static_cast<std::uint32_t>(n);
  // The digits follow the width of the argument's type. A 16-bit Integer of -1 gives FFFF in hex;
  // without the mask its sign bits would give FFFFFFFF, which is right for a Long alone.
  if (v.Type() == varSmallint || v.Type() == varByte || v.Type() == varBoolean) u &= 0xFFFF;
  std::u16string out;
  const char16_t* digits = u"0123456789ABCDEF";
  // Takes `bits` binary digits at a time from the low end and puts each new digit in front. Oct(8)
  // finds 0, shifts by 3, finds 1 and gives "10". The test stands at the end so that zero still
  // yields one digit.
  do {
    out.insert(out.begin(), digits[u & ((1u << bits) - 1)]);
    u >>= bits;
  } while (u);
  return Text(out);
}
Variant FnHex(Frame&, Args a) { return Radix(a, 4); }
Variant FnOct(Frame&, Args a) { return Radix(a, 3); }

Variant FnIsNumeric(Frame&, Args a) {
  // A copy, because an object is replaced by its default value here. If that value cannot be read,
  // the answer is False and the script sees no error.
  Variant v = A(a, 0);
  if (v.Type() == varDispatch) {
    try {
      v = ValueOf(v);
    } catch (const VbsError&) {
      return Variant(false);
    }
  }
  if (v.Type() == varOleStr) {
    double d;
    return Variant(ParseNumber(v.AsOleStr(), d));
  }
  if (v.Type() == varDate) return Variant(false);
  // True for numeric kinds and also for Empty. Strings were decided above by whether they parse,
  // and dates were refused although they are stored as numbers.
  return Variant(IsNumericKind(v.Type()) && !v.IsEmpty() ? true : v.IsEmpty());
}
Variant FnIsEmpty(Frame&, Args a) { return Variant(A(a, 0).IsEmpty()); }
Variant FnIsNull(Frame&, Args a) { return Variant(A(a, 0).IsNull()); }
Variant FnIsArray(Frame&, Args a) { return Variant(A(a, 0).IsArray()); }
Variant FnIsObject(Frame&, Args a) {
  VarType t = A(a, 0).Type();
  return Variant(t == varDispatch || t == varUnknown);
}
Variant FnIsDate(Frame&, Args a) {
  const Variant& v = A(a, 0);
  if (v.Type() == varDate) return Variant(true);
  // Numbers are not dates for this test, even where CDate would convert them; a string counts if
  // it parses as one.
  if (v.Type() != varOleStr) return Variant(false);
  double d;
  return Variant(ParseDateText(v.AsOleStr(), d));
}

Variant FnVarType(Frame&, Args a) {
  const Variant& v = A(a, 0);
  // Reports an array as 8192 + 12 = 8204, array of Variant, without looking at its element type.
  // FnTypeName does the same with "Variant()".
  if (v.IsArray()) return Int16(0x2000 | 12);
  Variant n = Normalize(v);
  // Nothing is left out because it has no default value to ask for; it falls through to the last
  // line and reports the object type.
  if (n.Type() == varDispatch && n.AsDispatch()) {
    // An object with a default value reports that value's kind.
    try {
      Variant inner = ValueOf(n);
      return Int16(inner.Type());
    } catch (const VbsError&) {
      return Int16(varDispatch);
    }
  }
  return Int16(n.Type());
}

// The names are those of the script language: a 16-bit value is "Integer" and a 32-bit one "Long".
// Unlike FnVarType, this does not ask an object for its default value but names the object itself.
Variant FnTypeName(Frame&, Args a) {
  const Variant& v = Normalize(A(a, 0));
  if (v.IsArray()) return Text(u"Variant()");
  switch (v.Type()) {
    case varEmpty: return Text(u"Empty");
    case varNull: return Text(u"Null");
    case varSmallint: return Text(u"Integer");
    case varInteger: return Text(u"Long");
    case varSingle: return Text(u"Single");
    case varDouble: return Text(u"Double");
    case varCurrency: return Text(u"Currency");
    case varDate: return Text(u"Date");
    case varOleStr: return Text(u"String");
    case varBoolean: return Text(u"Boolean");
    case varByte: return Text(u"Byte");
    case varError: return Text(u"Error");
    case varUnknown: return Text(u"Unknown");
    case varDispatch: {
      IDispatch* d = v.AsDispatch();
      if (!d) return Text(u"Nothing");
      // Objects of the engine know their own type name; a different IDispatch, such as one from a
      // host, is plainly "Object".
      if (auto* e = dynamic_cast<EngineObject*>(d)) return Text(e->TypeName());
      return Text(u"Object");
    }
    default: return Text(u"Unknown");
  }
}

// --- arrays ------------------------------------------------------------------------------------

Variant FnArray(Frame&, Args a) {
  // With no arguments the bounds are 0 to -1, an array without elements. The elements are read
  // through A, so the array receives values and not references to the caller's variables.
  Variant array = Variant::CreateArray({{0, static_cast<std::int32_t>(a.size()) - 1}}, varVariant);
  for (std::size_t i = 0; i < a.size(); ++i) array.StoreElement(static_cast<std::int32_t>(i), A(a, i));
  return array;
}
// Checks for UBound and LBound that the value is an array and the dimension exists. Dimensions
// count from 1, and a left-out one means the first.
std::int32_t Dimension(const Variant& array, Args a) {
  if (!array.IsArray()) Throw(err::kTypeMismatch);
  std::int32_t d = a.size() > 1 && Given(a, 1) ? LongArg(a, 1) : 1;
  if (d < 1 || d > array.DimCount()) Throw(err::kSubscript);
  return d;
}
Variant FnUBound(Frame&, Args a) {
  const Variant& array = A(a, 0);
  std::int32_t d = Dimension(array, a);
  return Long(array.HighBound(d));
}
Variant FnLBound(Frame&, Args a) {
  const Variant& array = A(a, 0);
  std::int32_t d = Dimension(array, a);
  return Long(array.LowBound(d));
}

// --- mathematics -------------------------------------------------------------------------------

Variant Same(const Variant& v, double d) {
  switch (v.Type()) {
    case varByte: return IntegerResult(static_cast<std::int64_t>(d), varByte);
    case varSmallint: case varInteger: case varBoolean: case varEmpty:
      return IntegerResult(static_cast<std::int64_t>(d), v.Type() == varInteger ? varInteger : varSmallint);
    case varSingle: return Variant::FromSingle(static_cast<float>(d));
    // Currency is held as a whole number of ten-thousandths, so 2.5 is stored as 25000.
    case varCurrency: return Variant::FromCurrency(static_cast<std::int64_t>(d * 10000.0));
    case varDate: return Variant::FromDate(d);
    default: return Variant::FromDouble(d);
  }
}
Variant FnAbs(Frame&, Args a) {
  if (IsNull(a, 0)) return Variant::Null();
  Variant v = Normalize(A(a, 0));
  if (v.Type() == varBoolean) return Int16(v.AsBoolean() ? 1 : 0);
  if (v.Type() == varEmpty) return Int16(0);
  if (v.Type() == varOleStr) return Variant::FromDouble(std::fabs(ToDouble(v)));
  return Same(v, std::fabs(ToDouble(v)));
}
// The common part of Int and Fix, which differ below zero: Int(-2.5) is -3 by floor, Fix(-2.5) is
// -2 by trunc. Text gives a Double, and True gives the Integer -1.
Variant Rounded(Args a, double (*how)(double)) {
  if (IsNull(a, 0)) return Variant::Null();
  Variant v = Normalize(A(a, 0));
  if (v.Type() == varOleStr) return Variant::FromDouble(how(ToDouble(v)));
  if (v.Type() == varBoolean) return Int16(v.AsBoolean() ? -1 : 0);
  return Same(v, how(ToDouble(v)));
}
Variant FnInt(Frame&, Args a) { return Rounded(a, [](double d) { return std::floor(d); }); }
Variant FnFix(Frame&, Args a) { return Rounded(a, [](double d) { return std::trunc(d); }); }
Variant FnRound(Frame&, Args a) {
  if (IsNull(a, 0)) return Variant::Null();
  Variant v = Normalize(A(a, 0));
  std::int32_t places = Given(a, 1) ? LongArg(a, 1) : 0;
  if (places < 0) Throw(err::kInvalidCall);
  double d = ToDouble(v);
  double scale = std::pow(10.0, places);
  // Halves go to the even neighbour: Round(2.5) is 2, Round(3.5) is 4, and Round(1.25, 1) goes
  // through 12.5 and 12 to 1.2. FormatFixed rounds halves differently.
  double r = places == 0 ? RoundHalfEven(d) : RoundHalfEven(d * scale) / scale;
  if (v.Type() == varOleStr || v.Type() == varDate) return Variant::FromDouble(r);
  if (v.Type() == varBoolean) return v;
  return Same(v, r);
}
Variant FnSgn(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  double d = ToDouble(A(a, 0));
  return Int16(d > 0 ? 1 : d < 0 ? -1 : 0);
}
double NumberArg(Args a, std::size_t i) {
  if (IsNull(a, i)) Throw(err::kInvalidNull);
  return ToDouble(A(a, i));
}
Variant FnSqr(Frame&, Args a) {
  double d = NumberArg(a, 0);
  if (d < 0) Throw(err::kInvalidCall);
  return Variant::FromDouble(std::sqrt(d));
}
Variant FnExp(Frame&, Args a) {
  double r = std::exp(NumberArg(a, 0));
  // Exp can only tell from its result that the argument was too large, whereas Sqr and Log refuse
  // bad arguments before they calculate. No infinity reaches the script from here.
  if (std::isinf(r)) Throw(err::kOverflow);
  return Variant::FromDouble(r);
}
Variant FnLog(Frame&, Args a) {
  double d = NumberArg(a, 0);
  if (d <= 0) Throw(err::kInvalidCall);
  return Variant::FromDouble(std::log(d));
}
Variant FnSin(Frame&, Args a) { return Variant::FromDouble(std::sin(NumberArg(a, 0))); }
Variant FnCos(Frame&, Args a) { return Variant::FromDouble(std::cos(NumberArg(a, 0))); }
Variant FnTan(Frame&, Args a) { return Variant::FromDouble(std::tan(NumberArg(a, 0))); }
Variant FnAtn(Frame&, Args a) { return Variant::FromDouble(std::atan(NumberArg(a, 0))); }
Variant FnRnd(Frame& f, Args a) {
  // A left-out argument counts as 1. The state of the generator belongs to the interpreter, so its
  // frames share one sequence.
  double arg = a.empty() || !Given(a, 0) ? 1 : NumberArg(a, 0);
  return Variant::FromSingle(f.interp->NextRandom(arg));
}
Variant FnRandomize(Frame& f, Args a) {
  // The second argument says whether a seed was given, because 0 is a valid seed and cannot stand
  // for "none".
  f.interp->Randomize(Given(a, 0) ? NumberArg(a, 0) : 0, Given(a, 0));
  return Variant();
}

// --- dates ---------------------------------------------------------------------------------------

double NowValue() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // tm counts years from 1900 and months from 0, hence the two corrections. The result is local
  // time in whole seconds.
  double date = 0, time = 0;
  TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
  TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0, time);
  return ComposeDateTime(date, time);
}
Variant FnNow(Frame&, Args) { return Variant::FromDate(NowValue()); }
Variant FnDate(Frame&, Args) { return Variant::FromDate(std::floor(NowValue())); }
Variant FnTime(Frame&, Args) {
  double n = NowValue();
  return Variant::FromDate(n - std::floor(n));
}
Variant FnTimer(Frame&, Args) {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // Only the part below one second comes from this clock; the hours, minutes and seconds since
  // local midnight come from the broken-down time. At 01:02:03.5 the sum is 3723.5.
  double ms = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000) / 1000.0;
  return Variant::FromSingle(static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + ms));
}

struct Parts {
  DateParts d;
  TimeParts t;
};
Parts PartsOf(const Variant& v) {
  Parts p;
  // Times count in whole seconds, rounded: 29.9952 minutes is 0:30:00.
  double value = ToDateValue(v);
  // In a date below zero the whole part carries the sign and the fraction still counts forward as
  // time of day: -1.25 is day -1 at 06:00. So the fraction is rounded without its sign and then
  // added away from zero.
  double whole = std::trunc(value);
  double fraction = std::round(std::fabs(value - whole) * 86400.0) / 86400.0;
  value = whole + (value < 0 ? -fraction : fraction);
  if (!TryDecodeDateTime(value, p.d, p.t)) Throw(err::kInvalidCall);
  return p;
}
Variant DatePartOf(Args a, int which) {
  if (IsNull(a, 0)) return Variant::Null();
  Parts p = PartsOf(A(a, 0));
  // `which` is an index into this list, so its order must agree with the numbers that FnYear to
  // FnSecond pass.
  int values[] = {p.d.year, p.d.month, p.d.day, p.t.hour, p.t.minute, p.t.second};
  return Int16(values[which]);
}
Variant FnYear(Frame&, Args a) { return DatePartOf(a, 0); }
Variant FnMonth(Frame&, Args a) { return DatePartOf(a, 1); }
Variant FnDay(Frame&, Args a) { return DatePartOf(a, 2); }
Variant FnHour(Frame&, Args a) { return DatePartOf(a, 3); }
Variant FnMinute(Frame&, Args a) { return DatePartOf(a, 4); }
Variant FnSecond(Frame&, Args a) { return DatePartOf(a, 5); }

int WeekdayOf(double date, int firstDay) {
  int d = DayOfWeek(date);  // 1 = Sunday
  if (firstDay == 0) firstDay = 1;
  // Gives 1 for the chosen first day up to 7. A Wednesday (4) in a week from Monday (2) is (4 - 2
  // + 7) % 7 + 1 = 3. Adding 7 keeps the remainder from going negative: Sunday (1) in that week
  // gives 7.
  return (d - firstDay + 7) % 7 + 1;
}
Variant FnWeekday(Frame&, Args a) {
  int first = Given(a, 1) ? LongArg(a, 1) : 1;
  if (first < 0 || first > 7) Throw(err::kInvalidCall);
  if (IsNull(a, 0)) return Variant::Null();
  return Int16(WeekdayOf(ToDateValue(A(a, 0)), first));
}

double Serial(int year, int month, int day) {
  // Months and days outside their ranges roll over, as DateSerial does.
  if (year >= 0 && year < 100) year += year < 30 ? 2000 : 1900;
  int m0 = month - 1;
  // C++ division rounds toward zero, so months before January need their own formula to step back
  // a year. Month 14 of 2023 has m0 = 13 and becomes February 2024; month 0 has m0 = -1, takes one
  // year off and becomes December.
  year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  m0 = ((m0 % 12) + 12) % 12;
  double first = 0;
  if (!TryEncodeDate(year, m0 + 1, 1, first)) Throw(err::kInvalidCall);
  // The day is added as a distance from the first of the month, so it may run over either end:
  // DateSerial(2024, 3, 0) is 29 February 2024.
  return first + (day - 1);
}
Variant FnDateSerial(Frame&, Args a) {
  return Variant::FromDate(Serial(LongArg(a, 0), LongArg(a, 1), LongArg(a, 2)));
}
Variant FnTimeSerial(Frame&, Args a) {
  double seconds = static_cast<double>(LongArg(a, 0)) * 3600 + LongArg(a, 1) * 60.0 + LongArg(a, 2);
  double days = seconds / 86400.0;
  if (days < 0) days = -std::floor(-days) - (days - std::trunc(days)) * -1;  // keep the sign rule of dates
  return Variant::FromDate(seconds / 86400.0);
}
Variant FnDateValue(Frame&, Args a) {
  if (IsNull(a, 0)) return Variant::Null();
  return Variant::FromDate(std::floor(ToDateValue(A(a, 0))));
}
Variant FnTimeValue(Frame&, Args a) {
  if (IsNull(a, 0)) return Variant::Null();
  double d = ToDateValue(A(a, 0));
  // Cutting toward zero and dropping the sign gives the right time of day for dates below zero
  // too: -1.25 gives 0.25, which is 06:00.
  return Variant::FromDate(std::fabs(d - std::trunc(d)));
}
Variant FnMonthName(Frame&, Args a) {
  std::int32_t m = LongArg(a, 0);
  if (m < 1 || m > 12) Throw(err::kInvalidCall);
  return Text(MonthNameText(m, Given(a, 1) && ToBool(A(a, 1))));
}
Variant FnWeekdayName(Frame&, Args a) {
  std::int32_t d = LongArg(a, 0);
  int first = Given(a, 2) ? LongArg(a, 2) : 1;
  if (first < 0 || first > 7) Throw(err::kInvalidCall);
  if (first == 0) first = 1;
  if (d < 1 || d > 7) Throw(err::kInvalidCall);
  // Turns a day counted from `first` back into one counted from Sunday. With Monday first (2), day
  // 1 gives (0 + 1) % 7 + 1 = 2, Monday.
  return Text(WeekdayNameText((d - 1 + first - 1) % 7 + 1, Given(a, 1) && ToBool(A(a, 1))));
}

// Interval words of DateAdd, DateDiff and DatePart.
enum class Interval { kYear, kQuarter, kMonth, kDayOfYear, kDay, kWeekday, kWeek, kHour, kMinute, kSecond };
// The case of the letters does not matter. Some words are easily mixed up: "m" is the month and
// "n" the minute, "yyyy" is the year and "y" the day of the year. An unknown word is an invalid
// call.
Interval IntervalOf(const Variant& v) {
  std::u16string s = WideLowerCase(ToText(v));
  if (s == u"yyyy") return Interval::kYear;
  if (s == u"q") return Interval::kQuarter;
  if (s == u"m") return Interval::kMonth;
  if (s == u"y") return Interval::kDayOfYear;
  if (s == u"d") return Interval::kDay;
  if (s == u"w") return Interval::kWeekday;
  if (s == u"ww") return Interval::kWeek;
  if (s == u"h") return Interval::kHour;
  if (s == u"n") return Interval::kMinute;
  if (s == u"s") return Interval::kSecond;
  Throw(err::kInvalidCall);
}

Variant FnDateAdd(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kInvalidNull);
  Interval what = IntervalOf(A(a, 0));
  // Fractions of an interval are dropped toward zero, so 1.9 months adds one month.
  double n = std::trunc(NumberArg(a, 1));
  if (IsNull(a, 2)) return Variant::Null();
  double date = ToDateValue(A(a, 2));
  switch (what) {
    case Interval::kYear: case Interval::kQuarter: case Interval::kMonth: {
      Parts p = PartsOf(Variant::FromDate(date));
      int months = static_cast<int>(n) * (what == Interval::kYear ? 12 : what == Interval::kQuarter ? 3 : 1);
      // Counts the date in months since year 0, so that adding can cross years, and then splits
      // the sum again. The day is limited to the length of the new month: 31 January 2023 plus one
      // month is 28 February.
      int total = p.d.year * 12 + (p.d.month - 1) + months;
      int year = total / 12, month = total % 12 + 1;
      int day = std::min(p.d.day, DaysInMonth(year, month));
      double d;
      if (!TryEncodeDate(year, month, day, d)) Throw(err::kInvalidCall);
      return Variant::FromDate(ComposeDateTime(d, std::fabs(date - std::trunc(date))));
    }
    // The three day intervals do the same here; "w" adds plain days and does not skip weekends.
    case Interval::kDayOfYear: case Interval::kDay: case Interval::kWeekday: return Variant::FromDate(date + n);
    case Interval::kWeek: return Variant::FromDate(date + 7 * n);
    case Interval::kHour: return Variant::FromDate(date + n / 24);
    case Interval::kMinute: return Variant::FromDate(date + n / 1440);
    default: return Variant::FromDate(date + n / 86400);
  }
}

Variant FnDateDiff(Frame&, Args a) {
  Interval what = IntervalOf(A(a, 0));
  double x = ToDateValue(A(a, 1)), y = ToDateValue(A(a, 2));
  Parts p = PartsOf(Variant::FromDate(x)), q = PartsOf(Variant::FromDate(y));
  switch (what) {
    case Interval::kYear: return Long(q.d.year - p.d.year);
    // Counts the quarter boundaries crossed, not elapsed time, by comparing running quarter
    // numbers. From December 2023 to January 2024 the result is 1; year and month work in the same
    // way.
    case Interval::kQuarter: return Long((q.d.year * 4 + (q.d.month - 1) / 3) - (p.d.year * 4 + (p.d.month - 1) / 3));
    case Interval::kMonth: return Long((q.d.year * 12 + q.d.month) - (p.d.year * 12 + p.d.month));
    case Interval::kDayOfYear: case Interval::kDay: return Long(static_cast<std::int64_t>(std::floor(y) - std::floor(x)));
    // "w" counts whole spans of seven days between the two dates, so Saturday to the next day
    // gives 0.
    case Interval::kWeekday: return Long(static_cast<std::int64_t>((std::floor(y) - std::floor(x)) / 7));
    case Interval::kWeek: {
      int first = Given(a, 3) ? LongArg(a, 3) : 1;
      // Moves both dates back to the first day of their weeks, so the difference is a multiple of
      // 7 and counts the week starts crossed. From Saturday to the next day, with weeks from
      // Sunday, the result is 1.
      double sx = std::floor(x) - (WeekdayOf(x, first) - 1), sy = std::floor(y) - (WeekdayOf(y, first) - 1);
      return Long(static_cast<std::int64_t>((sy - sx) / 7));
    }
    // Counts full hours passed on the clock, so 10:59 to 11:01 gives 1. The small addition is
    // needed because an exact hour may be stored slightly too low as a fraction of a day, and
    // floor would then drop it into the hour before.
    case Interval::kHour: return Long(static_cast<std::int64_t>(std::floor(y * 24 + 1e-9) - std::floor(x * 24 + 1e-9)));
    case Interval::kMinute: return Long(static_cast<std::int64_t>(std::llround(y * 1440) - std::llround(x * 1440)));
    default: return Long(static_cast<std::int64_t>(std::llround(y * 86400) - std::llround(x * 86400)));
  }
}

Variant FnDatePart(Frame&, Args a) {
  Interval what = IntervalOf(A(a, 0));
  double date = ToDateValue(A(a, 1));
  Parts p = PartsOf(Variant::FromDate(date));
  int first = Given(a, 2) ? LongArg(a, 2) : 1;
  double jan1 = 0;
  TryEncodeDate(p.d.year, 1, 1, jan1);
  switch (what) {
    case Interval::kYear: return Int16(p.d.year);
    case Interval::kQuarter: return Int16((p.d.month - 1) / 3 + 1);
    case Interval::kMonth: return Int16(p.d.month);
    case Interval::kDayOfYear: return Int16(static_cast<int>(std::floor(date) - jan1) + 1);
    case Interval::kDay: return Int16(p.d.day);
    case Interval::kWeekday: return Int16(WeekdayOf(date, first));
    case Interval::kWeek: {
      // The number of days of the first week that fall before 1 January; week 1 is the week
      // holding that day. In 2024, with weeks from Sunday, 1 January is a Monday and the offset is
      // 1: 6 January gives (5 + 1) / 7 + 1 = 1, and 7 January gives 2.
      int offset = WeekdayOf(jan1, first) - 1;
      return Int16((static_cast<int>(std::floor(date) - jan1) + offset) / 7 + 1);
    }
    case Interval::kHour: return Int16(p.t.hour);
    case Interval::kMinute: return Int16(p.t.minute);
    default: return Int16(p.t.second);
  }
}

Variant FnFormatDateTime(Frame&, Args a) {
  if (IsNull(a, 0)) return Variant::Null();
  double d = ToDateValue(A(a, 0));
  int how = Given(a, 1) ? LongArg(a, 1) : 0;
  // The numbers are those of vbGeneralDate to vbShortTime in the table below.
  switch (how) {
    case 0: return Text(DateText(d));
    case 1: return Text(LongDateText(d));
    case 2: return Text(ShortDateText(d));
    case 3: return Text(LongTimeText(d));
    case 4: return Text(ShortTimeText(d));
    default: Throw(err::kInvalidCall);
  }
}

// --- number formats ------------------------------------------------------------------------------

// -1 true, 0 false, -2 the locale's default (en-US: leading zero yes,
// parentheses no, grouping yes).
bool Tristate(Args a, std::size_t i, bool fallback) {
  if (!Given(a, i)) return fallback;
  std::int32_t v = LongArg(a, i);
  return v == -2 ? fallback : v != 0;
}

std::u16string FormatFixed(double value, Args a, int defaultDigits) {
  // The three callers share one argument layout: slot 1 holds the digits, 2 the leading zero, 3
  // the parentheses and 4 the grouping. -1 digits means the default, as if left out.
  int digits = Given(a, 1) ? LongArg(a, 1) : defaultDigits;
  if (digits == -1) digits = defaultDigits;
  if (digits < 0 || digits > 255) Throw(err::kInvalidCall);
  bool leadingZero = Tristate(a, 2, true), parens = Tristate(a, 3, false), group = Tristate(a, 4, true);
  double scale = std::pow(10.0, digits);
  // Rounds the amount without its sign, halves upward: 2.5 with no digits becomes 3, where FnRound
  // gives 2.
  double rounded = std::round(std::fabs(value) * scale) / scale;
  // The sign is dropped when nothing but zeros would be shown: -0.001 with two digits prints 0.00
  // and not -0.00.
  bool negative = value < 0 && rounded != 0;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, rounded);
  std::string text = buffer;
  std::size_t dot = text.find('.');
  std::string whole = text.substr(0, dot), frac = dot == std::string::npos ? "" : text.substr(dot);
  // Without the leading zero 0.5 prints as .50. With no decimals the zero stays, since the text
  // would otherwise be empty.
  if (whole == "0" && !leadingZero && digits > 0) whole.clear();
  if (group && whole.size() > 3) {
    // Works from right to left, so that a comma put in does not shift the places still to come:
    // 1234567 becomes 1234,567 and then 1,234,567.
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), ",");
  }
  std::string body = whole + frac;
  std::u16string out(body.begin(), body.end());
  if (negative) out = parens ? u"(" + out + u")" : u"-" + out;
  return out;
}

Variant FnFormatNumber(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kTypeMismatch);
  return Text(FormatFixed(ToDouble(A(a, 0)), a, 2));
}
Variant FnFormatCurrency(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kTypeMismatch);
  double d = ToDouble(A(a, 0));
  // Passes the amount without its sign, so FormatFixed adds no minus or parentheses and they can
  // go outside the dollar sign here. Parentheses are the default for currency, unlike for plain
  // numbers: -5 gives ($5.00).
  std::u16string body = FormatFixed(std::fabs(d), a, 2);
  bool parens = Tristate(a, 3, true);
  if (d < 0) return Text(parens ? u"($" + body + u")" : u"-$" + body);
  return Text(u"$" + body);
}
Variant FnFormatPercent(Frame&, Args a) {
  if (IsNull(a, 0)) Throw(err::kTypeMismatch);
  return Text(FormatFixed(ToDouble(A(a, 0)) * 100, a, 2) + u"%");
}

Variant FnRGB(Frame&, Args a) {
  std::int32_t out = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    std::int32_t c = LongArg(a, i);
    if (c < 0) Throw(err::kInvalidCall);
    // Red goes into the lowest byte, green and blue above it, in line with vbRed and vbBlue in the
    // table. RGB(1, 2, 3) is 1 + 512 + 196608 = 197121. Parts above 255 count as 255, which keeps
    // them from spilling into the next colour.
    out |= std::min(c, 255) << (8 * i);
  }
  return Variant::FromInteger(out);
}

// --- the engine ----------------------------------------------------------------------------------

Variant FnEval(Frame& f, Args a) { return f.interp->EvalText(f, ToText(A(a, 0))); }
Variant FnExecute(Frame& f, Args a) {
  // Execute and ExecuteGlobal take the same path and differ only in this last flag, which asks for
  // the global scope.
  f.interp->ExecuteText(f, ToText(A(a, 0)), false);
  return Variant();
}
Variant FnExecuteGlobal(Frame& f, Args a) {
  f.interp->ExecuteText(f, ToText(A(a, 0)), true);
  return Variant();
}

// A procedure as a value: calling its default member calls it.
class ProcedureRef final : public NativeObject {
 public:
  ProcedureRef(Interpreter& interp, Procedure& proc) {
    // The lambda holds the interpreter and the procedure by reference and owns neither, so both
    // must live longer than the script values that keep this object.
    members_ = {{u"call", [&interp, &proc](std::span<Variant> args, bool) {
                   return interp.CallWithValues(proc, nullptr, args);
                 }, true}};
  }
  std::u16string TypeName() const override { return u"Object"; }
};

Variant FnGetRef(Frame& f, Args a) {
  Procedure* proc = f.interp->FindProcedure(ToText(A(a, 0)));
  if (!proc) Throw(err::kInvalidCall);
  ComPtr<IDispatch> ref(new ProcedureRef(*f.interp, *proc));
  return Variant::FromDispatch(ref.Get());
}

Variant FnCreateObject(Frame&, Args a) {
  std::u16string id = ToText(A(a, 0));
  // The regular expression object is built by the engine itself, so it is picked out, in whatever
  // case it is written, before the OLE registry is asked. A failure to create another object
  // becomes the script error that names the requested id.
  if (WideSameTextAscii(id, u"VBScript.RegExp")) {
    ComPtr<IDispatch> re = MakeRegExp();
    return Variant::FromDispatch(re.Get());
  }
  try {
    ComPtr<IDispatch> object = CreateOleObject(WideToAnsi(id));
    return Variant::FromDispatch(object.Get());
  } catch (const Exception&) {
    ThrowNamed(err::kCantCreate, id);
  }
}

Variant FnErr(Frame& f, Args) { return f.interp->ErrObject(); }
Variant FnScriptEngine(Frame&, Args) { return Text(u"VBScript"); }
Variant FnMajor(Frame&, Args) { return Long(5); }
Variant FnMinor(Frame&, Args) { return Long(8); }
Variant FnBuild(Frame&, Args) { return Long(16384); }

// --- constants ----------------------------------------------------------------------------------------

#define KX_VBS_CONST(fn, expr) \
  Variant fn(Frame&, Args) { return expr; }
// Each constant is a handler with the signature of a function, so the table can hold both. The
// null character needs its explicit length of 1, because a plain literal would end at the zero.
KX_VBS_CONST(CrLf, Text(u"\r\n"))
KX_VBS_CONST(Cr, Text(u"\r"))
KX_VBS_CONST(Lf, Text(u"\n"))
KX_VBS_CONST(Tab, Text(u"\t"))
KX_VBS_CONST(NullString, Text(u""))
KX_VBS_CONST(NullChar, Text(std::u16string_view(u"\0", 1)))
KX_VBS_CONST(FormFeed, Text(u"\f"))
KX_VBS_CONST(VerticalTab, Text(u"\v"))
KX_VBS_CONST(ObjectError, Variant::FromInteger(static_cast<std::int32_t>(0x80040000u)))
#undef KX_VBS_CONST

template <std::int16_t N>
Variant IntConst(Frame&, Args) { return Variant::FromSmallint(N); }
// For constants of type Long. A value such as 0x10000 does not fit the 16-bit parameter of
// IntConst and would not compile there.
template <std::int32_t N>
Variant LongConst(Frame&, Args) { return Variant::FromInteger(N); }

// Handlers read the slots below `min` without checking that they exist, so `min` must cover them.
// A `max` of -1, used by Array, sets no upper limit.
#define FN(name, min, max, fn) Builtin{u##name, min, max, fn, false}
#define CONST(name, fn) Builtin{u##name, 0, 0, fn, true}
#define CONV(name, fn) Builtin{u##name, 1, 1, fn, false, true}

// Names must be in lower case, since FindBuiltin compares them as they stand. The order has no
// effect on the lookup, but if a name appeared twice the first entry would win, because emplace
// does not replace.
const auto kBuiltins = std::to_array<Builtin>({
    FN("abs", 1, 1, FnAbs), FN("array", 0, -1, FnArray), FN("asc", 1, 1, FnAsc), FN("ascb", 1, 1, FnAsc),
    FN("ascw", 1, 1, FnAscW), FN("atn", 1, 1, FnAtn), FN("cbool", 1, 1, FnCBool), CONV("cbyte", FnCByte),
    CONV("ccur", FnCCur), CONV("cdate", FnCDate), CONV("cdbl", FnCDbl), FN("chr", 1, 1, FnChr),
    FN("chrb", 1, 1, FnChr), FN("chrw", 1, 1, FnChrW), CONV("cint", FnCInt), CONV("clng", FnCLng),
    FN("cos", 1, 1, FnCos), FN("createobject", 1, 2, FnCreateObject), CONV("csng", FnCSng),
    FN("cstr", 1, 1, FnCStr), FN("date", 0, 0, FnDate), FN("dateadd", 3, 3, FnDateAdd),
    FN("datediff", 3, 5, FnDateDiff), FN("datepart", 2, 4, FnDatePart), FN("dateserial", 3, 3, FnDateSerial),
    FN("datevalue", 1, 1, FnDateValue), FN("day", 1, 1, FnDay), FN("err", 0, 0, FnErr), FN("eval", 1, 1, FnEval),
    FN("execute", 1, 1, FnExecute), FN("executeglobal", 1, 1, FnExecuteGlobal), FN("exp", 1, 1, FnExp),
    FN("filter", 2, 4, FnFilter), FN("fix", 1, 1, FnFix), FN("formatcurrency", 1, 5, FnFormatCurrency),
    FN("formatdatetime", 1, 2, FnFormatDateTime), FN("formatnumber", 1, 5, FnFormatNumber),
    FN("formatpercent", 1, 5, FnFormatPercent), FN("getref", 1, 1, FnGetRef), FN("hex", 1, 1, FnHex),
    FN("hour", 1, 1, FnHour), FN("instr", 2, 4, FnInStr), FN("instrb", 2, 4, FnInStr),
    FN("instrrev", 2, 4, FnInStrRev), FN("int", 1, 1, FnInt), FN("isarray", 1, 1, FnIsArray),
    FN("isdate", 1, 1, FnIsDate), FN("isempty", 1, 1, FnIsEmpty), FN("isnull", 1, 1, FnIsNull),
    FN("isnumeric", 1, 1, FnIsNumeric), FN("isobject", 1, 1, FnIsObject), FN("join", 1, 2, FnJoin),
    FN("lbound", 1, 2, FnLBound), FN("lcase", 1, 1, FnLCase), FN("left", 2, 2, FnLeft), FN("leftb", 2, 2, FnLeft),
    FN("len", 1, 1, FnLen), FN("lenb", 1, 1, FnLen), FN("log", 1, 1, FnLog), FN("ltrim", 1, 1, FnLTrim),
    FN("mid", 2, 3, FnMid), FN("midb", 2, 3, FnMid), FN("minute", 1, 1, FnMinute), FN("month", 1, 1, FnMonth),
    FN("monthname", 1, 2, FnMonthName), FN("now", 0, 0, FnNow), FN("oct", 1, 1, FnOct),
    FN("randomize", 0, 1, FnRandomize), FN("replace", 3, 6, FnReplace), FN("right", 2, 2, FnRight),
    FN("rightb", 2, 2, FnRight), FN("rgb", 3, 3, FnRGB), FN("rnd", 0, 1, FnRnd), FN("round", 1, 2, FnRound), FN("rtrim", 1, 1, FnRTrim),
    FN("scriptengine", 0, 0, FnScriptEngine), FN("scriptenginebuildversion", 0, 0, FnBuild),
    FN("scriptenginemajorversion", 0, 0, FnMajor), FN("scriptengineminorversion", 0, 0, FnMinor),
    FN("second", 1, 1, FnSecond), FN("sgn", 1, 1, FnSgn), FN("sin", 1, 1, FnSin), FN("space", 1, 1, FnSpace),
    FN("split", 1, 4, FnSplit), FN("sqr", 1, 1, FnSqr), FN("strcomp", 2, 3, FnStrComp),
    FN("string", 2, 2, FnString), FN("strreverse", 1, 1, FnStrReverse), FN("tan", 1, 1, FnTan),
    FN("time", 0, 0, FnTime), FN("timer", 0, 0, FnTimer), FN("timeserial", 3, 3, FnTimeSerial),
    FN("timevalue", 1, 1, FnTimeValue), FN("trim", 1, 1, FnTrim), FN("typename", 1, 1, FnTypeName),
    FN("ubound", 1, 2, FnUBound), FN("ucase", 1, 1, FnUCase), FN("vartype", 1, 1, FnVarType),
    FN("weekday", 1, 2, FnWeekday), FN("weekdayname", 1, 3, FnWeekdayName), FN("year", 1, 1, FnYear),
    CONST("vbcrlf", CrLf), CONST("vbnewline", CrLf), CONST("vbcr", Cr), CONST("vblf", Lf), CONST("vbtab", Tab),
    CONST("vbnullstring", NullString), CONST("vbnullchar", NullChar), CONST("vbformfeed", FormFeed),
    CONST("vbverticaltab", VerticalTab), CONST("vbobjecterror", ObjectError),
    CONST("vbbinarycompare", IntConst<0>), CONST("vbtextcompare", IntConst<1>), CONST("vbdatabasecompare", IntConst<2>),
    CONST("vbtrue", IntConst<-1>), CONST("vbfalse", IntConst<0>), CONST("vbusedefault", IntConst<-2>),
    CONST("vbempty", IntConst<0>), CONST("vbnull", IntConst<1>), CONST("vbinteger", IntConst<2>),
    CONST("vblong", IntConst<3>), CONST("vbsingle", IntConst<4>), CONST("vbdouble", IntConst<5>),
    CONST("vbcurrency", IntConst<6>), CONST("vbdate", IntConst<7>), CONST("vbstring", IntConst<8>),
    CONST("vbobject", IntConst<9>), CONST("vberror", IntConst<10>), CONST("vbboolean", IntConst<11>),
    CONST("vbvariant", IntConst<12>), CONST("vbdataobject", IntConst<13>), CONST("vbdecimal", IntConst<14>),
    CONST("vbbyte", IntConst<17>), CONST("vbarray", IntConst<8192>), CONST("vbsunday", IntConst<1>),
    CONST("vbmonday", IntConst<2>), CONST("vbtuesday", IntConst<3>), CONST("vbwednesday", IntConst<4>),
    CONST("vbthursday", IntConst<5>), CONST("vbfriday", IntConst<6>), CONST("vbsaturday", IntConst<7>),
    CONST("vbusesystemdayofweek", IntConst<0>), CONST("vbusesystem", IntConst<0>), CONST("vbfirstjan1", IntConst<1>),
    CONST("vbfirstfourdays", IntConst<2>), CONST("vbfirstfullweek", IntConst<3>), CONST("vbgeneraldate", IntConst<0>),
    CONST("vblongdate", IntConst<1>), CONST("vbshortdate", IntConst<2>), CONST("vblongtime", IntConst<3>),
    CONST("vbshorttime", IntConst<4>), CONST("vbokonly", IntConst<0>), CONST("vbokcancel", IntConst<1>),
    CONST("vbabortretryignore", IntConst<2>), CONST("vbyesnocancel", IntConst<3>), CONST("vbyesno", IntConst<4>),
    CONST("vbretrycancel", IntConst<5>), CONST("vbcritical", IntConst<16>), CONST("vbquestion", IntConst<32>),
    CONST("vbexclamation", IntConst<48>), CONST("vbinformation", IntConst<64>), CONST("vbok", IntConst<1>),
    CONST("vbcancel", IntConst<2>), CONST("vbabort", IntConst<3>), CONST("vbretry", IntConst<4>),
    CONST("vbignore", IntConst<5>), CONST("vbdefaultbutton1", IntConst<0>), CONST("vbdefaultbutton2", IntConst<256>),
    CONST("vbdefaultbutton3", IntConst<512>), CONST("vbdefaultbutton4", IntConst<768>),
    CONST("vbapplicationmodal", IntConst<0>), CONST("vbsystemmodal", IntConst<4096>),
    CONST("vbmsgboxhelpbutton", LongConst<16384>), CONST("vbmsgboxsetforeground", LongConst<0x10000>),
    CONST("vbmsgboxright", LongConst<0x80000>), CONST("vbmsgboxrtlreading", LongConst<0x100000>),
    CONST("vbblack", LongConst<0>), CONST("vbred", LongConst<0xFF>), CONST("vbgreen", LongConst<0xFF00>),
    CONST("vbblue", LongConst<0xFF0000>), CONST("vbcyan", LongConst<0xFFFF00>), CONST("vbmagenta", LongConst<0xFF00FF>),
    CONST("vbwhite", LongConst<0xFFFFFF>), CONST("vbyellow", LongConst<0xFFFF>), CONST("vbyes", IntConst<6>), CONST("vbno", IntConst<7>),
});

#undef FN
#undef CONST
#undef CONV

}  // namespace

// The name must already be folded to lower case, like NameExpr's `key`. Returns null for an
// unknown name.
const Builtin* FindBuiltin(std::u16string_view foldedName) {
  // Built once, at the first call. The entries point into kBuiltins, which is constant and lives
  // as long as the program, so a NameBinding can keep the pointer it gets.
  static const std::unordered_map<std::u16string_view, const Builtin*> index = [] {
    std::unordered_map<std::u16string_view, const Builtin*> map;
    for (const Builtin& b : kBuiltins) map.emplace(b.name, &b);
    return map;
  }();
  auto it = index.find(foldedName);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace kx::vbs
