#include "platform/scriptcontrol/vbscript/vbs_value.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"
#include "platform/locale/number_text.h"
#include "platform/scriptcontrol/vbscript/vbs_dates.h"
#include "platform/scriptcontrol/vbscript/vbs_errors.h"
#include "platform/text/codepage.h"

namespace kx::vbs {

namespace {

// Widens char by char, so it suits plain ASCII such as the number texts snprintf writes below.
std::u16string Ascii(const char* text) {
  std::u16string out;
  for (const char* p = text; *p; ++p) out.push_back(static_cast<char16_t>(*p));
  return out;
}

// 0xA0 is the no-break space, which counts as blank around numbers and truth words.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0; }

// Rank of a numeric kind in the widening order; 0 for others.
int Rank(VarType t) {
  // Strings rank with Double, so "3" * 2 computes as Double. Empty and Boolean rank with the
  // 16-bit integer. Null has rank 0, so callers must deal with it before they treat 0 as a type
  // mismatch.
  switch (t) {
    case varByte: return 1;
    case varEmpty: case varBoolean: case varSmallint: return 2;
    case varInteger: return 3;
    case varSingle: return 4;
    case varDouble: case varOleStr: return 5;
    case varCurrency: return 6;
    case varDate: return 7;
    default: return 0;
  }
}

// The table is indexed by the numbers Rank returns, so both must change together. Rank 2 gives
// varSmallint, which is why True + True is computed as an integer and not as a Boolean.
VarType KindOfRank(int rank) {
  static constexpr VarType kKinds[] = {varEmpty, varByte, varSmallint, varInteger, varSingle, varDouble, varCurrency, varDate};
  return kKinds[rank];
}

std::int64_t IntOf(const Variant& v) {
  switch (v.Type()) {
    case varEmpty: return 0;
    case varBoolean: return v.AsBoolean() ? -1 : 0;
    case varByte: return v.AsByte();
    case varSmallint: return v.AsSmallint();
    case varInteger: return v.AsInteger();
    default: return static_cast<std::int64_t>(ToDouble(v));
  }
}

// Operands of arithmetic, after objects gave their values.
struct Operands {
  // The operands keep their own kinds beside the common one, so Arith can still tell date minus
  // date from date minus number.
  Variant a, b;
  VarType kind;  // the kind the operation computes in
  bool null = false;
};

// Evaluates both operands before judging either, so an object's default member runs even when the
// other side is Null. When null is set, kind stays varEmpty and must not be used.
Operands Prepare(const Variant& x, const Variant& y) {
  Operands ops{ValueOf(x), ValueOf(y), varEmpty};
  // Tested before the ranks: Null has rank 0 and would otherwise raise a type mismatch instead of
  // making the result Null.
  if (ops.a.IsNull() || ops.b.IsNull()) {
    ops.null = true;
    return ops;
  }
  const int ra = Rank(ops.a.Type()), rb = Rank(ops.b.Type());
  if (ra == 0 || rb == 0) Throw(err::kTypeMismatch);
  int rank = std::max(ra, rb);
  // A Single with a Long needs a Double to hold every value of both.
  if (rank == 4 && (ra == 3 || rb == 3)) rank = 5;
  ops.kind = KindOfRank(rank);
  if (ops.a.Type() == varEmpty && ops.b.Type() == varEmpty) ops.kind = varSmallint;
  return ops;
}

// A Single result too large for a Single stays a Double instead of failing: 3E38 * 10 gives the
// Double 3E39.
Variant DoubleOrSingle(double value, VarType kind) {
  if (kind == varSingle && std::fabs(value) <= std::numeric_limits<float>::max())
    return Variant::FromSingle(static_cast<float>(value));
  return Variant::FromDouble(value);
}

Variant CheckedDouble(double value) {
  if (std::isinf(value) || std::isnan(value)) Throw(err::kOverflow);
  return Variant::FromDouble(value);
}

// Handles add, subtract and multiply; an operator that is neither kAdd nor kSub is taken as
// multiply, so callers must pass no other.
Variant Arith(BinOp op, const Variant& x, const Variant& y) {
  Operands o = Prepare(x, y);
  if (o.null) return Variant::Null();
  switch (o.kind) {
    case varByte: case varSmallint: case varInteger: {
      // Both operands fit in 32 bits, so 64-bit arithmetic cannot overflow: the largest product is
      // 2^62. The kind goes along with the exact result so that IntegerResult can judge whether it
      // fits.
      std::int64_t a = IntOf(o.a), b = IntOf(o.b);
      std::int64_t r = op == BinOp::kAdd ? a + b : op == BinOp::kSub ? a - b : a * b;
      return IntegerResult(r, o.kind);
    }
    // Currency is stored in ten-thousandths: 1.5 * 2.25 = 3.375 is stored as 33750. The limit is
    // checked before scaling, because llround has no defined result outside 64 bits.
    case varCurrency: {
      double a = ToDouble(o.a), b = ToDouble(o.b);
      double r = op == BinOp::kAdd ? a + b : op == BinOp::kSub ? a - b : a * b;
      if (std::fabs(r) > 922337203685477.0) Throw(err::kOverflow);
      return Variant::FromCurrency(static_cast<std::int64_t>(std::llround(r * 10000.0)));
    }
    case varDate: {
      double a = ToDouble(o.a), b = ToDouble(o.b);
      if (op == BinOp::kMul) return CheckedDouble(a * b);
      // The distance between two dates is a plain number, whereas a date plus or minus a number
      // remains a date and must stay in the date range.
      if (op == BinOp::kSub && o.a.Type() == varDate && o.b.Type() == varDate) return CheckedDouble(a - b);
      double r = op == BinOp::kAdd ? a + b : a - b;
      if (r < -657434.0 || r > 2958465.99999) Throw(err::kOverflow);
      return Variant::FromDate(r);
    }
    default: {
      double a = ToDouble(o.a), b = ToDouble(o.b);
      double r = op == BinOp::kAdd ? a + b : op == BinOp::kSub ? a - b : a * b;
      if (std::isinf(r)) Throw(err::kOverflow);
      return DoubleOrSingle(r, o.kind);
    }
  }
}

// Integers divide as Doubles, so 6 / 2 gives the Double 3. The result is a Single just when both
// operands are Singles; a Single with an Integer gives a Double, although Prepare ranks that pair
// as Single.
Variant Divide(const Variant& x, const Variant& y) {
  Operands o = Prepare(x, y);
  if (o.null) return Variant::Null();
  double a = ToDouble(o.a), b = ToDouble(o.b);
  // Zero over zero raises overflow, any other number over zero raises division by zero. Null was
  // answered earlier, so Null / 0 is Null.
  if (b == 0) {
    if (a == 0) Throw(err::kOverflow);
    Throw(err::kDivByZero);
  }
  double r = a / b;
  if (std::isinf(r)) Throw(err::kOverflow);
  if (o.kind == varCurrency) return Variant::FromCurrency(static_cast<std::int64_t>(std::llround(r * 10000.0)));
  return DoubleOrSingle(r, (o.a.Type() == varSingle && o.b.Type() == varSingle) ? varSingle : varDouble);
}

// Integer division and Mod work on Long (or Integer, or Byte) values.
VarType IntegerKind(const Variant& a, const Variant& b) {
  // Boolean and Empty count as 16-bit integers, and kinds such as Double or String count as Long.
  // Byte with Boolean therefore gives varSmallint.
  auto narrow = [](VarType t) { return t == varByte ? 1 : (t == varSmallint || t == varBoolean || t == varEmpty) ? 2 : 3; };
  int k = std::max(narrow(a.Type()), narrow(b.Type()));
  return k == 1 ? varByte : k == 2 ? varSmallint : varInteger;
}

Variant IntegerOp(BinOp op, const Variant& x, const Variant& y) {
  Variant a = ValueOf(x), b = ValueOf(y);
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  if (Rank(a.Type()) == 0 || Rank(b.Type()) == 0) Throw(err::kTypeMismatch);
  std::int64_t ia = ToLong(a), ib = ToLong(b);
  VarType kind = IntegerKind(a, b);
  if (ib == 0) Throw(err::kDivByZero);
  std::int64_t r = op == BinOp::kIntDiv ? ia / ib : ia % ib;
  return IntegerResult(r, kind);
}

Variant Power(const Variant& x, const Variant& y) {
  Variant a = ValueOf(x), b = ValueOf(y);
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  double base = ToDouble(a), exp = ToDouble(b);
  // A negative base with a fractional exponent has no real result, and pow would return NaN, which
  // the infinity test below does not catch.
  if (base < 0 && exp != std::floor(exp)) Throw(err::kInvalidCall);
  double r = std::pow(base, exp);
  if (std::isinf(r)) {
    // Zero to a negative power is a division by zero: 0 ^ -1 is 1 / 0. Other infinities come from
    // results too large for a Double.
    if (base == 0) Throw(err::kDivByZero);
    Throw(err::kOverflow);
  }
  return Variant::FromDouble(r);
}

// A single Null counts as empty text, so Null & "a" is "a"; the result is Null when both sides
// are.
Variant ConcatValues(const Variant& x, const Variant& y) {
  Variant a = ValueOf(x), b = ValueOf(y);
  if (a.IsNull() && b.IsNull()) return Variant::Null();
  std::u16string text = a.IsNull() ? std::u16string() : ToText(a);
  if (!b.IsNull()) {
    // Appends the string directly and spares the temporary copy ToText would build.
    if (b.Type() == varOleStr) text += b.AsOleStr();
    else text += ToText(b);
  }
  return Variant(std::u16string_view(text));
}

// Logical operators: Booleans give Booleans, integers combine bitwise.
Variant Logical(BinOp op, const Variant& x, const Variant& y) {
  Variant a = ValueOf(x), b = ValueOf(y);
  // With True as -1 and False as 0 the same bit formulas serve Booleans and integers. For example
  // 5 Eqv 3 is ~(5 ^ 3) = ~6 = -7.
  auto eval = [op](std::int64_t p, std::int64_t q) -> std::int64_t {
    switch (op) {
      case BinOp::kAnd: return p & q;
      case BinOp::kOr: return p | q;
      case BinOp::kXor: return p ^ q;
      case BinOp::kEqv: return ~(p ^ q);
      default: return ~p | q;  // Imp
    }
  };
  if (a.IsNull() || b.IsNull()) {
    // Null stands for "unknown": a known operand may still decide.
    const Variant& known = a.IsNull() ? b : a;
    if (known.IsNull()) return Variant::Null();
    std::int64_t k = ToLong(known);
    // Zero clears each bit whatever the unknown side holds, so False And Null is False. By the
    // same reasoning -1 decides Or. 5 And Null stays Null, since its set bits depend on the
    // unknown.
    if (op == BinOp::kAnd && k == 0) return known.Type() == varBoolean ? Variant(false) : IntegerResult(0, varSmallint);
    if (op == BinOp::kOr && k == -1) return known.Type() == varBoolean ? Variant(true) : known;
    // Imp is not symmetric: a right side of -1 or a left side of 0 settles it, so which operand is
    // Null has to be checked.
    if (op == BinOp::kImp && a.IsNull() && k == -1) return b;
    if (op == BinOp::kImp && b.IsNull() && k == 0) return known.Type() == varBoolean ? Variant(true) : IntegerResult(-1, varSmallint);
    return Variant::Null();
  }
  if (Rank(a.Type()) == 0 && a.Type() != varOleStr) Throw(err::kTypeMismatch);
  if (Rank(b.Type()) == 0 && b.Type() != varOleStr) Throw(err::kTypeMismatch);
  // A string is read as a truth value when its partner is a Boolean: True And "false" is False.
  // Two strings are combined bitwise as Longs.
  bool boolean = (a.Type() == varBoolean || a.Type() == varOleStr) && (b.Type() == varBoolean || b.Type() == varOleStr) &&
                 (a.Type() == varBoolean || b.Type() == varBoolean);
  if (boolean) {
    bool p = ToBool(a), q = ToBool(b);
    // The result is -1 or 0 here, so its lowest bit tells True from False.
    return Variant((eval(p ? -1 : 0, q ? -1 : 0) & 1) != 0);
  }
  std::int64_t r = eval(ToLong(a), ToLong(b));
  VarType kind = IntegerKind(a, b);
  // Eqv and Imp set the high bits of the 64-bit result, and the mask removes them: Byte 5 Eqv Byte
  // 3 is -7, stored as 249.
  if (kind == varByte) return Variant::FromByte(static_cast<std::uint8_t>(r & 0xFF));
  if (kind == varSmallint) return Variant::FromSmallint(static_cast<std::int16_t>(r));
  return Variant::FromInteger(static_cast<std::int32_t>(r));
}

int Sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

}  // namespace

// Strings have a rank because arithmetic accepts them, but they are not numbers themselves. Empty,
// Boolean and Date do count.
bool IsNumericKind(VarType type) { return Rank(type) != 0 && type != varOleStr; }

// Maps integer and string kinds that host objects may hand over to kinds the rest of this code
// handles. Byte and arrays pass unchanged. The early return relies on the numeric order of the
// VarType constants.
Variant Normalize(const Variant& input) {
  const Variant& v = input.Deref();
  if (v.Type() < varShortInt) return v;  // every kind VBScript knows but Byte and the 8-bit string
  switch (v.Type()) {
    case varString: return Variant(std::u16string_view(v.ToOleStr()));
    case varShortInt: return Variant::FromSmallint(static_cast<std::int16_t>(v.ToInteger()));
    case varWord: case varLongWord: case varInt64: {
      std::int64_t n = v.ToInt64();
      // An unsigned or 64-bit value beyond the Long range becomes a Double: 4000000000 does not
      // fit in 32 signed bits.
      if (n >= INT32_MIN && n <= INT32_MAX) return Variant::FromInteger(static_cast<std::int32_t>(n));
      return Variant::FromDouble(static_cast<double>(n));
    }
    default: return v;
  }
}

Variant ValueOf(const Variant& input) {
  const Variant& value = input.Deref();
  if (value.Type() != varDispatch) {
    if (value.Type() == varString || value.Type() == varInt64 || value.Type() == varLongWord ||
        value.Type() == varWord || value.Type() == varShortInt)
      return Normalize(value);
    if (value.Type() == varUnknown) Throw(err::kNoSuchMember);
    return value;
  }
  IDispatch* object = value.AsDispatch();
  // A null object pointer is Nothing, which has no default member to ask.
  if (!object) Throw(err::kObjectNotSet);
  DISPPARAMS params;
  Variant result;
  EXCEPINFO info;
  // In COM's Invoke, member id 0 is the default member, and flags 3 combine method call and
  // property get, so either form of default member answers.
  HRESULT hr = object->Invoke(0, IID_IUnknown, 0, 3, &params, &result, &info, nullptr);
  if (hr < 0) {
    // Must come before Throw, which leaves the function; the strings the object may have put in
    // info would otherwise leak.
    ClearExcepInfo(info);
    Throw(err::kNoSuchMember);
  }
  // A default member that yields another object is an error; the chain is not followed.
  if (result.Type() == varDispatch) Throw(err::kNoSuchMember);
  return Normalize(result);
}

// Leaves out untouched when it returns false, so callers may read it only after success. Blanks
// are allowed at both ends and after the sign.
bool ParseNumber(std::u16string_view text, double& out) {
  std::size_t i = 0, n = text.size();
  while (i < n && IsSpace(text[i])) ++i;
  while (n > i && IsSpace(text[n - 1])) --n;
  if (i >= n) return false;
  bool negative = false;
  if (text[i] == u'+' || text[i] == u'-') {
    negative = text[i] == u'-';
    ++i;
    while (i < n && IsSpace(text[i])) ++i;
  }
  // &H starts hexadecimal; &O or a bare & starts octal, so "&17" is 15. The bound ensures that a
  // character follows the ampersand.
  if (i + 1 < n && text[i] == u'&') {
    int radix = 8;
    std::size_t p = i + 1;
    if (text[p] == u'h' || text[p] == u'H') radix = 16, ++p;
    else if (text[p] == u'o' || text[p] == u'O') ++p;
    if (p >= n) return false;
    std::uint64_t value = 0;
    for (; p < n; ++p) {
      char16_t c = text[p];
      // 99 marks a non-digit and exceeds both radixes, so one comparison rejects it along with an
      // 8 in octal text.
      int d = (c >= u'0' && c <= u'9') ? c - u'0' : (c >= u'a' && c <= u'f') ? c - u'a' + 10 : (c >= u'A' && c <= u'F') ? c - u'A' + 10 : 99;
      if (d >= radix) return false;
      value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
      // Checking after each digit keeps value within 32 bits, so the next multiplication cannot
      // wrap the 64-bit variable.
      if (value > 0xFFFFFFFFull) return false;
    }
    // Hexadecimal text of up to four digits (six characters with &H) is a signed 16-bit number,
    // longer text a signed 32-bit one: "&HFFFF" is -1 but "&H0FFFF" is 65535. Octal takes the
    // 32-bit path, so "&O177777" is 65535. A leading minus applies afterwards: "-&HFFFF" is 1.
    double r = value <= 0xFFFF && radix == 16 && n - i <= 6 ? static_cast<std::int16_t>(static_cast<std::uint16_t>(value))
                                                            : static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    out = negative ? -r : r;
    return true;
  }
  // Rebuilds the number in the form strtod reads: commas are dropped and a D exponent becomes e,
  // so "1,234.5" turns into "1234.5" and "1D3" into "1e3".
  std::string ascii;
  bool digits = false, dot = false, exp = false;
  for (std::size_t p = i; p < n; ++p) {
    char16_t c = text[p];
    if (c >= u'0' && c <= u'9') {
      digits = true;
    } else if (c == u'.' && !dot && !exp) {
      dot = true;
    } else if (c == u',' && !dot && !exp && digits) {
      continue;  // thousands separator
    } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && digits && !exp) {
      exp = true;
      c = u'e';
      // An exponent's sign is consumed together with its letter, because a sign met anywhere else
      // in the loop makes the text invalid.
      if (p + 1 < n && (text[p + 1] == u'+' || text[p + 1] == u'-')) {
        ascii.push_back('e');
        ascii.push_back(static_cast<char>(text[++p]));
        continue;
      }
    } else {
      return false;
    }
    ascii.push_back(static_cast<char>(c));
  }
  // Rejects a lone "." and an exponent without digits such as "1E" or "1E+". The digits test comes
  // first, so ascii is not empty when back() is read.
  if (!digits || ascii.back() == 'e' || ascii.back() == '+' || ascii.back() == '-') return false;
  double r = std::strtod(ascii.c_str(), nullptr);
  out = negative ? -r : r;
  return true;
}

