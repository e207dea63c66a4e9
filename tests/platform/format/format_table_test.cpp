// The run-time formatting against the table in data/format_cases.tsv,
// made by data/gen_tables.sh from a second implementation of the same
// languages. Rows whose note is "platform..." or "message" hold the
// platform's answer where that implementation differs.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/format/edit_mask.h"
#include "platform/format/float_picture.h"
#include "platform/format/format_text.h"
#include "platform/format/text_to_value.h"
#include "platform/locale/date_text.h"
#include "platform/locale/number_text.h"

namespace kx {
namespace {

// One table line of seven tab-separated fields. The family selects the test that runs it, and
// outcome is "=" for a result or "!" for an exception message. The line number serves only to
// locate a failing row.
struct Row {
  std::string family, settings, pattern, arguments, outcome, result, note;
  int line = 0;
};

// Turns \t and \n into tab and line feed; after a backslash, another character stands for itself,
// so a doubled backslash gives one. A lone backslash at the very end has nothing to escape and is
// kept.
std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
  }
  return out;
}

std::vector<Row> LoadRows() {
  // Found relative to this source file, so the working directory does not matter, but the source
  // tree must still be where it was at compile time.
  const auto path = std::filesystem::path(__FILE__).parent_path() / "data" / "format_cases.tsv";
  std::ifstream in(path);
  std::vector<Row> rows;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Splits on raw tabs before anything is unescaped, so a tab written as \t stays inside its
    // field. Empty fields are kept, and the text after the last tab is added below the loop.
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    // A line with the wrong number of fields is reported and then skipped, since the code below
    // indexes up to fields[6].
    if (fields.size() != 7) ADD_FAILURE() << "line " << number << " has " << fields.size() << " fields";
    if (fields.size() != 7) continue;
    rows.push_back({fields[0], fields[1], Unescape(fields[2]), Unescape(fields[3]), fields[4],
                    Unescape(fields[5]), fields[6], number});
  }
  return rows;
}

// Loads the table on first use and shares it between the tests, so a malformed line is reported
// once, in whichever test asks first.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = LoadRows();
  return rows;
}

// The two settings the table was made under.
FormatSettings SettingsFor(const std::string& name) {
  // The currency fields are set explicitly for both settings; "de" then replaces some of them. A
  // name other than "de" gets the English values.
  FormatSettings s = FormatSettings::English();
  s.CurrencyFormat = 0;
  s.NegCurrFormat = 0;
  s.CurrencyDecimals = 2;
  if (name == "de") {
    s.ShortDateFormat = "dd/mm/yyyy";
    s.LongTimeFormat = "hh:nn:ss";
    s.ShortTimeFormat = "hh:nn";
    s.DateSeparator = '.';
    s.DecimalSeparator = ',';
    s.ThousandSeparator = '.';
    s.CurrencyString = "EUR";
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
  }
  return s;
}

// "d:HEXBITS~readable" to the double it names.
double DoubleOf(const std::string& arg) {
  // Skips "d:" and reads exactly 16 hex digits as the bit pattern, so no decimal rounding enters:
  // 3FF0000000000000 is 1.0. The readable tail is ignored.
  return std::bit_cast<double>(std::stoull(arg.substr(2, 16), nullptr, 16));
}

// Empty text means no arguments, not one empty argument. The row has already been unescaped by
// now, so a bar inside an argument could not be protected from the split.
std::vector<std::string> SplitArgs(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::size_t start = 0;
  for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
    out.push_back(text.substr(start, bar - start));
  out.push_back(text.substr(start));
  return out;
}

std::vector<TVarRec> Records(const std::string& text) {
  std::vector<TVarRec> list;
  for (const std::string& a : SplitArgs(text)) {
    // An argument is a letter, a colon and the value, so "s:" is an empty string. An argument
    // shorter than two characters would make substr throw.
    const std::string value = a.substr(2);
    TVarRec r;
    switch (a[0]) {
      // Plain integers keep the record's default kind; the other letters set theirs.
      case 'i': r.integer = std::stoi(value); break;
      case 'I':
        r.kind = TVarRec::vtInt64;
        r.integer = std::stoll(value);
        break;
      case 'd':
        r.kind = TVarRec::vtExtended;
        r.extended = DoubleOf(a);
        break;
      case 's':
        r.kind = TVarRec::vtString;
        r.text = value;
        break;
      case 'b':
        r.kind = TVarRec::vtBoolean;
        r.boolean = value == "1";
        break;
      default: ADD_FAILURE() << "unknown argument " << a;
    }
    list.push_back(r);
  }
  return list;
}

