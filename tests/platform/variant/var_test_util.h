// Helpers of the Variant tests: results and errors as one comparable text.
#pragma once

#include <functional>
#include <string>

#include "platform/exceptions.h"
#include "platform/locale/format_settings.h"
#include "platform/variant/variant.h"

namespace kx::test {

// "Integer 9", "String ab", "Null " ...: the kind and the text form.
inline std::string Describe(const Variant& v) { return VarTypeName(v.Type()) + " " + VarToStr(v); }

// Describe() of what `f` returns, or "ClassName: message" of what it throws.
inline std::string Outcome(const std::function<Variant()>& f) {
  try {
    return Describe(f());
  } catch (const Exception& e) {
    return std::string(e.ClassName()) + ": " + e.Message();
  }
}

// Uses the English settings for the test's lifetime, whatever the machine's
// locale, and restores the previous ones afterwards.
class EnglishSettings {
 public:
  EnglishSettings() : saved_(DefaultFormatSettings()) { DefaultFormatSettings() = FormatSettings::English(); }
  ~EnglishSettings() { DefaultFormatSettings() = saved_; }
  EnglishSettings(const EnglishSettings&) = delete;
  EnglishSettings& operator=(const EnglishSettings&) = delete;

 private:
  FormatSettings saved_;
};

}  // namespace kx::test