double ToDouble(const Variant& input) {
  const Variant& v = input.Deref();
  switch (v.Type()) {
    case varEmpty: return 0;
    case varBoolean: return v.AsBoolean() ? -1 : 0;
    case varByte: return v.AsByte();
    case varSmallint: return v.AsSmallint();
    case varInteger: return v.AsInteger();
    case varSingle: return v.AsSingle();
    case varDouble: return v.AsDouble();
    case varCurrency: return static_cast<double>(v.AsCurrency()) / 10000.0;
    case varDate: return v.AsDate();
    case varOleStr: {
      double d;
      // Number text is tried first and date text second; ToDateValue uses the opposite order, so a
      // string that reads as both can give different values.
      if (!ParseNumber(v.AsOleStr(), d)) {
        double date;
        if (ParseDateText(v.AsOleStr(), date)) return date;
        Throw(err::kTypeMismatch);
      }
      return d;
    }
    case varNull: Throw(err::kInvalidNull);
    case varDispatch: return ToDouble(ValueOf(v));
    default:
      if (v.IsArray()) Throw(err::kTypeMismatch);
      return ToDouble(Normalize(v));
  }
}

std::int32_t ToLong(const Variant& input) {
  const Variant& v = input.Deref();
  if (v.Type() == varInteger) return v.AsInteger();
  if (v.Type() == varSmallint) return v.AsSmallint();
  // The range is tested after rounding, so 2147483647.4 is still accepted. The negated test also
  // raises for NaN, which fails both comparisons.
  double d = RoundHalfEven(ToDouble(v));
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) Throw(err::kOverflow);
  return static_cast<std::int32_t>(d);
}

