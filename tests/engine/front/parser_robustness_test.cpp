// Nothing a script contains may crash or hang the parser: deep nesting is
// a syntax error, and stray bytes, NULs, unterminated literals and comments
// and very long lines end in a tree or in an error with its position.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/front/fs_iilparser_messages.h"
#include "tests/engine/front/parser_test_support.h"

namespace kx {
namespace {

using test::Parse;
using test::ParseOutcome;

std::string Repeat(std::string_view piece, int count) {
  std::string text;
  text.reserve(piece.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// With PascalScript every failure records a message: program ends in a
// block whose main compound statement and final "." both carry one.
void ExpectTreeOrError(const ParseOutcome& outcome) {
  if (outcome.ok) {
    EXPECT_TRUE(outcome.tree.starts_with("<program>")) << outcome.tree.substr(0, 80);
    EXPECT_EQ(outcome.error, "");
  } else {
    EXPECT_NE(outcome.error, "");
    EXPECT_NE(outcome.location, "");
  }
}

TEST(ParserRobustness, DeepNestingIsASyntaxErrorNotACrash) {
  struct Case {
    std::string text;
    bool ok;
  };
  const Case cases[] = {
      {"begin x := " + Repeat("(", 100000) + "1" + Repeat(")", 100000) + " end.", false},
      {Repeat("begin ", 100000) + Repeat("end ", 100000) + ".", false},
      {"begin x := " + Repeat("f(", 100000) + Repeat(")", 100000) + " end.", false},
      {"begin " + Repeat("if a then ", 100000) + "x end.", false},
      {"begin x := " + Repeat("(", 150) + "1" + Repeat(")", 150) + " end.", true},
      {Repeat("begin ", 150) + Repeat("end ", 150) + ".", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const ParseOutcome outcome = Parse(c.text);
    EXPECT_EQ(outcome.ok, c.ok);
    if (!c.ok) {
      EXPECT_EQ(outcome.error, fs_messages::kNestingTooDeep);
      EXPECT_TRUE(outcome.location.starts_with("1:")) << outcome.location;
    }
  }
}

TEST(ParserRobustness, EveryStrayByteEndsInATreeOrAnError) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    std::string text = "begin x := 1; ";
    text += static_cast<char>(byte);
    text += " y := 'a";
    text += static_cast<char>(byte);
    text += "' end.";
    ExpectTreeOrError(Parse(text));
  }
}

TEST(ParserRobustness, MalformedTexts) {
  struct Case {
    std::string text;
    bool ok;
  };
  const Case cases[] = {
      {std::string("begin x := 1;\0 y := 2 end.", 26), true},  // a NUL is a blank
      {std::string("begin x := '\0' end.", 19), false},  // but it ends a quoted part
      {"begin x := 'abc\nend.", false},
      {"begin x := 'abc", false},
      {"begin { never closed", false},
      {"(* open", false},
      {"begin x := <never closed", false},
      {"begin x := #; end.", false},
      {"begin x := $; end.", false},
      {"begin x := 1e; end.", false},
      {"\xEF\xBB\xBF" "begin end.", false},
      {"begin " + std::string(1 << 20, 'a') + " end.", true},
      {"begin " + Repeat("a := b + 1; ", 100000) + "end.", true},
      {std::string(1 << 20, '\n') + "begin end.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const ParseOutcome outcome = Parse(c.text);
    EXPECT_EQ(outcome.ok, c.ok) << outcome.error << " at " << outcome.location;
    ExpectTreeOrError(outcome);
  }
}

// Seeds of the parser's fuzz target and inputs it found, parsed as the
// target does: the unit "self" is the input itself, "small"
// a fixed unit, any other unit empty.
TEST(ParserRobustness, FuzzInputsEndInATreeOrAnError) {
  const std::filesystem::path folder = std::filesystem::path(testing::ParserDataDir()) / "fuzz";
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string text = test::ReadFile(entry.path().string());
    TfsParserHost host;
    host.OnGetUnit = [&text](TfsParserHost&, const std::string& name, std::string& unit) {
      if (name == "self") unit = text;
      if (name == "small") unit = "uses 'self'; var v: Integer; begin v := 1 end.";
    };
    ExpectTreeOrError(Parse(text, &host));
    ++inputs;
  }
  EXPECT_GT(inputs, 0) << "no inputs in " << folder;
}

}  // namespace
}  // namespace kx
