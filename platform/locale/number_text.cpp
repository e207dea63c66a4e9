/*
 * Converts floats, currency amounts and integers to text, and parses text back to numbers. Float
 * output takes rounded digits from ToFloatDigits, then picks fixed or scientific layout by the
 * decimal exponent. Integer parsing strips blanks, sign and hexadecimal prefix in that order and
 * reads an unsigned magnitude, to which the public functions apply the limits of their type. The
 * TryStr functions write their result only on success, so a failed call leaves the caller's
 * variable unchanged.
 */
#include "platform/locale/number_text.h"

#include "platform/locale/float_digits.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kx {

namespace {

// Control characters count as blanks too; the cast keeps bytes from 0x80 up from comparing as
// negative and being trimmed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The significant digits (no trailing zeros) and decimal exponent of a
// finite, non-zero value rounded to `precision` digits.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The platform's rounding (float_digits.h): 17 digits first, then half
// away from zero.
Decimal ToDecimal(double magnitude, int precision) {
  // With 9999 decimals allowed, only the precision limits the digits. FloatDigits counts the
  // digits before the point, hence the minus one below: 123.45 has 3 there and 2 here, as in
  // 1.2345E2.
  const FloatDigits f = ToFloatDigits(magnitude, precision, 9999);
  return {f.digits, f.exponent - 1};
}

// Digits "12" give "0.0012" for exponent -3, "1.2" for exponent 0 and "1200" for exponent 3;
// without a fraction no separator is written.
std::string FixedText(const Decimal& d, char decimalSeparator) {
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent < 0) {
    std::string out(1, '0');
    out.push_back(decimalSeparator);
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out += d.digits;
    return out;
  }
  const int intDigits = d.exponent + 1;
  if (n <= intDigits) {
    std::string out = d.digits;
    out.append(static_cast<std::size_t>(intDigits - n), '0');
    return out;
  }
  std::string out = d.digits.substr(0, static_cast<std::size_t>(intDigits));
  out.push_back(decimalSeparator);
  out += d.digits.substr(static_cast<std::size_t>(intDigits));
  return out;
}

std::string ScientificText(const Decimal& d, char decimalSeparator) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) {
    out.push_back(decimalSeparator);
    out += d.digits.substr(1);
  }
  out += 'E';
  out += std::to_string(d.exponent);
  return out;
}

// Reads optional sign; answers true for '-'.
bool TakeSign(std::string_view& text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
  }
  return false;
}

bool TakeHexPrefix(std::string_view& text) {
  if (!text.empty() && text.front() == '$') {
    text.remove_prefix(1);
    return true;
  }
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    return true;
  }
  return false;
}

// Hexadecimal digits into at most `maxDigits` nibbles.
bool ParseHex(std::string_view digits, std::size_t maxDigits, std::uint64_t& out) {
  // Leading zeros count toward the limit, so nine digits fail for a 32-bit value even if the first
  // is 0.
  if (digits.empty() || digits.size() > maxDigits) return false;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out, 16);
  return ec == std::errc() && end == digits.data() + digits.size();
}

bool ParseDecimal(std::string_view digits, std::uint64_t& out) {
  if (digits.empty()) return false;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out, 10);
  // from_chars stops at the first non-digit and still reports success, so the end check is what
  // rejects "12a"; a number beyond 64 bits fails through ec.
  return ec == std::errc() && end == digits.data() + digits.size();
}

// Sign, magnitude and whether the text was hexadecimal.
struct IntText {
  bool negative = false;
  bool hex = false;
  std::uint64_t magnitude = 0;
};

bool ParseIntText(std::string_view text, std::size_t maxHexDigits, IntText& out) {
  // The order decides what is accepted: "-$10" is -16, while "$-10" and "- 5" fail, as the digit
  // parsers take neither sign nor blank.
  text = TrimBlanks(text);
  out.negative = TakeSign(text);
  out.hex = TakeHexPrefix(text);
  return out.hex ? ParseHex(text, maxHexDigits, out.magnitude) : ParseDecimal(text, out.magnitude);
}

}  // namespace

std::string FloatToStr(double value, const FormatSettings& settings, int precision) {
  if (std::isnan(value)) return "Nan";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  if (value == 0) return "0";
  const Decimal d = ToDecimal(std::fabs(value), precision);
  std::string text = value < 0 ? "-" : "";
  // The exponent is the one after rounding, so a carry counts: 999999.5 at precision 6 becomes
  // "1E6". At the low end 0.00001 stays fixed and 0.000001 turns into "1E-6".
  if (d.exponent < -5 || d.exponent >= precision) {
    text += ScientificText(d, settings.DecimalSeparator);
  } else {
    text += FixedText(d, settings.DecimalSeparator);
  }
  return text;
}

