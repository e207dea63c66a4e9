// String lists as scripts see them, row by row against tables that fpc's
// Classes unit wrote (classes_fpc/generate.sh): comma text both ways, text
// splitting, sort order, Find, Values and IndexOfName. Each table runs as
// one script; every value the script shows is written as LENGTH:TEXT, so
// values holding line breaks come back intact.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/lib/fs_iclassesrtti.h"
#include "tests/engine/runtime/lib/stdlib_runner.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using Fields = std::vector<std::string>;

fs::path TableDir() { return fs::path(__FILE__).parent_path() / "classes_fpc"; }

std::string Unescape(const std::string& field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      text += field[i];
      continue;
    }
    const char c = field[++i];
    text += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return text;
}

std::vector<Fields> ReadTable(const std::string& name) {
  std::ifstream in(TableDir() / name, std::ios::binary);
  std::vector<Fields> rows;
  for (std::string line; std::getline(in, line);) {
    Fields fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(Unescape(line.substr(start, tab - start)));
    fields.push_back(Unescape(line.substr(start)));
    rows.push_back(fields);
  }
  return rows;
}

// A Pascal literal for any bytes: quoted runs, control bytes as #N.
std::string Literal(const std::string& text) {
  std::string out;
  bool quoted = false;
  for (unsigned char c : text) {
    if (c < 32) {
      if (quoted) out += '\'';
      quoted = false;
      out += "#" + std::to_string(c);
    } else {
      if (!quoted) out += '\'';
      quoted = true;
      out += c == '\'' ? std::string("''") : std::string(1, static_cast<char>(c));
    }
  }
  if (quoted) out += '\'';
  return out.empty() ? "''" : out;
}

// The statements that fill L with the '|'-separated lines of a case.
std::string AddLines(const std::string& lines) {
  std::string code = "L.Clear;\n";
  if (lines.empty()) return code;
  std::size_t start = 0;
  for (std::size_t bar; ; start = bar + 1) {
    bar = lines.find('|', start);
    code += "L.Add(" + Literal(lines.substr(start, bar - start)) + ");\n";
    if (bar == std::string::npos) break;
  }
  return code;
}

// Runs one script per table: `statements` makes a row's code, `expected`
// the values the row must show. A row whose values end in L's line count
// and lines (OutLines) has the count at `linesAt`; -1 for none.
struct TableCase {
  const char* table;
  std::function<std::string(const Fields&)> statements;
  std::function<Fields(const Fields&)> expected;
  int linesAt = -1;
};

constexpr const char* kPrelude = R"(
var L: TStringList; I: Integer;
procedure Out(s: string); begin ShowMessage(IntToStr(Length(s)) + ':' + s); end;
procedure OutLines; var J: Integer;
begin Out(IntToStr(L.Count)); for J := 0 to L.Count - 1 do Out(L[J]); end;
begin
L := TStringList.Create;
)";

// Splits what the script showed back into values.
Fields ReadValues(const std::string& output) {
  Fields values;
  std::size_t at = 0;
  while (at < output.size()) {
    const std::size_t colon = output.find(':', at);
    if (colon == std::string::npos) break;
    const std::size_t length = std::stoul(output.substr(at, colon - at));
    values.push_back(output.substr(colon + 1, length));
    at = colon + 1 + length + 1;  // the message's own line break
  }
  return values;
}

Fields Tail(const Fields& f, std::size_t from) { return Fields(f.begin() + static_cast<std::ptrdiff_t>(from), f.end()); }

const TableCase kCases[] = {
    {"commatext_write.tsv",
     [](const Fields& f) {
       std::string code = "L.Clear;\n";
       for (std::size_t i = 1; i + 1 < f.size(); ++i) code += "L.Add(" + Literal(f[i]) + ");\n";
       return code + "Out(L.CommaText);\n";
     },
     [](const Fields& f) { return Fields{f.back()}; }},
    {"commatext_read.tsv",
     [](const Fields& f) { return "L.CommaText := " + Literal(f[0]) + ";\nOutLines;\n"; },
     [](const Fields& f) { return Tail(f, 1); }, 0},
    {"text_read.tsv",
     [](const Fields& f) { return "L.Text := " + Literal(f[0]) + ";\nOut(L.Text);\nOutLines;\n"; },
     [](const Fields& f) { return Tail(f, 1); }, 1},
    {"sort.tsv", [](const Fields& f) { return AddLines(f[0]) + "L.Sort;\nOutLines;\n"; },
     [](const Fields& f) { return Tail(f, 1); }, 0},
    {"find.tsv",
     [](const Fields& f) {
       return "L.Sorted := False;\n" + AddLines(f[0]) + "L.Sorted := True;\nif L.Find(" +
              Literal(f[1]) + ", I) then Out('1') else Out('0');\nOut(IntToStr(I));\n";
     },
     [](const Fields& f) { return Tail(f, 2); }},
    {"values.tsv",
     [](const Fields& f) {
       return "L.Sorted := False;\n" + AddLines(f[0]) + "Out(L.Values[" + Literal(f[1]) +
              "]);\nOut(IntToStr(L.IndexOfName(" + Literal(f[1]) + ")));\n";
     },
     [](const Fields& f) { return Tail(f, 2); }},
};

class FpcTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(FpcTable, EveryRowMatches) {
  classes_rtti::TFunctions::Register();
  const std::vector<Fields> rows = ReadTable(GetParam().table);
  ASSERT_FALSE(rows.empty()) << GetParam().table;
  std::string script = kPrelude;
  for (const Fields& row : rows) script += GetParam().statements(row);
  script += "L.Free;\nend.\n";
  testing::StdlibRun run = testing::RunWithStdlib(script);
  ASSERT_EQ(run.compileError, "");
  ASSERT_EQ(run.runError, "");
  const Fields shown = ReadValues(run.output);
  std::size_t at = 0;
  for (const Fields& row : rows) {
    const Fields want = GetParam().expected(row);
    // A row that shows lines says first how many.
    std::size_t count = want.size();
    if (const int n = GetParam().linesAt; n >= 0 && at + static_cast<std::size_t>(n) < shown.size())
      count = static_cast<std::size_t>(n) + 1 + std::stoul(shown[at + static_cast<std::size_t>(n)]);
    ASSERT_LE(at + count, shown.size()) << "row " << row[0];
    const Fields got(shown.begin() + static_cast<std::ptrdiff_t>(at),
                     shown.begin() + static_cast<std::ptrdiff_t>(at + count));
    EXPECT_EQ(got, want) << GetParam().table << ", case " << Literal(row[0]);
    at += count;
  }
  EXPECT_EQ(at, shown.size());
}

INSTANTIATE_TEST_SUITE_P(Tables, FpcTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TableCase>& info) {
                           std::string name = info.param.table;
                           name = name.substr(0, name.find('.'));
                           return name;
                         });

}  // namespace
}  // namespace kx
