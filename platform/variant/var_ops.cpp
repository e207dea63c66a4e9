// Arithmetic, logical and shift operators of the Variant. The common cases
// (Integers, Int64s, Doubles: var_fast.h; two Strings) are answered before
// the general rules.
#include <cmath>
#include <limits>

#include "platform/text/codepage.h"
#include "platform/text/ansi.h"
#include "platform/variant/var_errors.h"
#include "platform/variant/var_fast.h"
#include "platform/variant/var_internal.h"
#include "platform/variant/variant.h"

namespace kx {

namespace {

enum class Op { Add, Sub, Mul, Div };

// How an operand computes, in increasing rank: the result takes the higher
// rank of the two.
enum class NumClass { Int32, Int64, Double, Currency, Date };

using varfast::FitsInt32;
using varfast::IntegerResult;

// Arrays, interfaces and error codes take part in no operator.
void CheckOperand(const Variant& v) {
  // Null is not rejected here; the callers answer it before they check their operands.
  if (v.IsArray()) ThrowVarInvalidOp();
  switch (v.Type()) {
    case varDispatch: case varUnknown: case varError: ThrowVarInvalidOp();
    default: break;
  }
  // varString is accepted by name, whatever IsValidBaseType answers for it.
  if (v.Type() != varString && !IsValidBaseType(v.Type())) ThrowVarInvalidOp();
}

// LongWord ranks with Int64 because its values reach 4294967295, beyond a signed 32-bit integer.
// Strings count as Double here; OperandClass refines that when it knows the other operand.
NumClass ClassOf(const Variant& v) {
  switch (v.Type()) {
    case varLongWord: case varInt64: return NumClass::Int64;
    case varSingle: case varDouble: case varString: case varOleStr: return NumClass::Double;
    case varCurrency: return NumClass::Currency;
    case varDate: return NumClass::Date;
    default: return NumClass::Int32;  // Empty, Boolean and the narrow integers
  }
}

// A string operand reads as the other operand's kind when that is Currency
// or Date, otherwise as a Double.
NumClass OperandClass(const Variant& self, const Variant& other) {
  // Call it once for each operand with the roles swapped. '1.5' next to a Currency gives Currency
  // on both sides, '3' next to an Integer gives Double, and two strings give Double, so '6' - '2'
  // is the Double 4.
  if (!self.IsString()) return ClassOf(self);
  const NumClass o = other.IsString() ? NumClass::Double : ClassOf(other);
  return o == NumClass::Currency || o == NumClass::Date ? o : NumClass::Double;
}

double Apply(Op op, double a, double b) {
  switch (op) {
    case Op::Add: return a + b;
    case Op::Sub: return a - b;
    case Op::Mul: return a * b;
    case Op::Div: break;
  }
  // Zero divisors are caught before the division, which would otherwise quietly give an infinity
  // or NaN. 0/0 and NaN/0 are invalid operations; 5/0 is a division by zero.
  if (b == 0) {
    if (a == 0 || std::isnan(a)) ThrowInvalidFloatOp();
    ThrowZeroDivide();
  }
  return a / b;
}

double CheckedDouble(Op op, double a, double b) {
  const double r = Apply(op, a, b);
  // Only an infinity born from finite operands is an overflow, such as 1e308 * 10. An operand that
  // is already infinite or NaN passes through to the result.
  if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) ThrowFloatOverflow();
  return r;
}

// wide fixes the result kind at Int64. Without it the result is an Integer when it fits, so
// 2147483647 + 1 becomes the Int64 2147483648.
Variant IntArith(Op op, std::int64_t a, std::int64_t b, bool wide) {
  std::int64_t r = 0;
  bool overflow = false;
  switch (op) {
    case Op::Add: overflow = __builtin_add_overflow(a, b, &r); break;
    case Op::Sub: overflow = __builtin_sub_overflow(a, b, &r); break;
    case Op::Mul: overflow = __builtin_mul_overflow(a, b, &r); break;
    // Arith turns integer "/" into Double before it gets here, so no quotient is computed.
    case Op::Div: break;
  }
  if (overflow) {
    // The operation is repeated in Double from the original operands, because r holds the wrapped
    // value. The largest Int64 plus 1 gives about 9.22e18.
    return Variant::FromDouble(CheckedDouble(op, static_cast<double>(a), static_cast<double>(b)));
  }
  return wide ? Variant::FromInt64(r) : IntegerResult(r);
}

// Currency products and quotients need 128 bits before rounding.
__extension__ typedef __int128 Int128;

// Rounds n / d half to even (d != 0).
Int128 DivRound(Int128 n, Int128 d) {
  // Division truncates toward zero, so the correction moves q away from zero, by the sign of the
  // exact quotient. 5/2 leaves q = 2 with a remainder of exactly half and stays 2, since 2 is
  // even; 7/2 goes from 3 to 4, and -7/2 from -3 to -4.
  Int128 q = n / d;
  const Int128 r = n % d;
  const Int128 twice = (r < 0 ? -r : r) * 2;
  const Int128 absD = d < 0 ? -d : d;
  if (twice > absD || (twice == absD && (q & 1))) q += ((n < 0) != (d < 0)) ? -1 : 1;
  return q;
}

Variant CurrencyArith(Op op, const Variant& a, const Variant& b) {
  // A float operand computes as a float; integers and Currency exactly.
  auto isFloat = [](const Variant& v) { return ClassOf(v) == NumClass::Double && !v.IsString(); };
  if (isFloat(a) || isFloat(b)) {
    const double r = CheckedDouble(op, a.ToDouble(), b.ToDouble());
    return VarAsType(Variant::FromDouble(r), varCurrency);
  }
  const Int128 x = a.ToCurrency();
  const Int128 y = b.ToCurrency();
  Int128 r = 0;
  switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Sub: r = x - y; break;
    // A product carries the scale twice, so one is divided out: 1.5 * 2.25 is 15000 * 22500 =
    // 337500000, which becomes 33750, or 3.375.
    case Op::Mul: r = DivRound(x * y, kCurrencyScale); break;
    case Op::Div:
      if (y == 0) {
        if (x == 0) ThrowInvalidFloatOp();
        ThrowZeroDivide();
      }
      // The dividend is scaled up first, because dividing two scaled values cancels the scale. 1 /
      // 3 is 100000000 / 30000, rounded to 3333, or 0.3333.
      r = DivRound(x * kCurrencyScale, y);
      break;
  }
  // The range is tested while the value still has 128 bits; after the cast an overflow could no
  // longer be seen.
  if (r > std::numeric_limits<std::int64_t>::max() || r < std::numeric_limits<std::int64_t>::min()) {
    ThrowFloatOverflow();
  }
  return Variant::FromCurrency(static_cast<std::int64_t>(r));
}

