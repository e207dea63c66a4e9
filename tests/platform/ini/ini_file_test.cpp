/*
 * Drives the INI reader and writer on text in memory and on files in a temporary folder. Parse,
 * Decode and Load turn text or bytes into ordered sections of key and value pairs, WriteString
 * edits them, and ToText, ToBytes and Save turn them back. The object remembers the encoding it
 * was read with, and that decides the bytes Save writes. Load answers a problem with an empty
 * object and a status, whereas a failed Save throws and must leave the old target in place. Tests
 * that touch the disk use their own folder, so counting its entries reveals leftover temporary
 * files.
 */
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

// Blanks around section names, keys and values are dropped, and then one matching pair of quotes,
// single or double, is removed; an unpaired quote stays. The line splits at its first equals sign,
// so Eq gives a=b. An empty value is still a value and does not bring in the default, while a line
// without an equals sign is no key. Of two keys with the same name the first is read.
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
  // The key above the first header must not have created a nameless section.
  EXPECT_EQ(file.SectionCount(), 1u);
}

// A header counts only if its closing bracket is on the same line, and the name ends at the first
// one, so "[x]]" is x. Empty brackets do make a section, with an empty name.
TEST(IniFile, BrokenInputGivesWhatCanBeRead) {
  struct Case {
    const char* text;
    std::vector<std::string> sections;
  } const cases[] = {
      {"", {}},
      {"no sections at all\nkey=value\n", {}},
      // A header cut short names no section: its keys belong to none.
      {"[unclosed\nkey=value", {}},
      {"[]\n[  ]\n", {"", ""}},
      {"[a]\nk=v\n[b", {"a"}},
      {"[a]\nk=v\n[1\nk=w\n", {"a"}},
      {"\r\n\r\n[x]]\r\n", {"x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(IniFile::Parse(c.text).SectionNames(), c.sections) << c.text;
}

// Values are written so that reading restores them. Outer blanks would be trimmed, so such a value
// is quoted, and a value already in quotes gets a second pair because reading strips one. A line
// break cannot be stored: CR and LF each become a blank. Writing a key again in another case
// replaces the value but keeps the position and the first spelling.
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
  // The unnamed stream closes at the end of the statement, so the content is on disk before Save
  // runs.
  std::ofstream(path) << "[old]\nk=v\n";
  ::chmod(path.c_str(), 0640);
  IniFile file;
  file.WriteString("@", "js", "JScript");
  file.Save(path.string());
  EXPECT_EQ(ReadFile(path), "[@]\r\njs=JScript\r\n");
  EXPECT_EQ(IniFile::Load(path.string()).ReadString("@", "JS"), "JScript");
  // This is mode 0640 as set above. Save puts a new file in place of the old one, so the
  // permissions have to be carried over explicitly.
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
  // The parent folder does not exist, and Save must not create it; the count below would then be
  // two.
  EXPECT_THROW(file.Save((dir / "missing" / "x.ini").string()), EFCreateError);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(IniFile, MissingOrUnreadableFileIsEmptyAndSaysWhich) {
  TempDir dir;
  // Starts with a value other than the expected one, so the check fails if Load leaves the status
  // untouched.
  IniReadStatus status = IniReadStatus::kRead;
  EXPECT_EQ(IniFile::Load((dir / "none.ini").string(), &status).SectionCount(), 0u);
  EXPECT_EQ(status, IniReadStatus::kMissing);
  // A folder exists but cannot be read as a file, which must be told apart from a missing one.
  EXPECT_EQ(IniFile::Load(dir.Path().string(), &status).SectionCount(), 0u);
  EXPECT_EQ(status, IniReadStatus::kUnreadable);
  // UTF-16 of an odd number of bytes is cut short: nothing is guessed.
  std::ofstream(dir / "odd.ini", std::ios::binary) << std::string("\xFF\xFE[\0a\0]", 7);
  // Two bytes of mark and five of text make two and a half units. The length is given explicitly
  // above because the literal contains NUL bytes.
  EXPECT_EQ(IniFile::Load((dir / "odd.ini").string(), &status).SectionCount(), 0u);
  EXPECT_EQ(status, IniReadStatus::kUnreadable);
  // An empty file also has no sections, but it was read successfully; only the status separates it
  // from the two failures above.
  std::ofstream(dir / "empty.ini", std::ios::binary) << "";
  IniFile::Load((dir / "empty.ini").string(), &status);
  EXPECT_EQ(status, IniReadStatus::kRead);
}

// UTF-16 bytes of ASCII text, with the byte-order mark.
std::string Utf16(std::string_view ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    // Little endian puts the character first and the zero byte second, so A is 41 00; big endian
    // swaps them. This works only for ASCII, where the high byte is zero.
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

// Saving normalises the layout but not the encoding: line ends become CR LF and a blank line
// separates the sections, while the byte-order mark and the unit order stay as they were read. A
// last line without a break is read as well and gets one when written.
TEST(IniFile, ReadsEveryLineEndAndUnicodeFileAndWritesItBackAsRead) {
  const std::string lf = "[s]\nName=A\n[t]\nName=B\n";
  const std::string crlf = "[s]\r\nName=A\r\n[t]\r\nName=B\r\n";
  const std::string cr = "[s]\rName=A\r[t]\rName=B\r";
  const std::string written = "[s]\r\nName=A\r\n\r\n[t]\r\nName=B\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    std::string written;  // Save's bytes for the same two sections
  } const cases[] = {
      {"LF", lf, TextEncoding::kAnsi, written},
      {"CR LF", crlf, TextEncoding::kAnsi, written},
      {"CR only", cr, TextEncoding::kAnsi, written},
      {"mixed", "[s]\rName=A\n[t]\r\nName=B", TextEncoding::kAnsi, written},
      {"UTF-8 BOM", "\xEF\xBB\xBF" + cr, TextEncoding::kUtf8Bom, "\xEF\xBB\xBF" + written},
      {"UTF-16 LE", Utf16(crlf, false), TextEncoding::kUtf16Le, Utf16(written, false)},
      {"UTF-16 BE", Utf16(cr, true), TextEncoding::kUtf16Be, Utf16(written, true)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const fs::path path = dir / "list.config";
    // The same path serves each case, so the file saved by the previous one has to be truncated.
    // Binary mode keeps the bytes exact.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    IniReadStatus status = IniReadStatus::kMissing;
    const IniFile file = IniFile::Load(path.string(), &status);
    EXPECT_EQ(status, IniReadStatus::kRead) << c.what;
    EXPECT_EQ(file.SectionNames(), (std::vector<std::string>{"s", "t"})) << c.what;
    EXPECT_EQ(file.ReadString("t", "Name"), "B") << c.what;
    EXPECT_EQ(file.Encoding(), c.encoding) << c.what;
    file.Save(path.string());
    EXPECT_EQ(ReadFile(path), c.written) << c.what;
  }
}

TEST(IniFile, UnicodeFileKeepsItsCharactersThroughTheCodePage) {
  // "Имя" in UTF-16 LE: read as the active code page (UTF-8) and back.
  const std::string bytes = std::string("\xFF\xFE[\0s\0]\0\n\0k\0=\0", 14) + "\x18\x04\x3C\x04\x4F\x04";
  // The lambda lets the result be const although Decode fills an output argument.
  const IniFile file = [&] {
    IniFile out;
    EXPECT_TRUE(IniFile::Decode(bytes, out));
    return out;
  }();
  EXPECT_EQ(file.ReadString("s", "k"), "Имя");
  // The single LF was read and CR LF is written, also after the last value. The three letters must
  // return as the same six bytes, low byte first: U+0418 is 18 04.
  EXPECT_EQ(file.ToBytes(), std::string("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0", 16) + std::string("\x18\x04\x3C\x04\x4F\x04\r\0\n\0", 10));
}

TEST(IniFile, SaveWritesThroughALinkAndLeavesAReadOnlyFileAlone) {
  TempDir dir;
  fs::create_directories(dir / "real");
  std::ofstream(dir / "real" / "list.config") << "[old]\n";
  // The relative target is resolved from the folder of the link, not from the working directory.
  fs::create_symlink("real/list.config", dir / "list.config");
  IniFile file;
  file.WriteString("0", "Name", "new");
  file.Save((dir / "list.config").string());
  // Renaming a new file over the link would replace the link itself and leave the real file old,
  // so Save has to resolve it first.
  EXPECT_TRUE(fs::is_symlink(dir / "list.config"));
  EXPECT_EQ(ReadFile(dir / "real" / "list.config"), "[0]\r\nName=new\r\n");

  const fs::path locked = dir / "locked.config";
  std::ofstream(locked) << "[mine]\n";
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
  // A rename needs write access to the folder only, not to the file, so it could replace a
  // read-only file. Save therefore has to refuse by itself.
  EXPECT_THROW(file.Save(locked.string()), EFCreateError);
  EXPECT_EQ(ReadFile(locked), "[mine]\n");
}

TEST(IniFile, AnInterruptedWriteLeavesOneTemporaryNameThatTheNextWriteTakes) {
  TempDir dir;
  const fs::path path = dir / "list.config";
  // What a killed write leaves: the temporary file, half written.
  std::ofstream(dir / "list.config.tmp") << "[0]\nNa";
  // The temporary name is fixed, the target's name plus .tmp, so a leftover is overwritten and
  // then renamed away. With a fresh name for each write, leftovers would pile up and the count at
  // the end would exceed one.
  IniFile file;
  file.WriteString("0", "Name", "x");
  file.Save(path.string());
  file.Save(path.string());
  EXPECT_EQ(ReadFile(path), "[0]\r\nName=x\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// Parsing and writing treat a repeated key differently. Parse keeps the first, so K7=late adds no
// pair and k7 still reads 7; WriteString replaces the value it finds.
TEST(IniFile, ManyKeysAndSectionsKeepOrderAndFirstWins) {
  std::string text = "[big]\n";
  for (int i = 0; i < 2000; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  text += "K7=late\n";
  const IniFile file = IniFile::Parse(text);
  ASSERT_EQ(file.Section(0).Pairs().size(), 2000u);
  EXPECT_EQ(file.ReadString("BIG", "k1999"), "1999");
  EXPECT_EQ(file.ReadString("big", "k7"), "7");
  IniFile written;
  // Section i lands at position i, so position 1999 below is the last one written.
  for (int i = 0; i < 2000; ++i) written.WriteString(std::to_string(i), "Name", "n");
  written.WriteString("1999", "name", "last");
  EXPECT_EQ(written.SectionCount(), 2000u);
  // One pair shows that "name" matched the existing "Name" and was not added beside it.
  EXPECT_EQ(written.Section(1999).Pairs().size(), 1u);
  EXPECT_EQ(written.ReadString("1999", "Name"), "last");
}

}  // namespace
}  // namespace kx