// Writes the same form as the table: "d:" and 16 upper-case hex digits, 18 characters plus the
// terminator, which fits the buffer. Comparing bits also tells 0.0 from -0.0.
std::string BitsText(double value) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "d:%016llX", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  return buf;
}

using Runner = std::function<std::string(const Row&, const FormatSettings&)>;

// Runs every row of `family`; the answer is the text, or "!" and the
// message of the exception. Floats compare by their bits.
void CheckFamily(const std::string& family, const Runner& run) {
  int count = 0;
  for (const Row& row : Rows()) {
    if (row.family != family) continue;
    ++count;
    const FormatSettings settings = SettingsFor(row.settings);
    std::string got;
    try {
      // The prefix keeps results and errors apart: a text that happens to equal an error message
      // still cannot match a row that expects the exception.
      got = "=" + run(row, settings);
    } catch (const Exception& e) {
      got = std::string("!") + e.what();
    }
    std::string want = row.outcome + row.result;
    // A float result in the table carries a readable tail after its bits. The first 18 characters
    // are "d:" and the 16 digits, which is what BitsText produces.
    if (row.outcome == "=" && row.result.rfind("d:", 0) == 0) want = "=" + row.result.substr(0, 18);
    EXPECT_EQ(got, want) << "line " << row.line << ": " << family << " [" << row.settings << "] pattern '"
                         << row.pattern << "' args '" << row.arguments << "'";
  }
  // Without this check, a misspelt family name or a table that failed to load would pass with
  // nothing compared.
  EXPECT_GT(count, 0) << "no rows for " << family;
}

TEST(FormatTable, Format) {
  CheckFamily("Format", [](const Row& r, const FormatSettings& s) {
    return Format(r.pattern, Records(r.arguments), s);
  });
}

TEST(FormatTable, FormatFloat) {
  CheckFamily("FormatFloat", [](const Row& r, const FormatSettings& s) {
    return FormatFloat(r.pattern, DoubleOf(r.arguments), s);
  });
}

TEST(FormatTable, FormatDateTime) {
  CheckFamily("FormatDateTime", [](const Row& r, const FormatSettings& s) {
    return FormatDateTime(r.pattern, DoubleOf(r.arguments), s);
  });
}

TEST(FormatTable, FormatMaskText) {
  CheckFamily("FormatMaskText", [](const Row& r, const FormatSettings& s) {
    // Drops the two-character type tag, as the function takes the bare text.
    return FormatMaskText(r.pattern, r.arguments.substr(2), s);
  });
}

TEST(FormatTable, TextToFloatAndDates) {
  // These readers share one signature, so a table of pointers can drive them. Each family still
  // gets its own row count check.
  const std::map<std::string, double (*)(const std::string&, const FormatSettings&)> readers = {
      {"StrToFloat", &StrToFloat}, {"StrToDate", &StrToDate},
      {"StrToTime", &StrToTime},   {"StrToDateTime", &StrToDateTime}};
  for (const auto& [family, read] : readers) {
    CheckFamily(family, [read = read](const Row& r, const FormatSettings& s) {
      return BitsText(read(r.arguments.substr(2), s));
    });
  }
}

TEST(FormatTable, FloatsAndDatesToText) {
  const std::map<std::string, std::string (*)(double, const FormatSettings&)> writers = {
      {"DateToStr", &DateToStr}, {"TimeToStr", &TimeToStr}, {"DateTimeToStr", &DateTimeToStr}};
  for (const auto& [family, write] : writers) {
    CheckFamily(family, [write = write](const Row& r, const FormatSettings& s) {
      return write(DoubleOf(r.arguments), s);
    });
  }
  // Kept out of the table above because this function takes a third argument, the number of
  // digits.
  CheckFamily("FloatToStr", [](const Row& r, const FormatSettings& s) {
    return FloatToStr(DoubleOf(r.arguments), s, 15);
  });
}

}  // namespace
}  // namespace kx
