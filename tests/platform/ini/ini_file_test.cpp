#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/exceptions.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::TempDir;

TEST(IniFile, KeepsSectionsInFileOrderWithRepeats) {
  const IniFile file = IniFile::Parse("[b]\nx=1\n[a]\r\nx=2\r\n[B]\nx=3\n");
  EXPECT_EQ(file.SectionNames(), (std::vector<std::string>{"b", "a", "B"}));
  // Look-up by name finds the first match ignoring case; the later section
  // stays reachable by position.
  EXPECT_EQ(file.ReadString("B", "x"), "1");
  EXPECT_EQ(file.Section(2).Value("x"), "3");
}

TEST(IniFile, ReadsValuesAsThePrivateProfileFunctionsDo) {
  const IniFile file = IniFile::Parse(
      "\xEF\xBB\xBF"
      "orphan=before any section\n"
      "[ Main ]\n"
      "; Name=commented out\n"
      "  Name  =  My script  \n"
      "Quoted=\"  kept blanks  \"\n"
      "Single='x'\n"
      "Half=\"open\n"
      "NoEquals\n"
      "Empty=\n"
      "Eq=a=b\n"
      "name=second key of the same name\n");
  struct Case {
    const char* key;
    const char* expected;
  } const cases[] = {
      {"Name", "My script"},  {"NAME", "My script"}, {"Quoted", "  kept blanks  "},
      {"Single", "x"},        {"Half", "\"open"},     {"Empty", ""},
      {"Eq", "a=b"},          {"NoEquals", "<none>"}, {"orphan", "<none>"},
  };
  ASSERT_NE(file.FindSection("main"), nullptr);
  for (const Case& c : cases)
    EXPECT_EQ(file.ReadString("MAIN", c.key, "<none>"), c.expected) << c.key;
  EXPECT_EQ(file.ReadString("Other", "Name", "<none>"), "<none>");
  EXPECT_EQ(file.SectionCount(), 1u);
}

TEST(IniFile, BrokenInputGivesWhatCanBeRead) {
  struct Case {
    const char* text;
    std::vector<std::string> sections;
  } const cases[] = {
      {"", {}},
      {"no sections at all\nkey=value\n", {}},
      {"[unclosed\nkey=value", {"unclosed"}},
      {"[]\n[  ]\n", {"", ""}},
      {"[a]\nk=v\n[b", {"a", "b"}},
      {"\r\n\r\n[x]]\r\n", {"x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(IniFile::Parse(c.text).SectionNames(), c.sections) << c.text;
}

TEST(IniFile, WritesKeysInOrderAndReadsBackWhatWasWritten) {
  IniFile file;
  file.WriteString("0", "Name", "  padded  ");
  file.WriteString("0", "Language", "JScript");
  file.WriteString("1", "Name", "\"quoted\"");
  file.WriteString("0", "name", "replaced in place");
  file.WriteString("1", "Multi", "line\r\nbreak");
  EXPECT_EQ(file.ToText(),
            "[0]\r\nName=replaced in place\r\nLanguage=JScript\r\n"
            "\r\n[1]\r\nName=\"\"quoted\"\"\r\nMulti=line  break\r\n");
  const IniFile again = IniFile::Parse(file.ToText());
  EXPECT_EQ(again.ReadString("1", "Name"), "\"quoted\"");
  IniFile padded;
  padded.WriteString("s", "k", "  padded  ");
  EXPECT_EQ(IniFile::Parse(padded.ToText()).ReadString("s", "k"), "  padded  ");
}

TEST(IniFile, SaveReplacesTheFileWholeAndLoadReadsIt) {
  TempDir dir;
  const fs::path path = dir / "list.config";
  std::ofstream(path) << "[old]\nk=v\n";
  ::chmod(path.c_str(), 0640);
  IniFile file;
  file.WriteString("@", "js", "JScript");
  file.Save(path.string());
  EXPECT_EQ(ReadFile(path), "[@]\r\njs=JScript\r\n");
  EXPECT_EQ(IniFile::Load(path.string()).ReadString("@", "JS"), "JScript");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(IniFile, SaveFailureThrowsAndKeepsTheOldFile) {
  TempDir dir;
  // The target is a non-empty folder: the rename over it fails.
  const fs::path blocked = dir / "blocked";
  fs::create_directories(blocked / "inside");
  IniFile file;
  file.WriteString("s", "k", "v");
  EXPECT_THROW(file.Save(blocked.string()), EFCreateError);
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_THROW(file.Save((dir / "missing" / "x.ini").string()), EFCreateError);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(IniFile, MissingOrUnreadableFileIsEmpty) {
  TempDir dir;
  EXPECT_EQ(IniFile::Load((dir / "none.ini").string()).SectionCount(), 0u);
  EXPECT_EQ(IniFile::Load(dir.Path().string()).SectionCount(), 0u);
}

}  // namespace
}  // namespace kx
