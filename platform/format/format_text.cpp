/*
 * Expands a pattern with % directives over a list of argument records. Run copies plain text and,
 * at each directive, reads its fields, converts the next argument by type and kind, and pads the
 * result into the output. Two cursors carry the state: one in the pattern, one in the arguments,
 * which '*' fields, index prefixes and values all move. An error throws with the whole pattern,
 * and the text built so far is lost.
 */
#include "platform/format/format_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdint>

#include "platform/exceptions.h"
#include "platform/format/float_text.h"
#include "platform/locale/number_text.h"
#include "platform/text/message_format.h"

namespace kx {

namespace {

constexpr int kDefaultFloatDigits = 15;
// Widths and precisions beyond this are taken for mistakes, not texts of
// that size: a script must not exhaust the host's memory through a pattern.
constexpr std::int64_t kMaxCount = 1 << 20;
constexpr int kDefaultDecimals = 2;

// ReadDirective leaves width at zero or more, which Pad needs for its unsigned arithmetic. A
// negative precision means the default of the type.
struct Directive {
  bool left = false;
  int width = 0;
  int precision = -1;  // -1: none given
  char type = 0;       // upper case
};

class Formatter {
 public:
  Formatter(std::string_view pattern, std::span<const TVarRec> args, const FormatSettings& settings)
      : pattern_(pattern), args_(args), settings_(settings) {}

  std::string Run() {
    std::string out;
    out.reserve(pattern_.size() + 16);
    while (pos_ < pattern_.size()) {
      const std::size_t percent = pattern_.find('%', pos_);
      if (percent == std::string_view::npos) {
        out.append(pattern_, pos_);
        break;
      }
      out.append(pattern_, pos_, percent - pos_);
      pos_ = percent + 1;
      if (pos_ >= pattern_.size()) break;  // a lone '%' at the end shows nothing
      if (pattern_[pos_] == '%') {
        out += '%';
        ++pos_;
        continue;
      }
      // The directive is read before the value is taken because its '*' fields use up arguments
      // first: "%*d" with 6 and 42 pads 42 to six places.
      const Directive d = ReadDirective();
      Pad(Convert(d, Next()), d, out);
    }
    return out;
  }

 private:
  [[noreturn]] void Invalid() const {
    throw EConvertError(FormatMessage(format::msg::kInvalidFormat, {pattern_}));
  }
  [[noreturn]] void Missing() const {
    throw EConvertError(FormatMessage(format::msg::kNoArgument, {pattern_}));
  }

  const TVarRec& Next() {
    if (next_ >= args_.size()) Missing();
    return args_[next_++];
  }

  // Returns whether there were digits, but sets `value` to 0 when there were none.
  bool ReadNumber(int& value) {
    const std::size_t start = pos_;
    std::int64_t n = 0;
    while (pos_ < pattern_.size() && pattern_[pos_] >= '0' && pattern_[pos_] <= '9') {
      n = n * 10 + (pattern_[pos_++] - '0');
      // Checking after each digit stops long before the 64-bit sum could overflow.
      if (n > kMaxCount) Invalid();
    }
    value = static_cast<int>(n);
    return pos_ > start;
  }

  // digits or '*' (the next argument, which must be an integer)
  bool ReadCount(int& value) {
    if (pos_ < pattern_.size() && pattern_[pos_] == '*') {
      ++pos_;
      const TVarRec& r = Next();
      if (r.kind != TVarRec::vtInteger && r.kind != TVarRec::vtInt64) Invalid();
      if (r.integer > kMaxCount) Invalid();
      // The lower limit keeps the cast to int in range. Smaller negative counts pass through: the
      // width then becomes 0 and the precision counts as not given.
      value = r.integer < -kMaxCount ? 0 : static_cast<int>(r.integer);
      return true;
    }
    return ReadNumber(value);
  }

  // [index ':'] ['-'] [width] ['.' precision] type
  Directive ReadDirective() {
    Directive d;
    int number = 0;
    // A leading number is an index or a width, and only the ':' after it tells which. In "%2:-8s"
    // the 2 is the index and the 8 the width; in "%8s" the 8 is the width.
    bool hadNumber = ReadNumber(number);
    if (hadNumber && pos_ < pattern_.size() && pattern_[pos_] == ':') {
      // Indexes count from 0, so 2 means the third argument. Next checks the range when the
      // argument is taken, and a '*' after the index also reads from here.
      next_ = static_cast<std::size_t>(number);
      ++pos_;
      hadNumber = false;
    }
    if (hadNumber) {
      d.width = number;
    } else {
      if (pos_ < pattern_.size() && pattern_[pos_] == '-') {
        d.left = true;
        ++pos_;
      }
      ReadCount(d.width);
    }
    if (pos_ < pattern_.size() && pattern_[pos_] == '.') {
      ++pos_;
      // A point without digits means precision 0, so "%.f" shows no decimals.
      d.precision = 0;
      ReadCount(d.precision);
    }
    if (pos_ >= pattern_.size()) Invalid();
    const char c = pattern_[pos_++];
    d.type = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (std::string_view("DUEFGNMPSX").find(d.type) == std::string_view::npos) Invalid();
    if (d.width < 0) d.width = 0;  // "*" gave a negative width: none
    return d;
  }

