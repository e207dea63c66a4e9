// `s := s + x` extends a string that only the variable holds instead of
// copying it on every pass: the body moves a logarithmic number of times.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/engine/runtime/script_runner.h"

namespace kx {
namespace {

// Mark records where the global s keeps its characters. It reads the
// variable directly: an argument would hold a second reference.
void DeclareMark(TfsScript& s, std::set<const char*>& addresses) {
  s.DeclareMethod("procedure Mark", "", "",
                  [&addresses, &s](TObject*, const ClassDesc*, const std::string&, Variant&) {
                    const Variant& x = s.FindItem("s")->Value();
                    if (x.Type() == varString) addresses.insert(x.AsString().data());
                    return Variant::Null();
                  });
}

TEST(StringAppend, UnsharedVariableGrowsInPlace) {
  struct Case {
    const char* name;
    const char* script;
    std::size_t maxMoves;  // at most this many distinct addresses over 2,000 appends
  };
  const Case cases[] = {
      {"global string",
       "var s: String; i: Integer; begin for i := 1 to 2000 do begin s := s + 'x'; Mark end; "
       "Print(Length(s)) end.",
       16},
      {"variant holding a string",
       "var s: Variant; i: Integer; begin s := ''; for i := 1 to 2000 do begin s := s + 'x'; Mark end; "
       "Print(Length(s)) end.",
       16},
      // A copy taken on each pass forces a fresh body every time.
      {"shared on every pass",
       "var s, t: String; i: Integer; begin for i := 1 to 2000 do begin t := s; s := s + 'x'; Mark end; "
       "Print(Length(t)) end.",
       2000},
  };
  for (const Case& c : cases) {
    std::set<const char*> addresses;
    testing::ScriptResult r = testing::RunScript(c.script, [&](TfsScript& s) {
      DeclareMark(s, addresses);
      s.DeclareMethod("function Length(x: String): Integer", "", "",
                      [](TObject*, const ClassDesc*, const std::string&, Variant& a) {
                        return Variant(static_cast<int>(VarToStr(a.GetElement({0})).size()));
                      });
    });
    ASSERT_TRUE(r.compiled) << c.name << ": " << r.error;
    EXPECT_EQ(r.runError, "") << c.name;
    EXPECT_LE(addresses.size(), c.maxMoves) << c.name;
    EXPECT_GE(addresses.size(), 2u) << c.name;
  }
}

}  // namespace
}  // namespace kx
