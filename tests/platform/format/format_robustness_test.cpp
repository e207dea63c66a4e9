// Patterns of random pieces of each language: every one formats or fails
// with the conversion error, none crashes or throws anything else.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/format/edit_mask.h"
#include "platform/format/float_picture.h"
#include "platform/format/format_text.h"
#include "platform/format/text_to_value.h"

namespace kx {
namespace {

// Joins 0 to 12 pieces with nothing between them, so fragments can combine: "%", "-", "9" and "d"
// make "%-9d". The list of pieces must not be empty, because size() - 1 would wrap round to a huge
// index.
std::string RandomPattern(std::mt19937& rng, const std::vector<std::string>& pieces) {
  std::uniform_int_distribution<std::size_t> count(0, 12), pick(0, pieces.size() - 1);
  std::string out;
  for (std::size_t n = count(rng); n > 0; --n) out += pieces[pick(rng)];
  return out;
}

// Runs `call` and reports anything but a result or an EConvertError.
template <typename Call>
void Survives(const std::string& pattern, Call call) {
  // Handlers are tried in order, so the accepted exception has to come before the general one. The
  // result of the call is ignored; only the way it ends matters here.
  try {
    call();
  } catch (const EConvertError&) {
  } catch (const std::exception& e) {
    ADD_FAILURE() << "'" << pattern << "': " << e.what();
  }
}

TEST(FormatRobustness, RandomPatternsFormatOrFailCleanly) {
  // The constant seed lets a failing pattern come up again on the next run with the same standard
  // library.
  std::mt19937 rng(20261221);
  const FormatSettings s = FormatSettings::English();
  const std::vector<std::string> directives = {"%", "%%", "d", "s", "f", "e", "g", "n", "m", "x", "u", "p",
                                               "*", ".", "-", ":", "0", "1", "9", "99", "'", " ", "z"};
  const std::vector<std::string> pictures = {"0", "#", ".", ",", "E+", "E-", "e", "E", ";", "\"", "'", "x",
                                             "00", "+", "-", " "};
  const std::vector<std::string> dates = {"c", "d", "m", "y", "h", "n", "s", "z", "t", "am/pm", "a/p", "ampm",
                                          "/", ":", "\"", "'", "dddddd", "mmmm", "A", "x"};
  const std::vector<std::string> masks = {"L", "l", "A", "a", "C", "c", "0", "9", "#", ":", "/", ";", "\\",
                                          "!", ">", "<", "_", "1", "-", "("};
  // An integer, a float and a string, in that order. A random pattern can therefore meet a wrong
  // kind, or ask for more arguments than the three there are.
  std::vector<TVarRec> args(3);
  args[1].kind = TVarRec::vtExtended;
  args[1].extended = -1234.5678;
  args[2].kind = TVarRec::vtString;
  args[2].text = "text";
  args[0].integer = 7;
  // Zero, a negative, a very large value, the smallest positive double and an ordinary fraction,
  // to reach the sections chosen by sign and both ends of the exponent range.
  const double values[] = {0, -1.5, 1e300, 5e-324, 123456.789};
  for (int i = 0; i < 4000; ++i) {
    const std::string f = RandomPattern(rng, directives);
    Survives(f, [&] { Format(f, args, s); });
    const std::string p = RandomPattern(rng, pictures);
    for (double v : values) Survives(p, [&] { FormatFloat(p, v, s); });
    const std::string d = RandomPattern(rng, dates);
    // The fraction .75 is 18:00, so the date and the time directives both have something to print.
    Survives(d, [&] { FormatDateTime(d, 45000.75, s); });
    const std::string m = RandomPattern(rng, masks);
    Survives(m, [&] { FormatMaskText(m, "ab12-/:x", s); });
    // Here the random pieces are the text to be read, not a pattern. Most of it is no date, and
    // the conversion error is the expected way out.
    Survives(m, [&] { StrToDateTime(m + d, s); });
  }
}

}  // namespace
}  // namespace kx