std::string FloatToStr(double value) { return FloatToStr(value, DefaultFormatSettings()); }

// Fixed form reaches one place lower than in FloatToStr, and the exponent has a sign and at least
// two digits: 0.000001 stays fixed, 0.0000001 is "1E-07".
std::string VariantFloatToStr(double value, const FormatSettings& settings, int precision) {
  constexpr int kLowestFixedExponent = -6;
  if (std::isnan(value) || std::isinf(value) || value == 0) return FloatToStr(value, settings, precision);
  const Decimal d = ToDecimal(std::fabs(value), precision);
  std::string text = value < 0 ? "-" : "";
  if (d.exponent >= kLowestFixedExponent && d.exponent < precision) return text + FixedText(d, settings.DecimalSeparator);
  text += d.digits.substr(0, 1);
  if (d.digits.size() > 1) {
    text.push_back(settings.DecimalSeparator);
    text += d.digits.substr(1);
  }
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return text + exponent;
}

std::string SingleToStr(float value, const FormatSettings& settings) {
  // Ten digits let some of the float's binary error show: 0.1f comes out as "0.1000000015" with a
  // point as separator.
  return FloatToStr(static_cast<double>(value), settings, 10);
}

// `scaled` counts ten-thousandths: 10050 splits into 1 and 50, the 50 is padded to "0050" to keep
// its place, and the trimmed result is "1.005".
std::string CurrToStr(std::int64_t scaled, const FormatSettings& settings) {
  const bool negative = scaled < 0;
  // The magnitude of the most negative value still fits in 64 unsigned bits.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / 10000);
  std::string fraction = std::to_string(magnitude % 10000);
  fraction.insert(0, 4 - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) {
    text.push_back(settings.DecimalSeparator);
    text += fraction;
  }
  return text;
}

bool TryStrToInt64(std::string_view text, std::int64_t& out) {
  IntText parsed;
  if (!ParseIntText(text, 16, parsed)) return false;
  if (parsed.hex) {
    // Hexadecimal text gives a bit pattern with no range check, so sixteen F digits are -1.
    const std::uint64_t bits = parsed.negative ? 0 - parsed.magnitude : parsed.magnitude;
    out = static_cast<std::int64_t>(bits);
    return true;
  }
  // The negative side reaches one further, which lets -9223372036854775808 through.
  const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) +
                              (parsed.negative ? 1 : 0);
  if (parsed.magnitude > limit) return false;
  out = parsed.negative ? static_cast<std::int64_t>(0 - parsed.magnitude)
                        : static_cast<std::int64_t>(parsed.magnitude);
  return true;
}

bool TryStrToInt(std::string_view text, std::int32_t& out) {
  IntText parsed;
  if (!ParseIntText(text, 8, parsed)) return false;
  if (parsed.hex) {
    // At most eight nibbles were let in, so the narrowing loses nothing; "$FFFFFFFF" is -1.
    const std::uint32_t bits = static_cast<std::uint32_t>(parsed.magnitude);
    out = static_cast<std::int32_t>(parsed.negative ? 0 - bits : bits);
    return true;
  }
  const std::uint64_t limit = parsed.negative ? 2147483648u : 2147483647u;
  if (parsed.magnitude > limit) return false;
  out = static_cast<std::int32_t>(parsed.negative ? -static_cast<std::int64_t>(parsed.magnitude)
                                                  : static_cast<std::int64_t>(parsed.magnitude));
  return true;
}

bool TryStrToFloat(std::string_view text, double& out, const FormatSettings& settings) {
  text = TrimBlanks(text);
  // Rewrite into the C form that from_chars reads: sign, digits, '.', 'e'.
  std::string c;
  c.reserve(text.size());
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    // A leading plus is dropped because from_chars rejects it there; in the exponent it is
    // accepted and copied.
    if (text[i] == '-') c.push_back('-');
    ++i;
  }
  int mantissaDigits = 0;
  bool seenSeparator = false;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch >= '0' && ch <= '9') {
      c.push_back(ch);
      ++mantissaDigits;
    } else if (ch == settings.DecimalSeparator && !seenSeparator) {
      c.push_back('.');
      seenSeparator = true;
    } else {
      break;
    }
  }
  // A lone separator or "E5" fails here, while ".5" and "5." pass.
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    c.push_back('e');
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) c.push_back(text[i++]);
    int exponentDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++exponentDigits) c.push_back(text[i]);
    if (exponentDigits == 0) return false;
  }
  if (i != text.size()) return false;
  double value = 0;
  auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), value);
  if (ec != std::errc() || end != c.data() + c.size()) return false;
  out = value;
  return true;
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2, because its floor -3
// is odd and one is added.
double RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff > 0.5) return floor + 1;
  if (diff < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

}  // namespace kx
