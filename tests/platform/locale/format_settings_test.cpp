// Locale settings: the English defaults and settings read from C-library
// locales. The locales are compiled for the test with localedef, so the
// test does not depend on what the machine has installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "platform/locale/date_text.h"
#include "platform/locale/format_settings.h"
#include "platform/variant/variant.h"
#include "tests/platform/variant/var_test_util.h"
#include "tests/support/run_process.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace kx {
namespace {

// The C library keeps a few bytes of each LOCPATH lookup for good; the leak
// checker is told to look away while a locale is read from the test folder.
FormatSettings ReadLocale(const char* name) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
  FormatSettings s = FormatSettings::FromLocale(name);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  return s;
}

TEST(FormatSettings, EnglishDefaults) {
  const FormatSettings s = FormatSettings::English();
  EXPECT_EQ(s.ShortDateFormat, "m/d/yyyy");
  EXPECT_EQ(s.LongTimeFormat, "h:nn:ss AMPM");
  EXPECT_EQ(s.ShortTimeFormat, "h:nn AMPM");
  EXPECT_EQ(s.DecimalSeparator, '.');
  EXPECT_EQ(s.LongMonthNames[11], "December");
  EXPECT_EQ(s.ShortDayNames[0], "Sun");
  EXPECT_EQ(s.TimePMString, "PM");
  for (const char* name : {"C", "POSIX", "C.UTF-8", "", "xx_NOWHERE.UTF-8"}) {
    const FormatSettings other = ReadLocale(name);
    EXPECT_EQ(other.ShortDateFormat, s.ShortDateFormat) << name;
    EXPECT_EQ(other.LongMonthNames, s.LongMonthNames) << name;
  }
}

// Compiles the locales the tests read into a folder of the build tree and
// points the C library there.
class LocaleFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* binary = std::getenv("KX_BINARY_DIR");
    folder_ = std::filesystem::path(binary ? binary : std::filesystem::temp_directory_path().string()) / "test-locales";
    std::filesystem::create_directories(folder_);
    for (const char* name : {"de_DE", "en_US"}) {
      const auto target = folder_ / (std::string(name) + ".UTF-8");
      if (std::filesystem::exists(target / "LC_TIME")) continue;
      // Compiled under a name of this process and renamed into place, so
      // test processes running side by side never see half a locale.
      const auto scratch = folder_ / (std::string(name) + ".tmp" + std::to_string(getpid()));
      const int status = test::RunProcess({"localedef", "-i", name, "-f", "UTF-8", scratch.string()}).exitCode;
      std::error_code ignored;
      if (status == 0 || std::filesystem::exists(scratch / "LC_TIME")) {
        std::filesystem::rename(scratch, target, ignored);
      }
      std::filesystem::remove_all(scratch, ignored);
      if (!std::filesystem::exists(target / "LC_TIME")) missing_ = true;
    }
    setenv("LOCPATH", folder_.c_str(), 1);
  }
  static void TearDownTestSuite() { unsetenv("LOCPATH"); }
  void SetUp() override {
    if (missing_) GTEST_SKIP() << "localedef could not compile the test locales";
  }

  static inline std::filesystem::path folder_;
  static inline bool missing_ = false;
};

TEST_F(LocaleFiles, German) {
  const FormatSettings s = ReadLocale("de_DE.UTF-8");
  EXPECT_EQ(s.ShortDateFormat, "dd/mm/yyyy");
  EXPECT_EQ(s.DateSeparator, '.');
  EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss");
  EXPECT_EQ(s.ShortTimeFormat, "hh:nn");
  EXPECT_EQ(s.DecimalSeparator, ',');
  EXPECT_EQ(s.ThousandSeparator, '.');
  EXPECT_EQ(s.LongMonthNames[2], "M\xc3\xa4rz");
  EXPECT_EQ(s.LongDayNames[0], "Sonntag");
  EXPECT_EQ(s.CurrencyString, "\xe2\x82\xac");
  EXPECT_EQ(s.CurrencyFormat, 3);  // "1 $"
  EXPECT_EQ(s.NegCurrFormat, 8);   // "-1 $"
  EXPECT_EQ(s.CurrencyDecimals, 2);

  // The Variant's text conversions follow the settings.
  const FormatSettings saved = DefaultFormatSettings();
  DefaultFormatSettings() = s;
  EXPECT_EQ(Variant(1.5).ToString(), "1,5");
  EXPECT_EQ(Variant("2,25").ToDouble(), 2.25);
  EXPECT_EQ(Variant::FromDate(45000.75).ToString(), "15.03.2023 18:00:00");
  EXPECT_EQ(Variant("15.03.2023").ToDate(), 45000);
  DefaultFormatSettings() = saved;
}

TEST_F(LocaleFiles, AmericanTwelveHourClock) {
  const FormatSettings s = ReadLocale("en_US.UTF-8");
  EXPECT_EQ(s.ShortDateFormat, "mm/dd/yyyy");
  EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss AMPM");
  EXPECT_EQ(s.TimeAMString, "AM");
  EXPECT_EQ(s.CurrencyFormat, 0);  // "$1"
  EXPECT_EQ(s.NegCurrFormat, 1);   // "-$1"
  EXPECT_EQ(FormatDateTimePattern(s.LongTimeFormat, 0.75, s), "06:00:00 PM");
}

}  // namespace
}  // namespace kx
