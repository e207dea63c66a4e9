/*
 * Shows a number by a picture of placeholders and literal text. ChooseSection picks the section by
 * the value's sign, Analyse counts what its placeholders ask for, and only then can the value be
 * rounded to digits, since the counts set the rounding. Render walks the section a second time,
 * copying literals and asking DigitWriter for the digits of each placeholder. Analyse and Render
 * must skip the same characters, or the placeholder indexes of the two passes drift apart.
 */
#include "platform/format/float_picture.h"

#include <array>
#include <climits>

#include "platform/locale/float_digits.h"
#include "platform/locale/number_text.h"

namespace kx {

namespace {

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Steps over quoted text; `quote` is the quote that is open, or 0.
bool InQuote(char c, char& quote) {
  // A quote character reports true whether it opens, closes or stands inside the other kind of
  // quote, so callers never take it for a picture character.
  if (IsQuote(c)) {
    if (quote == 0) quote = c;
    else if (quote == c) quote = 0;
    return true;
  }
  return quote != 0;
}

// The section that shows `value`; empty when the picture has none to give.
std::string_view ChooseSection(std::string_view picture, double value, bool& first) {
  std::array<std::string_view, 3> sections;
  std::size_t count = 0, start = 0;
  char quote = 0;
  // The loop runs one step past the end so that the last section is closed like the others. An
  // empty picture therefore still counts as one empty section.
  for (std::size_t i = 0; i <= picture.size(); ++i) {
    // InQuote comes first because it must see each character to keep the quote state right. A ';'
    // inside quotes does not split.
    if (i < picture.size() && (InQuote(picture[i], quote) || picture[i] != ';')) continue;
    if (count < sections.size()) sections[count] = picture.substr(start, i - start);
    ++count;
    start = i + 1;
  }
  const std::size_t wanted = value > 0 ? 0 : value < 0 ? 1 : 2;
  // `first` also covers the fallback, because Render then has to write the minus itself. With
  // "0.0;(0.0)" the value -2.5 shows as "(2.5)"; with "0.0" alone it shows as "-2.5".
  first = wanted >= count || sections[wanted].empty() || wanted == 0;
  return first ? sections[0] : sections[wanted];
}

// What the placeholders of one section ask for.
struct Layout {
  int placeholders = 0;        // every 0 and #
  int beforePoint = -1;        // placeholders before the decimal point
  int firstZero = INT_MAX;     // index of the first 0
  int lastZero = -1;           // index of the last 0
  bool thousands = false;
  bool scientific = false;
  int exponentDigits = 0;

  // These two hold only once Analyse has set beforePoint. "#,##0.0#" has four placeholders before
  // the point, its first 0 at index 3 and its last at 4, so each part requires one digit.
  int IntegerRequired() const { return firstZero < beforePoint ? beforePoint - firstZero : 0; }
  int FractionRequired() const { return lastZero >= beforePoint ? lastZero - beforePoint + 1 : 0; }
};

Layout Analyse(std::string_view section, const FormatSettings& settings) {
  Layout l;
  char quote = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (InQuote(c, quote)) continue;
    switch (c) {
      case '.':
        if (l.beforePoint < 0) l.beforePoint = l.placeholders;
        break;
      case ',': l.thousands = settings.ThousandSeparator != '\0'; break;
      case 'e':
      case 'E':
        // The character after an E belongs to it: a sign makes the
        // picture scientific (unless it ends the section), anything else
        // is shown as it stands.
        if (++i + 1 < section.size()) {
          l.scientific = section[i] == '+' || section[i] == '-';
          if (l.scientific) {
            l.exponentDigits = 0;
            // The exponent's zeros are consumed here so that they do not count as placeholders;
            // those past the fourth are consumed too.
            while (i + 1 < section.size() && section[i + 1] == '0') {
              ++l.exponentDigits;
              ++i;
            }
            if (l.exponentDigits > 4) l.exponentDigits = 4;
          }
        }
        break;
      case '0':
        if (l.firstZero == INT_MAX) l.firstZero = l.placeholders;
        l.lastZero = l.placeholders;
        ++l.placeholders;
        break;
      case '#': ++l.placeholders; break;
      default: break;
    }
  }
  // Without a point, all placeholders belong to the integer part.
  if (l.beforePoint < 0) l.beforePoint = l.placeholders;
  return l;
}

// Hands out the digits of the number, one placeholder after another,
// with separators where they fall.
class DigitWriter {
 public:
  DigitWriter(const FloatDigits& d, const Layout& l, const FormatSettings& s, std::string& out)
      : out_(out), layout_(l), settings_(s) {
    // In scientific form the first beforePoint digits make the integer part, whatever the
    // exponent. "0.00E+00" with the digits "123" gives "1" and "23".
    if (l.scientific) {
      integer_ = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), l.beforePoint));
      integer_.append(static_cast<std::size_t>(l.beforePoint) - integer_.size(), '0');
      if (d.digits.size() > integer_.size() && integer_.size() < d.digits.size())
        fraction_ = d.digits.substr(integer_.size());
      return;
    }
    // The digits read as 0.digits times 10^exponent: "12345" with exponent 4 is 1234.5, and "5"
    // with exponent -1 is 0.05, whose fraction becomes "05".
    if (d.exponent > 0) {
      integer_ = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), d.exponent));
      integer_.append(static_cast<std::size_t>(d.exponent) - integer_.size(), '0');
      if (d.digits.size() > integer_.size()) fraction_ = d.digits.substr(integer_.size());
    } else {
      fraction_.assign(static_cast<std::size_t>(-d.exponent), '0');
      fraction_ += d.digits;
    }
    // Zeros in front make up the required length, so 7 in "000" goes out as "007".
    const int required = l.IntegerRequired();
    if (static_cast<int>(integer_.size()) < required)
      integer_.insert(0, static_cast<std::size_t>(required) - integer_.size(), '0');
  }

  // One placeholder: the integer part goes out by its placeholders, the
  // first of them taking any digits the picture has no room for.
  void Placeholder() {
    if (index_ < layout_.beforePoint) {
      const int remainingSlots = layout_.beforePoint - index_;
      const int remaining = static_cast<int>(integer_.size() - next_);
      // While there are fewer digits than slots, the placeholder stays empty. For 1234567 in
      // "#,##0" the first of four placeholders takes 7 - 4 + 1 = 4 digits, and the other three
      // take one each.
      int take = remaining >= remainingSlots ? remaining - remainingSlots + 1 : 0;
      for (; take > 0; --take) IntegerDigit();
    } else {
      const int at = index_ - layout_.beforePoint;
      if (at < static_cast<int>(fraction_.size())) FractionDigit(fraction_[static_cast<std::size_t>(at)]);
      else if (at < layout_.FractionRequired()) FractionDigit('0');
    }
    ++index_;
  }

 private:
  void IntegerDigit() {
    out_ += integer_[next_++];
    const std::size_t left = integer_.size() - next_;
    // The separator depends on the digits still to come, so it also falls right among the extra
    // digits of the first placeholder.
    if (layout_.thousands && left > 0 && left % 3 == 0) out_ += settings_.ThousandSeparator;
  }
  void FractionDigit(char digit) {
    // The decimal separator waits for the first fraction digit, so "0.##" shows 3 without a
    // trailing point.
    if (!pointWritten_) out_ += settings_.DecimalSeparator;
    pointWritten_ = true;
    out_ += digit;
  }

  std::string& out_;
  const Layout& layout_;
  const FormatSettings& settings_;
  std::string integer_, fraction_;
  std::size_t next_ = 0;
  int index_ = 0;
  bool pointWritten_ = false;
};

