// Tables of JScript expressions and the text JScript gives for them, run
// through the script control: the JScript layer's tests of record.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/locale/format_settings.h"
#include "platform/scriptcontrol/script_control.h"

namespace kx {

struct QuirkRow {
  std::u16string_view expression;  // JScript source of one expression
  std::u16string_view expected;    // String(value), or "throws <name> <number>"
};

// The text of `expression` in a fresh JScript engine, or "throws" with the
// name and number of what it raised.
inline std::u16string EvaluateJScript(ScriptControl& control, std::u16string_view expression) {
  control.AddCode(u"function quirk() {\n  try { return String(" + std::u16string(expression) +
                  u"); }\n  catch (e) { return 'throws ' + e.name + ' ' + e.number; }\n}");
  return control.Run(u"quirk", Variant()).ToOleStr();
}

inline std::string Narrow(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

inline void ExpectQuirks(std::span<const QuirkRow> rows) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  for (const QuirkRow& row : rows) {
    EXPECT_EQ(Narrow(EvaluateJScript(control, row.expression)), Narrow(row.expected)) << Narrow(row.expression);
  }
}

// Tests of locale texts read the built-in English settings.
class EnglishLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override { DefaultFormatSettings() = FormatSettings::English(); }
  void TearDown() override { DefaultFormatSettings() = saved_; }

 private:
  FormatSettings saved_ = DefaultFormatSettings();
};

// Runs a test in the time zone `zone` (a POSIX TZ value) and restores the
// previous one.
class TimeZoneScope {
 public:
  explicit TimeZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZoneScope() {
    if (previous_) {
      ::setenv("TZ", previous_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  TimeZoneScope(const TimeZoneScope&) = delete;
  TimeZoneScope& operator=(const TimeZoneScope&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace kx