Variant ConcatStrings(const Variant& a, const Variant& b) {
  if (a.Type() == varString && b.Type() == varString) {
    // With one side empty the other Variant is returned as it is, and no joined body is built.
    if (a.AsString().empty()) return b;
    if (b.AsString().empty()) return a;
    return VariantAccess::String(
        detail::VarStringBody::MakeJoined<detail::VarStringBody>(a.AsString(), b.AsString()));
  }
  // One wide operand makes the whole result wide, so the narrow side is converted rather than the
  // wide one.
  if (a.Type() == varOleStr || b.Type() == varOleStr) {
    std::u16string text = a.ToOleStr();
    text += b.ToOleStr();
    return Variant(std::u16string_view(text));
  }
  return Variant(std::string_view(a.ToString() + b.ToString()));
}

Variant Arith(Op op, const Variant& x, const Variant& y) {
  const Variant& a = x.Deref();
  const Variant& b = y.Deref();
  // Null wins over the operand check, so Null plus an array is Null and not an error.
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  CheckOperand(a);
  CheckOperand(b);
  // "+" joins only when both sides are strings or Empty and at least one is a string. '2' + '3' is
  // '23', but '2' + 3 goes on to the numeric rules and gives the Double 5.
  if (op == Op::Add && (a.IsString() || b.IsString()) && (a.IsString() || a.IsEmpty()) &&
      (b.IsString() || b.IsEmpty())) {
    return ConcatStrings(a, b);  // Empty is '' next to a string
  }
  const NumClass ca = OperandClass(a, b);
  const NumClass cb = OperandClass(b, a);
  // This relies on NumClass being declared in rank order; moving an enumerator changes result
  // kinds.
  NumClass c = std::max(ca, cb);
  // A date stays a date when a number is added or subtracted. The difference of two dates is a
  // plain number, as is a product or quotient. A string next to a date has class Date too, so date
  // minus string also gives a Double.
  if (c == NumClass::Date && (op == Op::Mul || op == Op::Div || (op == Op::Sub && ca == cb))) {
    c = NumClass::Double;
  }
  // "/" on integers is never integer division: 7 / 2 is 3.5.
  if (op == Op::Div && (c == NumClass::Int32 || c == NumClass::Int64)) c = NumClass::Double;
  switch (c) {
    case NumClass::Int32: return IntArith(op, a.ToInt64(), b.ToInt64(), false);
    case NumClass::Int64: return IntArith(op, a.ToInt64(), b.ToInt64(), true);
    case NumClass::Double: return Variant::FromDouble(CheckedDouble(op, a.ToDouble(), b.ToDouble()));
    case NumClass::Currency: return CurrencyArith(op, a, b);
    case NumClass::Date: return Variant::FromDate(CheckedDouble(op, a.ToDate(), b.ToDate()));
  }
  ThrowVarInvalidOp();
}