// Exponent 3 with two digits gives "+03" after "E+" and "03" after "E-"; a negative exponent shows
// its minus after both.
std::string Exponent(char sign, int exponent, int digits) {
  std::string text = std::to_string(exponent < 0 ? -exponent : exponent);
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  if (exponent < 0) return "-" + text;
  return sign == '+' ? "+" + text : text;
}

std::string Render(std::string_view section, bool first, const Layout& l, const FloatDigits& d,
                   double value, const FormatSettings& settings) {
  std::string out;
  // The minus goes out before any literal text that starts the section.
  if (d.negative && first) out += '-';
  DigitWriter writer(d, l, settings, out);
  char quote = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    // Only the matching quote closes the text; the other kind inside it is shown as a character.
    if (IsQuote(c) && (quote == 0 || quote == c)) {
      quote = quote == 0 ? c : 0;
      continue;
    }
    if (quote != 0) {
      out += c;
      continue;
    }
    switch (c) {
      case '0':
      case '#': writer.Placeholder(); break;
      // Neither is shown where it stands: DigitWriter places both separators.
      case '.':
      case ',': break;
      case 'e':
      case 'E':
        out += c;
        if (l.scientific) {
          if (i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
            ++i;
            // With beforePoint digits ahead of the point, the exponent shrinks by as many: 1234.5
            // in "0.00E+00" has exponent 4, less 1 gives "E+03".
            out += Exponent(section[i], value == 0 ? 0 : d.exponent - l.beforePoint, l.exponentDigits);
            while (i + 1 < section.size() && section[i + 1] == '0') ++i;
          }
        } else if (i + 1 < section.size()) {
          // The character after the E is copied here, so a 0 or # does not act as a placeholder,
          // just as Analyse did not count it.
          out += section[++i];
        }
        break;
      default: out += c; break;
    }
  }
  return out;
}

}  // namespace

std::string FormatFloat(std::string_view picture, double value, const FormatSettings& settings) {
  bool first = true;
  const std::string_view section = ChooseSection(picture, value, first);
  const Layout layout = Analyse(section, settings);
  // Scientific pictures round to as many digits as there are placeholders, fixed ones to the
  // decimals of the picture, 2 for "0.00".
  const FloatDigits digits =
      layout.scientific
          ? ToFloatDigits(value, layout.placeholders, 9999)
          : ToFloatDigits(value, 18, layout.placeholders - layout.beforePoint);
  // The section is empty here only if the first one is, since other empty sections fall back to
  // it. 1e17 already has exponent 18 and takes this path.
  if (section.empty() || digits.special || (!layout.scientific && digits.exponent >= 18))
    return FloatToStr(value, settings, 15);
  return Render(section, first, layout, digits, value, settings);
}

}  // namespace kx
