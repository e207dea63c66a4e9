/*
 * Checks the log file, the placeholder formatter behind its entries, and the text of script error
 * reports. A log takes its level window from the file that an earlier run left at the same path,
 * starts that file anew with the window as first line, and then appends the entries whose level
 * lies inside it. The tests therefore write an old file first, open the log on it and compare the
 * resulting lines. Entry and report texts contain dates, so tests that compare them fix the shared
 * locale settings through a guard.
 */
#include "scripthost/CLog.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/locale/format_settings.h"
#include "platform/text/message_format.h"
#include "scripthost/CError.h"
#include "tests/scripthost/test_support.h"

namespace kx::tambrel {
namespace {

using test::CrLfLines;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Fixes the locale settings for the test and restores them afterwards.
class LocaleGuard {
 public:
  // The member is filled before the body overwrites the shared settings, so it holds the earlier
  // values. Guards nested in scopes undo each other in reverse order.
  explicit LocaleGuard(FormatSettings settings) : saved_(DefaultFormatSettings()) {
    DefaultFormatSettings() = std::move(settings);
  }
  ~LocaleGuard() { DefaultFormatSettings() = saved_; }

 private:
  // A copy, not a reference: a reference would show the replaced settings and restore nothing.
  FormatSettings saved_;
};

// Uses EXPECT because a fatal assertion needs a function returning void; callers still get the
// lines when the line-end check fails.
std::vector<std::string> LogLines(const std::string& path) {
  bool crlf = false;
  auto lines = CrLfLines(ReadFile(path), &crlf);
  EXPECT_TRUE(crlf) << "every log line ends with CR LF";
  return lines;
}

TEST(TLog, LevelWindowComesFromTheFirstLineOfTheOldFile) {
  struct Case {
    const char* firstLine;  // null: no file
    int min, max;
    // The window includes both its ends. The fallback 0 0 therefore lets just level 0 through,
    // while -5 -1 is a valid window that holds none of the six levels.
    std::vector<int> written;  // of the levels 0 1 10 50 100 150
  } const cases[] = {
      {nullptr, 0, 0, {0}},
      {"0 1000", 0, 1000, {0, 1, 10, 50, 100, 150}},
      {"50 50", 50, 50, {50}},
      {"  10\t100  trailing words", 10, 100, {10, 50, 100}},
      {"text instead of numbers", 0, 0, {0}},
      {"50", 0, 0, {0}},
      {"50 x", 0, 0, {0}},
      {"5x 60", 0, 0, {0}},
      {"99999999999 5", 0, 0, {0}},
      {"", 0, 0, {0}},
      {"-5 -1", -5, -1, {}},
      // What editors leave: a byte-order mark, or the numbers on two lines.
      {"\xEF\xBB\xBF" "0 1000", 0, 1000, {0, 1, 10, 50, 100, 150}},
      {"50\r\n100", 50, 100, {50, 100}},
      {"\r\n 10 \n 10", 10, 10, {10}},
  };
  // The two numbers may be split by blanks or line ends, but both must be whole and fit an int, or
  // the window falls back to 0 0. For "50" the next token is the old entry's date, 01.01.2000,
  // which is no number, so the 50 is dropped as well.
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.File("Tambrel.log");
    // The old entry must vanish when the log opens. If it stayed, the search below would fail on
    // it, since "old entry" has no blank after "entry".
    if (c.firstLine) WriteFile(path, std::string(c.firstLine) + "\r\n01.01.2000 0 old entry\r\n");
    {
      TLog log(path);
      EXPECT_EQ(log.MinLevel(), c.min) << c.firstLine;
      EXPECT_EQ(log.MaxLevel(), c.max) << c.firstLine;
      for (int level : {0, 1, 10, 50, 100, 150}) log.Write(level, "entry " + std::to_string(level));
    }
    const auto lines = LogLines(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::to_string(c.min) + " " + std::to_string(c.max));
    std::vector<int> written;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      // The marker " entry " is 7 characters long, so the level number starts at at + 7. Reading
      // it from the text, not from the level column, shows which Write call made the line.
      const std::size_t at = lines[i].rfind(" entry ");
      ASSERT_NE(at, std::string::npos) << lines[i];
      written.push_back(std::stoi(lines[i].substr(at + 7)));
    }
    EXPECT_EQ(written, c.written) << (c.firstLine ? c.firstLine : "(no file)");
  }
}

// A host killed at any moment finds every entry made before on disk: each
// one is written through as it is made, the level window first.
TEST(TLog, EveryEntryIsOnDiskWhileTheLogIsOpen) {
  TempDir dir;
  const std::string path = dir.File("Tambrel.log");
  WriteFile(path, "0 100\r\n");
  TLog log(path);
  // The log object stays open until the test ends, so these reads see what has reached the file
  // without help from its destructor.
  EXPECT_EQ(ReadFile(path), "0 100\r\n");
  log.Write(0, "first");
  const std::string afterOne = ReadFile(path);
  EXPECT_NE(afterOne.find(" 0 first\r\n"), std::string::npos) << afterOne;
  log.Write(100, "second");
  // The earlier bytes must still be the start of the file: an entry is appended, and what stands
  // before it is not rewritten.
  EXPECT_EQ(ReadFile(path).substr(0, afterOne.size()), afterOne);
  EXPECT_NE(ReadFile(path).find(" 100 second\r\n"), std::string::npos);
}

TEST(TLog, EntryIsLocaleDateTimeLevelAndText) {
  struct Case {
    FormatSettings settings;
    const char* pattern;  // of the date-time text
  };
  // Starts from the English settings and changes the two formats that shape the stamp, which drops
  // the AM/PM part and pads day, month and hour to two digits.
  FormatSettings dotted = FormatSettings::English();
  dotted.ShortDateFormat = "dd.mm.yyyy";
  dotted.LongTimeFormat = "hh:nn:ss";
  const Case cases[] = {
      {FormatSettings::English(), R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM))"},
      {dotted, R"(\d{2}\.\d{2}\.\d{4} \d{2}:\d{2}:\d{2})"},
  };
  for (const Case& c : cases) {
    LocaleGuard locale(c.settings);
    TempDir dir;
    const std::string path = dir.File("Tambrel.log");
    WriteFile(path, "0 1000\r\n");
    {
      TLog log(path);
      log.Write(10, "plain");
      // An empty text still gives an entry, whose line ends with the blank after the level.
      log.Write(50, "");
      // Mixes a UTF-16 argument, a narrow one and an integer; the wide text must arrive in the
      // file as UTF-8, and %% as one percent sign.
      log.WriteFmt(100, "Type: %s, Data: %s, %d%%", {std::u16string(u"тип"), "d", 42});
    }
    const auto lines = LogLines(path);
    // The window line and three entries.
    ASSERT_EQ(lines.size(), 4u);
    const std::string stamp = c.pattern;
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(stamp + " 10 plain"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(stamp + " 50 "))) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(stamp + " 100 Type: тип, Data: d, 42%"))) << lines[3];
  }
}

TEST(TLog, UncreatableFileGivesAClosedLogThatWritesNothing) {
  TempDir dir;
  // The log does not create missing folders. Construction must still succeed, and Write on the
  // closed log must do nothing, so a plug-in can run without a log.
  TLog log(dir.File("missing/Tambrel.log"));
  EXPECT_FALSE(log.IsOpen());
  log.Write(0, "lost");
  EXPECT_FALSE(test::fs::exists(dir.File("missing")));
}

TEST(Format, PlaceholdersTakeArgumentsInOrder) {
  struct Case {
    const char* format;
    std::string expected;
  } const cases[] = {
      {"%s (%d)", "a (7)"},
      {"100%% %s", "100% a"},
      {"%s %s %s", "a 7 %s"},  // a placeholder without an argument stays
      {"%x %", "%x %"},
      {"", ""},
  };
  // The same two arguments serve each row: %s also takes the integer 7, and %d prints it as a
  // number. Unknown placeholders such as %x, and a lone % at the end, are copied unchanged.
  for (const Case& c : cases) EXPECT_EQ(FormatMessage(c.format, {"a", 7}), c.expected) << c.format;
}

TEST(TError, FormatErrorReportsTheDetailsOfScriptErrorsOnly) {
  LocaleGuard locale(FormatSettings::English());
  TError loadFailure;
  // No Number is set, so the report is just the date and the Source, without description, position
  // or event lines.
  loadFailure.Time = 45000.5;  // 3/15/2023 12:00:00 PM
  loadFailure.Source = u"Не найден файл: ($PluginDir)/a.js";
  std::vector<std::string> lines;
  loadFailure.FormatError(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Дата 3/15/2023 12:00:00 PM", "Не найден файл: ($PluginDir)/a.js"}));

  TError runFailure;
  // The fraction is the part of the day: 0.25 of 24 hours gives 6:00:00 AM.
  runFailure.Time = 45000.25;
  runFailure.Number = 5009;
  runFailure.Source = u"JScript runtime error";
  runFailure.Description = u"'x' is undefined";
  // Text is held by the error but must not show up in its report.
  runFailure.Text = u"not in the report";
  runFailure.Line = 3;
  // A column of 0 is still printed, not taken as missing.
  runFailure.Column = 0;
  runFailure.EventType = u"Tick";
  runFailure.EventData = u"данные";
  lines.clear();
  runFailure.FormatError(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Дата 3/15/2023 6:00:00 AM", "JScript runtime error (5009)",
                                             "'x' is undefined", "Строка 3, столбец 0", "EventType: Tick",
                                             "EventData: данные"}));
}

TEST(TError, ReportFileHoldsEveryErrorFollowedByAnEmptyLine) {
  LocaleGuard locale(FormatSettings::English());
  TempDir dir;
  const std::string path = dir.File("Tambrel.txt");
  WriteFile(path, "an older report that is replaced\r\n");
  std::vector<std::unique_ptr<TError>> errors;
  errors.push_back(std::make_unique<TError>());
  errors.back()->Source = u"first";
  errors.push_back(std::make_unique<TError>());
  errors.back()->Number = 1002;
  errors.back()->Source = u"second";
  ASSERT_TRUE(WriteErrorReport(path, errors));
  bool crlf = false;
  const auto lines = CrLfLines(ReadFile(path), &crlf);
  EXPECT_TRUE(crlf);
  // The first error has no number and takes 3 lines: date, source, empty line. The second has one
  // and takes 7: date, source with number, description, position, event type, event data, empty
  // line. Unset fields keep their line, so 3 + 7 = 10.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "first");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[4], "second (1002)");
  EXPECT_EQ(lines[9], "");
  // A path in a missing folder is reported by the return value, not by an exception.
  EXPECT_FALSE(WriteErrorReport(dir.File("missing/Tambrel.txt"), errors));
}

}  // namespace
}  // namespace kx::tambrel