// An operand of the integer operators: its value, and whether its kind
// computes in 64 bits (LongWord, Int64). Other kinds give an Integer result
// when it fits.
struct IntView {
  std::int64_t value;
  bool wide;
};

IntView IntViewOf(const Variant& v) {
  // The check comes before ToInt64 so that arrays, interfaces and error codes raise the
  // invalid-operation error.
  CheckOperand(v);
  const bool wide = v.Type() == varLongWord || v.Type() == varInt64;
  return {v.ToInt64(), wide};
}

enum class IntOp { Div, Mod, And, Or, Xor, Shl, Shr };

Variant IntegerOp(IntOp op, const Variant& x, const Variant& y) {
  const Variant& a = x.Deref();
  const Variant& b = y.Deref();
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  const IntView ia = IntViewOf(a);
  const IntView ib = IntViewOf(b);
  const bool wide = ia.wide || ib.wide;
  const std::int64_t p = ia.value;
  const std::int64_t q = ib.value;
  switch (op) {
    case IntOp::Div:
    case IntOp::Mod:
      if (q == 0) ThrowDivByZero();
      // The quotient 2^63 does not fit Int64, and in C++ both / and % are undefined for this pair,
      // so it must be handled before either is evaluated. The remainder is mathematically 0.
      if (p == std::numeric_limits<std::int64_t>::min() && q == -1) {
        if (op == IntOp::Div) ThrowIntOverflow();
        return Variant::FromInt64(0);
      }
      // Quotients truncate toward zero: -7 div 2 is -3 and -7 mod 2 is -1. The work is done in 64
      // bits, so the Integer -2147483648 div -1 gives the Int64 2147483648.
      return wide ? Variant::FromInt64(op == IntOp::Div ? p / q : p % q)
                  : IntegerResult(op == IntOp::Div ? p / q : p % q);
    case IntOp::And: return wide ? Variant::FromInt64(p & q) : IntegerResult(p & q);
    case IntOp::Or: return wide ? Variant::FromInt64(p | q) : IntegerResult(p | q);
    case IntOp::Xor: return wide ? Variant::FromInt64(p ^ q) : IntegerResult(p ^ q);
    case IntOp::Shl:
    case IntOp::Shr: break;
  }
  // Shift counts wrap at the operand width, as the processor does.
  if (wide || !FitsInt32(p)) {
    const auto bits = static_cast<std::uint64_t>(p);
    const unsigned n = static_cast<unsigned>(q) & 63;
    return Variant::FromInt64(static_cast<std::int64_t>(op == IntOp::Shl ? bits << n : bits >> n));
  }
  // Unsigned bits make Shr fill with zeros: the Integer -1 shr 1 is 2147483647. The count is
  // masked to 5 bits, so 1 shl 33 is 2.
  const auto bits = static_cast<std::uint32_t>(p);
  const unsigned n = static_cast<unsigned>(q) & 31;
  return Variant::FromInteger(static_cast<std::int32_t>(op == IntOp::Shl ? bits << n : bits >> n));
}