// Integer here means VBScript's 16-bit kind, stored as varSmallint, whereas varInteger holds a
// 32-bit Long.
std::int16_t ToInteger(const Variant& v) {
  double d = RoundHalfEven(ToDouble(v));
  if (!(d >= -32768.0 && d <= 32767.0)) Throw(err::kOverflow);
  return static_cast<std::int16_t>(d);
}

bool ToBool(const Variant& input) {
  const Variant& v = input.Deref();
  switch (v.Type()) {
    case varBoolean: return v.AsBoolean();
    case varOleStr: {
      std::u16string_view s = v.AsOleStr();
      std::u16string lower;
      for (char16_t c : s) lower.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
      while (!lower.empty() && IsSpace(lower.back())) lower.pop_back();
      std::size_t start = 0;
      while (start < lower.size() && IsSpace(lower[start])) ++start;
      lower = lower.substr(start);
      if (lower == u"true" || lower == u"#true#") return true;
      if (lower == u"false" || lower == u"#false#") return false;
      double d;
      if (!ParseNumber(s, d)) Throw(err::kTypeMismatch);
      return d != 0;
    }
    default: return ToDouble(v) != 0;
  }
}

// Returns ten-thousandths, the storage form of Currency: 2.5 gives 25000. The limit is 2^63 and
// the comparison is strict, so the cast to 64 bits is defined.
std::int64_t ToCurrencyScaled(const Variant& v) {
  double d = ToDouble(v) * 10000.0;
  if (!(std::fabs(d) < 9.2233720368547758e18)) Throw(err::kOverflow);
  return static_cast<std::int64_t>(RoundHalfEven(d));
}

