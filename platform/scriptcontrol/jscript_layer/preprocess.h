// The pre-pass that every piece of JScript source goes through before
// Duktape compiles it (added code and eval alike), for what JScript
// accepts and Duktape's parser reads otherwise or not at all:
//
//   * conditional compilation: /*@cc_on ... @*/, //@cc_on, @if/@elif/
//     @else/@end, @set @x = expr and the @_jscript... variables, resolved
//     here into plain code (a variable that was never set is NaN);
//   * an array literal that ends with a comma has one more element
//     ([1,2,] has length 3): the pass adds the elision Duktape needs;
//   * "\v" in a string is the letter v;
//   * number literals with a leading 0 and an 8 or 9 among their digits
//     (080, 0779) are decimal.
//
// The output has the input's line breaks at the same places, so every
// error Duktape reports names the user's line; text that the pass drops
// turns into spaces, so columns mostly stay too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx::jscript {

// A conditional-compilation value: a number or a Boolean.
struct CcValue {
  bool isBoolean = false;
  bool boolean = false;
  double number = 0;

  static CcValue Number(double n) { return {false, false, n}; }
  static CcValue Boolean(bool b) { return {true, b, 0}; }
};

// What conditional compilation keeps from one piece of code to the next
// in one engine: once on it stays on, and @set variables keep their values.
struct ConditionalState {
  bool on = false;
  std::vector<std::pair<std::u16string, CcValue>> variables;
};

// A source error of the pass: JScript's error number (1002 Syntax error,
// 1005 Expected '(', 1029 Expected '@end', ...) and the 1-based line.
struct PreprocessError {
  std::int32_t number = 0;
  std::int32_t line = 0;
};

struct PreprocessResult {
  std::u16string text;
  std::optional<PreprocessError> error;  // then `text` is incomplete
};

// The text JScript's engine means by `source`. Never fails on broken
// input other than with an error above: what the pass cannot read (an
// unterminated string or comment) it leaves for Duktape to report.
PreprocessResult Preprocess(std::u16string_view source, ConditionalState& state);

// The value of a predefined @ variable (@_jscript, @_win64, ...) in this
// process; nullopt for a name that is none.
std::optional<CcValue> PredefinedCcValue(std::u16string_view name);

// JScript's text of a pass error number ("Expected '@end'").
std::string_view PreprocessErrorText(std::int32_t number);  // UTF-8

}  // namespace kx::jscript