// And, Or and Xor are logical when a Boolean meets a Boolean, a string or
// Empty.
bool IsLogical(const Variant& a, const Variant& b) {
  auto partner = [](const Variant& v) { return v.IsBoolean() || v.IsString() || v.IsEmpty(); };
  // Both orders are tested, so the rule is symmetric. A Boolean next to a number is not logical
  // and is computed bitwise.
  return (a.IsBoolean() && partner(b)) || (b.IsBoolean() && partner(a));
}

enum class LogicOp { And, Or, Xor };

Variant Logic(LogicOp op, const Variant& x, const Variant& y) {
  const Variant& a = x.Deref();
  const Variant& b = y.Deref();
  // There is no short cut on a known side: True or Null is Null, and so is False and Null.
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  if (a.IsBoolean() && b.IsBoolean()) {
    const bool p = a.AsBoolean(), q = b.AsBoolean();
    return Variant(op == LogicOp::And ? (p && q) : op == LogicOp::Or ? (p || q) : (p != q));
  }
  if (IsLogical(a, b)) {
    const bool p = a.ToBoolean(), q = b.ToBoolean();
    return Variant(op == LogicOp::And ? (p && q) : op == LogicOp::Or ? (p || q) : (p != q));
  }
  return IntegerOp(op == LogicOp::And ? IntOp::And : op == LogicOp::Or ? IntOp::Or : IntOp::Xor, a, b);
}

// Lets Not tell a textual truth value from a numeric string, which is complemented as an integer.
bool IsBooleanText(const Variant& v) {
  const std::string text = v.ToString();
  return SameText(text, "True") || SameText(text, "False");
}

}  // namespace

Variant operator+(const Variant& a, const Variant& b) {
  Variant r;
  // A false answer means only that the fast lane declined; r is then unused and the general rules
  // start from the operands.
  if (varfast::Add(a, b, r)) return r;
  // Both types being varString already rules out Null and arrays, so the checks in Arith can be
  // skipped.
  if (a.Type() == varString && b.Type() == varString) return ConcatStrings(a, b);
  return Arith(Op::Add, a, b);
}

Variant operator-(const Variant& a, const Variant& b) {
  Variant r;
  if (varfast::Sub(a, b, r)) return r;
  return Arith(Op::Sub, a, b);
}

Variant operator*(const Variant& a, const Variant& b) {
  Variant r;
  if (varfast::Mul(a, b, r)) return r;
  return Arith(Op::Mul, a, b);
}

Variant operator/(const Variant& a, const Variant& b) {
  Variant r;
  // A zero divisor is declined here and reaches Apply through Arith, which picks the error: 1 / 0
  // and 0 / 0 raise different ones.
  if (varfast::Divide(a, b, r)) return r;
  return Arith(Op::Div, a, b);
}

Variant IntDiv(const Variant& a, const Variant& b) {
  Variant r;
  // Divisors 0 and -1 go on to IntegerOp, which raises the errors and widens the quotient where
  // needed.
  if (varfast::IntDiv(a, b, r)) return r;
  return IntegerOp(IntOp::Div, a, b);
}

Variant Mod(const Variant& a, const Variant& b) {
  Variant r;
  if (varfast::Mod(a, b, r)) return r;
  return IntegerOp(IntOp::Mod, a, b);
}
Variant And(const Variant& a, const Variant& b) { return Logic(LogicOp::And, a, b); }
Variant Or(const Variant& a, const Variant& b) { return Logic(LogicOp::Or, a, b); }
Variant Xor(const Variant& a, const Variant& b) { return Logic(LogicOp::Xor, a, b); }
Variant Shl(const Variant& a, const Variant& b) { return IntegerOp(IntOp::Shl, a, b); }
Variant Shr(const Variant& a, const Variant& b) { return IntegerOp(IntOp::Shr, a, b); }