  std::string Convert(const Directive& d, const TVarRec& r) {
    switch (d.type) {
      case 'D':
      case 'U':
      case 'X': return IntegerText(d, r);
      case 'S': return Text(d, r);
      case 'P': return PointerText(r);
      default: return FloatDirective(d, r);
    }
  }

  std::string IntegerText(const Directive& d, const TVarRec& r) {
    std::int64_t value = 0;
    // Set for 64-bit values, so that U and X know how many bits a negative number has.
    bool wide = false;
    if (r.kind == TVarRec::vtInteger || r.kind == TVarRec::vtInt64) {
      value = r.integer;
      wide = r.kind == TVarRec::vtInt64;
    } else if (r.kind == TVarRec::vtVariant && r.variant.Deref().IsOrdinal()) {
      value = r.variant.ToInt64();
      wide = r.variant.Deref().Type() == varInt64;
    } else {
      Invalid();
    }
    std::string digits;
    bool negative = false;
    if (d.type == 'D') {
      negative = value < 0;
      // Negating in unsigned arithmetic also works for the lowest 64-bit value, which has no
      // positive counterpart.
      const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
      digits = std::to_string(magnitude);
    } else {
      // A 32-bit -1 becomes 4294967295 or FFFFFFFF; widened as it is, it would show 64 bits.
      const std::uint64_t bits = wide ? static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
      // The longest result, a 64-bit number in decimal, has 20 digits.
      char buf[24];
      auto end = std::to_chars(buf, buf + sizeof buf, bits, d.type == 'X' ? 16 : 10).ptr;
      digits.assign(buf, end);
      if (d.type == 'X')
        for (char& c : digits) c = static_cast<char>(c >= 'a' ? c - 32 : c);
    }
    // The zeros go in before the sign, which does not count: -7 with precision 4 gives "-0007".
    if (d.precision > static_cast<int>(digits.size()))
      digits.insert(0, static_cast<std::size_t>(d.precision) - digits.size(), '0');
    return negative ? "-" + digits : digits;
  }

  std::string Text(const Directive& d, const TVarRec& r) {
    std::string text;
    switch (r.kind) {
      case TVarRec::vtString:
      case TVarRec::vtAnsiString: text = r.text; break;
      case TVarRec::vtChar: text.assign(1, r.character); break;
      case TVarRec::vtVariant: text = VarToStr(r.variant); break;
      default: Invalid();
    }
    // The cut comes after the conversion, so it applies to a variant's text too.
    if (d.precision >= 0 && static_cast<std::size_t>(d.precision) < text.size()) text.resize(static_cast<std::size_t>(d.precision));
    return text;
  }

  std::string FloatDirective(const Directive& d, const TVarRec& r) {
    double value = 0;
    if (r.kind == TVarRec::vtExtended) value = static_cast<double>(r.extended);
    else if (r.kind == TVarRec::vtCurrency) value = static_cast<double>(r.integer) / 10000.0;
    else if (r.kind == TVarRec::vtVariant && r.variant.Deref().IsNumeric()) value = r.variant.ToDouble();
    else Invalid();
    switch (d.type) {
      case 'E': return fmt::ExponentText(value, d.precision < 0 ? kDefaultFloatDigits : d.precision, settings_);
      case 'G':
        return FloatToStr(value, settings_, std::clamp(d.precision < 0 ? kDefaultFloatDigits : d.precision, 1, 18));
      case 'F': return fmt::FixedText(value, d.precision < 0 ? kDefaultDecimals : d.precision, false, settings_);
      case 'N': return fmt::FixedText(value, d.precision < 0 ? kDefaultDecimals : d.precision, true, settings_);
      default:
        return fmt::CurrencyText(value, d.precision < 0 ? settings_.CurrencyDecimals : d.precision, settings_);
    }
  }

  std::string PointerText(const TVarRec& r) {
    if (r.kind != TVarRec::vtPointer) Invalid();
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(r.integer));
    return buf;
  }

  static void Pad(const std::string& text, const Directive& d, std::string& out) {
    // The width is a minimum: longer text goes out whole.
    const std::size_t width = static_cast<std::size_t>(d.width);
    if (text.size() >= width) {
      out += text;
    } else if (d.left) {
      out += text;
      out.append(width - text.size(), ' ');
    } else {
      out.append(width - text.size(), ' ');
      out += text;
    }
  }

  // The pattern, arguments and settings are only referred to, so they must live until Run returns.
  std::string_view pattern_;
  std::span<const TVarRec> args_;
  const FormatSettings& settings_;
  // Neither cursor is ever reset, so a Formatter serves for one Run; Format makes a new one for
  // each call.
  std::size_t pos_ = 0;
  std::size_t next_ = 0;
};

}  // namespace

std::string Format(std::string_view pattern, std::span<const TVarRec> args, const FormatSettings& settings) {
  return Formatter(pattern, args, settings).Run();
}

}  // namespace kx
