// The text formats of kxhost: escaped output fields and events-file lines.
#include <gtest/gtest.h>

#include <sstream>

#include "host/escape.h"
#include "host/events.h"

namespace kx::host {
namespace {

TEST(EscapeTest, SeparatorsAndBackslashesAreEscaped) {
  // Only tab, CR, LF and backslash change; UTF-8 letters and other control bytes pass through.
  // Doubling the backslash keeps the two cases apart: a real tab becomes \t, while a typed
  // backslash and t become \\t.
  const std::pair<std::string, std::string> cases[] = {
      {"plain text", "plain text"},
      {"a\tb", "a\\tb"},
      {"line1\r\nline2\n", "line1\\r\\nline2\\n"},
      {"C:\\new\\t", "C:\\\\new\\\\t"},  // a literal backslash-t is not a tab
      {"\\", "\\\\"},
      {"Grüße\v\x01", "Grüße\v\x01"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(EscapeField(in), out) << in;
}

TEST(EventsTest, LinesSplitAtTheFirstTab) {
  struct Case {
    std::string line;
    bool isEvent;
    std::string type, data;
  };
  // Only the first tab separates, so later ones stay in the data. One trailing CR is dropped
  // before the line is judged, which makes a lone CR count as empty. A tab with nothing before it
  // is still an event, with an empty type.
  const Case cases[] = {
      {"Finished\t/tmp/a.zip", true, "Finished", "/tmp/a.zip"},
      {"Finished\ta\tb", true, "Finished", "a\tb"},
      {"NoData", true, "NoData", ""},
      {"Empty\t", true, "Empty", ""},
      {"\tdata only", true, "", "data only"},
      {"Crlf\tx\r", true, "Crlf", "x"},
      {"a\\tb", true, "a\\tb", ""},  // no unescaping
      {"", false, "", ""},
      {"\r", false, "", ""},
  };
  for (const auto& c : cases) {
    Event e;
    ASSERT_EQ(ParseEventLine(c.line, e), c.isEvent) << c.line;
    // A refused line promises nothing about e.
    if (!c.isEvent) continue;
    EXPECT_EQ(e.type, c.type) << c.line;
    EXPECT_EQ(e.data, c.data) << c.line;
  }
}

TEST(EventsTest, StreamYieldsEventsInOrderAndSkipsEmptyLines) {
  std::istringstream in("one\t1\n\ntwo\t2\r\nthree");
  std::vector<std::string> seen;
  EXPECT_TRUE(ForEachEvent(in, [&](const Event& e) { seen.push_back(e.type + "=" + e.data); }));
  EXPECT_EQ(seen, (std::vector<std::string>{"one=1", "two=2", "three="}));
}

}  // namespace
}  // namespace kx::host