Variant Not(const Variant& x) {
  const Variant& a = x.Deref();
  const auto& p = VariantAccess::Payload(a);
  switch (a.Type()) {
    case varNull: return Variant::Null();
    // Empty counts as 0, whose complement is -1.
    case varEmpty: return Variant::FromInteger(-1);
    case varBoolean: return Variant(!p.b);
    // The narrow kinds keep their kind. ~ works on a promoted int, so the cast back is what makes
    // the Byte 1 give 254 and not -2.
    case varShortInt: return Variant::FromShortInt(static_cast<std::int8_t>(~p.i8));
    case varByte: return Variant::FromByte(static_cast<std::uint8_t>(~p.u8));
    case varSmallint: return Variant::FromSmallint(static_cast<std::int16_t>(~p.i16));
    case varWord: return Variant::FromWord(static_cast<std::uint16_t>(~p.u16));
    case varInteger: return Variant::FromInteger(~p.i32);
    case varLongWord: return Variant::FromLongWord(~p.u32);
    case varInt64: return Variant::FromInt64(~p.i64);
    case varString:
    case varOleStr:
      // Other strings leave the switch and are complemented as integers: '5' gives -6.
      if (IsBooleanText(a)) return Variant(!a.ToBoolean());
      break;
    default: break;
  }
  const IntView v = IntViewOf(a);
  return v.wide ? Variant::FromInt64(~v.value) : IntegerResult(~v.value);
}

// The result keeps the operand's kind where the negated value fits and otherwise moves to a wider
// or signed one. Null stays Null.
Variant Negate(const Variant& x) {
  const Variant& a = x.Deref();
  const auto& p = VariantAccess::Payload(a);
  switch (a.Type()) {
    case varNull: return Variant::Null();
    case varEmpty: return Variant::FromInteger(0);
    // True negates to -1, and the result is a Smallint, not a Boolean.
    case varBoolean: return Variant::FromSmallint(p.b ? -1 : 0);
    case varShortInt:
      if (p.i8 != std::numeric_limits<std::int8_t>::min()) return Variant::FromShortInt(static_cast<std::int8_t>(-p.i8));
      // -128 has no positive counterpart in 8 bits; the promoted int holds 128, which fits a
      // Smallint.
      return Variant::FromSmallint(static_cast<std::int16_t>(-p.i8));
    case varSmallint:
      if (p.i16 != std::numeric_limits<std::int16_t>::min()) return Variant::FromSmallint(static_cast<std::int16_t>(-p.i16));
      return Variant::FromInteger(-p.i16);
    // An unsigned kind needs a signed one with more bits: the Byte 200 becomes the Smallint -200.
    case varByte: return Variant::FromSmallint(static_cast<std::int16_t>(-p.u8));
    case varWord: return Variant::FromInteger(-static_cast<std::int32_t>(p.u16));
    // Widening before the minus avoids signed overflow: -2147483648 becomes the Int64 2147483648.
    case varInteger: return IntegerResult(-static_cast<std::int64_t>(p.i32));
    case varLongWord: return Variant::FromInt64(-static_cast<std::int64_t>(p.u32));
    case varInt64:
      // 2^63 is beyond Int64 but exact in a Double. Currency has no wider kind to move to, so the
      // same bits raise an overflow there.
      if (p.i64 == std::numeric_limits<std::int64_t>::min()) return Variant::FromDouble(-static_cast<double>(p.i64));
      return Variant::FromInt64(-p.i64);
    case varSingle: return Variant::FromSingle(-p.f32);
    case varDouble: return Variant::FromDouble(-p.f64);
    case varDate: return Variant::FromDate(-p.f64);
    case varCurrency:
      if (p.i64 == std::numeric_limits<std::int64_t>::min()) ThrowFloatOverflow();
      return Variant::FromCurrency(-p.i64);
    case varString:
    case varOleStr: return Variant::FromDouble(-a.ToDouble());
    default: break;
  }
  ThrowVarInvalidOp();
}

Variant operator-(const Variant& a) { return Negate(a); }

// Unlike "+", this joins numbers by their text: 1 and 2 give '12'. A Null on either side still
// makes the result Null.
Variant Concat(const Variant& x, const Variant& y) {
  const Variant& a = x.Deref();
  const Variant& b = y.Deref();
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  // Two strings are joined into one body, with the length cap checked
  // before any copy is made.
  if (a.Type() == varString && b.Type() == varString) return ConcatStrings(a, b);
  if (a.Type() == varOleStr || b.Type() == varOleStr) {
    return Variant(std::u16string_view(a.ToOleStr() + b.ToOleStr()));
  }
  return Variant(std::string_view(a.ToString() + b.ToString()));
}

}  // namespace kx
