// Flat expressions of any length, as generators write them: typed,
// evaluated and freed without native recursion as deep as the chain, with
// the chain's left-to-right order of evaluation kept across the segments
// it is cut into.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/runtime/script_runner.h"

namespace kx {
namespace {

struct ChainCase {
  const char* name;
  std::string declaration;  // of x
  std::string head;         // the first operand
  std::string link;         // operator and operand, repeated
  std::string tail;         // after the last link
  std::string printed;
};

std::string Repeat(const std::string& text, int times) {
  std::string out;
  out.reserve(text.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

constexpr int kOperands = 120000;  // past the length where native recursion died

class LongChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(LongChainTest, CompilesAndEvaluatesInOrder) {
  const ChainCase& c = GetParam();
  const std::string text = "var x: " + c.declaration + "; n: Integer;\n" +
                           "function F: Integer; begin n := n + 1; Result := n; end;\n" +
                           "begin x := " + c.head + Repeat(c.link, kOperands) + c.tail +
                           "; Print(x); end.";
  testing::ScriptResult r = testing::RunScript(text);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.runError, "");
  EXPECT_EQ(r.output, c.printed + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Chains, LongChainTest,
    ::testing::Values(
        ChainCase{"Sum", "Integer", "0", " + 1", "", "120000"},
        ChainCase{"MixedSigns", "Integer", "1", " - 1 + 1", " * 3", "3"},
        ChainCase{"And", "Boolean", "True", " and True", " and False", "False"},
        ChainCase{"Equal", "Boolean", "True", " = True", "", "True"},
        ChainCase{"Concat", "String", "''", " + 'ab'", " + 'c'", Repeat("ab", kOperands) + "c"},
        // Each call sees the calls before it: F * 10 counts up from 1.
        ChainCase{"CallsInOrder", "Integer", "F", " - F + F", "", "120001"}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx
