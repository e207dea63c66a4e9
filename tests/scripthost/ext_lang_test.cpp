/*
 * Checks the map from script file extensions to language names: its built-in content, the filter
 * string built from it, the lookup by dotted extension and its ini file. Maps are made here by the
 * default constructor, from the "@" section of parsed text, or by LoadExtLang from a path. The
 * last test takes one ini path from missing to created to replaced, so its steps depend on their
 * order.
 */
#include "scripthost/CExtLang.h"

#include <gtest/gtest.h>

#include "tests/scripthost/test_support.h"

namespace kx::tambrel {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(TExtLang, BuiltInMapAndItsFilter) {
  const TExtLang map;
  EXPECT_EQ(map.Extensions(), (std::vector<std::string>{"js", "vbs"}));
  EXPECT_EQ(map.Languages(), (std::vector<std::string>{"JScript", "VBScript"}));
  EXPECT_EQ(map.Filter(), "JScript, VBScript|*.js; *.vbs|JScript|*.js|VBScript|*.vbs|Все файлы|*.*");
}

TEST(TExtLang, FilterOfOtherMaps) {
  struct Case {
    const char* ini;
    const char* filter;
  } const cases[] = {
      {"[@]\n", "||Все файлы|*.*"},
      {"[@]\npy=Python\n", "Python|*.py|Python|*.py|Все файлы|*.*"},
      {"[@]\nb=Two\na=One\nc=Three\n", "Two, One, Three|*.b; *.a; *.c|Two|*.b|One|*.a|Three|*.c|Все файлы|*.*"},
  };
  // The filter opens with a joint entry of the languages and their patterns, in file order and not
  // sorted (b, a, c). One language therefore appears twice, and an empty map still has the joint
  // entry with both halves empty, hence the leading "||".
  for (const Case& c : cases) {
    const IniFile file = IniFile::Parse(c.ini);
    EXPECT_EQ(TExtLang(*file.FindSection("@")).Filter(), c.filter) << c.ini;
  }
}

TEST(TExtLang, GetLanguageMatchesTheDottedExtensionIgnoringCase) {
  const TExtLang builtIn;
  // Js and js differ in case alone: the first key wins, so ".JS" gives First. The Cyrillic key
  // shows that folding is not limited to ASCII.
  const IniFile file = IniFile::Parse("[@]\nJs=First\njs=Second\nжс=Кириллица\n");
  const TExtLang custom(*file.FindSection("@"));
  struct Case {
    const TExtLang* map;
    const char* extension;
    const char* language;
  } const cases[] = {
      {&builtIn, ".js", "JScript"},  {&builtIn, ".JS", "JScript"}, {&builtIn, ".Vbs", "VBScript"},
      {&builtIn, ".txt", ""},        {&builtIn, "js", ""},         {&builtIn, "", ""},
      {&builtIn, ".js.bak", ""},     {&custom, ".JS", "First"},    {&custom, ".ЖС", "Кириллица"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.map->GetLanguage(c.extension), c.language) << c.extension;
  const IniFile empty = IniFile::Parse("[@]\n");
  EXPECT_EQ(TExtLang(*empty.FindSection("@")).GetLanguage(".js"), "");
}

TEST(TExtLang, StartReadsTheFileAndStopCreatesItOnlyWhenMissing) {
  TempDir dir;
  const std::string ini = dir.File("Tambrel.ini");
  // With no file the built-in map is used.
  EXPECT_EQ(LoadExtLang(ini)->Languages(), (std::vector<std::string>{"JScript", "VBScript"}));
  CreateDefaultExtLangFile(ini);
  EXPECT_EQ(ReadFile(ini), "[@]\r\njs=JScript\r\nvbs=VBScript\r\n");

  const std::string own = "[other]\nx=y\n[@]\nlua=Lua\n";
  WriteFile(ini, own);
  EXPECT_EQ(LoadExtLang(ini)->Extensions(), (std::vector<std::string>{"lua"}));
  // The second call must leave the user's own file byte for byte, LF line ends included.
  CreateDefaultExtLangFile(ini);
  EXPECT_EQ(ReadFile(ini), own);
  // A file without the section gives an empty map.
  WriteFile(ini, "[other]\nx=y\n");
  EXPECT_TRUE(LoadExtLang(ini)->Extensions().empty());
}

}  // namespace
}  // namespace kx::tambrel