double ToDateValue(const Variant& input) {
  const Variant& v = input.Deref();
  if (v.Type() == varOleStr) {
    double d;
    // A date reading wins over a number reading here, since the caller wants a date.
    if (ParseDateText(v.AsOleStr(), d)) return d;
    if (ParseNumber(v.AsOleStr(), d)) return d;
    Throw(err::kTypeMismatch);
  }
  double d = ToDouble(v);
  if (d < -657434.0 || d >= 2958466.0) Throw(err::kOverflow);
  return d;
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3. From 1E+15 upward %G
// switches to exponent form. The zero test keeps negative zero from printing as "-0".
std::u16string DoubleText(double value) {
  if (value == 0) return u"0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  return Ascii(buf);
}

std::u16string SingleText(float value) {
  if (value == 0) return u"0";
  // The shortest text (at most 7 digits) that reads back as this Single:
  // 1E-06 rather than 9.999999E-07.
  char buf[40];
  // Stops at the first precision that reads back exactly; for 0.1 that is one digit. If none does,
  // the seven-digit text stays: 16777216 becomes 1.677722E+07.
  for (int digits = 1; digits <= 7; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*G", digits, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return Ascii(buf);
}

std::u16string CurrencyText(std::int64_t scaled) {
  char buf[48];
  // Both parts carry the sign of scaled, so they are printed without it and the sign is written
  // separately. Otherwise -5000, whose whole part is 0, would lose its minus; it prints as "-0.5".
  std::int64_t whole = scaled / 10000, frac = scaled % 10000;
  const char* sign = scaled < 0 ? "-" : "";
  if (frac == 0) {
    std::snprintf(buf, sizeof buf, "%s%lld", sign, static_cast<long long>(whole < 0 ? -whole : whole));
  } else {
    std::snprintf(buf, sizeof buf, "%s%lld.%04lld", sign, static_cast<long long>(whole < 0 ? -whole : whole),
                  static_cast<long long>(frac < 0 ? -frac : frac));
    // Trims the padding zeros. The fraction is not zero in this branch, so the loop stops at a
    // digit before it reaches the point.
    std::size_t len = std::char_traits<char>::length(buf);
    while (buf[len - 1] == '0') buf[--len] = 0;
  }
  return Ascii(buf);
}

// Empty becomes empty text but Null raises, so callers that accept Null must test for it first, as
// ConcatValues does.
std::u16string ToText(const Variant& input) {
  const Variant& v = input.Deref();
  switch (v.Type()) {
    case varOleStr: return std::u16string(v.AsOleStr());
    case varEmpty: return {};
    case varNull: Throw(err::kInvalidNull);
    case varBoolean: return v.AsBoolean() ? u"True" : u"False";
    case varByte: case varSmallint: case varInteger: {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%d", static_cast<int>(IntOf(v)));
      return Ascii(buf);
    }
    case varSingle: return SingleText(v.AsSingle());
    case varDouble: return DoubleText(v.AsDouble());
    case varCurrency: return CurrencyText(v.AsCurrency());
    case varDate: return DateText(v.AsDate());
    case varError: Throw(err::kTypeMismatch);
    case varDispatch: return ToText(ValueOf(v));
    default:
      if (v.IsArray() || v.Type() == varUnknown) Throw(err::kTypeMismatch);
      return ToText(Normalize(v));
  }
}

// Returns -1, 0 or 1. When either side is Null it sets null and returns 0, so the caller must look
// at null before trusting an equal result.
int CompareValues(const Variant& x, const Variant& y, bool textCompare, bool& null) {
  Variant a = ValueOf(x), b = ValueOf(y);
  null = false;
  if (a.IsNull() || b.IsNull()) {
    null = true;
    return 0;
  }
  const bool sa = a.Type() == varOleStr, sb = b.Type() == varOleStr;
  if (sa || sb) {
    if (sa && sb) {
      std::u16string_view p = a.AsOleStr(), q = b.AsOleStr();
      // Declared outside the branch because p and q point into them during the comparison. Folding
      // goes to upper case, which affects order as well as equality: "a" becomes "A" and sorts
      // before "_".
      std::u16string lp, lq;
      if (textCompare) {
        for (char16_t c : p) lp.push_back(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c);
        for (char16_t c : q) lq.push_back(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c);
        p = lp;
        q = lq;
      }
      int c = p.compare(q);
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    const Variant& other = sa ? b : a;
    if (other.IsEmpty()) {
      // If b is the string then a is Empty. Empty equals "" and sorts before any other string, and
      // the sign follows the side it stands on.
      bool emptyFirst = sb;
      std::u16string_view s = sa ? a.AsOleStr() : b.AsOleStr();
      if (s.empty()) return 0;
      return emptyFirst ? -1 : 1;
    }
    if (other.Type() == varBoolean) {
      // Booleans compare by their text.
      std::u16string t = ToText(other);
      std::u16string_view s = sa ? a.AsOleStr() : b.AsOleStr();
      int c = sa ? s.compare(t) : std::u16string_view(t).compare(s);
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // The string is not read as a number, so 10 compares below "5".
    if (Rank(other.Type()) == 0) Throw(err::kTypeMismatch);
    // A number sorts before every string.
    return sa ? 1 : -1;
  }
  if (Rank(a.Type()) == 0 || Rank(b.Type()) == 0) Throw(err::kTypeMismatch);
  if (a.Type() == varInteger && b.Type() == varInteger) {
    std::int32_t p = a.AsInteger(), q = b.AsInteger();
    return p < q ? -1 : p > q ? 1 : 0;
  }
  // Remaining pairs compare as Doubles: Empty equals 0 and True equals -1. A Single is widened
  // first, so the Single 0.1 is greater than the Double 0.1.
  return Sign(ToDouble(a) - ToDouble(b)) == 0 ? 0 : (ToDouble(a) < ToDouble(b) ? -1 : 1);
}

// Decides a condition. Null counts as False here, where ToBool would raise.
bool Truth(const Variant& value) {
  const Variant& v = value.Deref();
  if (v.Type() == varBoolean) return v.AsBoolean();
  if (v.IsNull()) return false;
  return ToBool(ValueOf(v));
}

Variant Binary(BinOp op, const Variant& a, const Variant& b) {
  switch (op) {
    case BinOp::kAdd: {
      const Variant& x = a.Deref();
      const Variant& y = b.Deref();
      // Plus joins two strings, or a string and Empty, and otherwise adds: "1" + "2" is "12" but
      // "1" + 2 is 3. The kinds are tested before ValueOf runs, so objects go to Arith even when
      // their default values are strings.
      if (x.Type() == varOleStr && (y.Type() == varOleStr || y.IsEmpty())) return ConcatValues(x, y);
      if (y.Type() == varOleStr && x.IsEmpty()) return ConcatValues(x, y);
      return Arith(op, x, y);
    }
    case BinOp::kSub: case BinOp::kMul: return Arith(op, a.Deref(), b.Deref());
    case BinOp::kDiv: return Divide(a.Deref(), b.Deref());
    case BinOp::kIntDiv: case BinOp::kMod: return IntegerOp(op, a.Deref(), b.Deref());
    case BinOp::kPow: return Power(a, b);
    case BinOp::kConcat: return ConcatValues(a, b);
    case BinOp::kAnd: case BinOp::kOr: case BinOp::kXor: case BinOp::kEqv: case BinOp::kImp:
      return Logical(op, a, b);
    default: {
      bool null;
      // Comparison operators are case-sensitive, as textCompare is false. A Null operand makes the
      // result Null and not False.
      int c = CompareValues(a, b, false, null);
      if (null) return Variant::Null();
      switch (op) {
        case BinOp::kEq: return Variant(c == 0);
        case BinOp::kNe: return Variant(c != 0);
        case BinOp::kLt: return Variant(c < 0);
        case BinOp::kGt: return Variant(c > 0);
        case BinOp::kLe: return Variant(c <= 0);
        default: return Variant(c >= 0);
      }
    }
  }
}

Variant Negate(const Variant& input) {
  Variant v = ValueOf(input);
  switch (v.Type()) {
    case varNull: return v;
    case varEmpty: return Variant::FromSmallint(0);
    case varBoolean: return Variant::FromSmallint(v.AsBoolean() ? 1 : 0);
    // A negative number does not fit in a Byte, so the result is computed as a 16-bit integer:
    // Byte 200 gives -200. The integer cases negate in 64 bits, where -32768 and -2147483648 have
    // positive counterparts.
    case varByte: return IntegerResult(-static_cast<std::int64_t>(v.AsByte()), varSmallint);
    case varSmallint: return IntegerResult(-static_cast<std::int64_t>(v.AsSmallint()), varSmallint);
    case varInteger: return IntegerResult(-static_cast<std::int64_t>(v.AsInteger()), varInteger);
    case varSingle: return Variant::FromSingle(-v.AsSingle());
    case varDouble: return Variant::FromDouble(-v.AsDouble());
    case varCurrency: return Variant::FromCurrency(-v.AsCurrency());
    case varDate: return Variant::FromDate(-v.AsDate());
    // Numeric text gives a Double even when it is whole: -"5" is the Double -5.
    case varOleStr: return Variant::FromDouble(-ToDouble(v));
    default: Throw(err::kTypeMismatch);
  }
}

// Logical for Booleans, bitwise for numbers: Not 5 is -6, and Not of the Byte 5 is 250. Numbers
// other than Byte and the 16-bit kind are converted to Long first.
Variant Not(const Variant& input) {
  Variant v = ValueOf(input);
  switch (v.Type()) {
    case varNull: return v;
    case varBoolean: return Variant(!v.AsBoolean());
    case varEmpty: return Variant::FromSmallint(-1);
    case varByte: return Variant::FromByte(static_cast<std::uint8_t>(~v.AsByte()));
    case varSmallint: return Variant::FromSmallint(static_cast<std::int16_t>(~v.AsSmallint()));
    case varOleStr: {
      double d;
      // Numeric text is inverted bitwise as a Long, so Not "5" is -6; other text must be a truth
      // word, so Not "true" is False.
      if (!ParseNumber(v.AsOleStr(), d)) return Variant(!ToBool(v));
      return Variant::FromInteger(~ToLong(v));
    }
    default: return Variant::FromInteger(~ToLong(v));
  }
}

}  // namespace kx::vbs
