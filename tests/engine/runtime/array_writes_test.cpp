// Element writes and growth of Variant arrays: an array that only one
// variable holds is changed in place, while assignment keeps its value
// semantics (a copy never sees later writes). Where(v) tells where the
// array's elements live, so a copy shows without any timing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/runtime/lib/fs_isysrtti.h"
#include "script_runner.h"

namespace kx {
namespace {

// The system library, and Where.
void Prepare(TfsScript& s) {
  TfsSysFunctions::Register();
  s.RegisterModules();
  // Scripts get the address of the first element as decimal text. They only compare two such texts
  // for equality: equal means the elements stayed where they were, different means they were
  // copied or moved.
  s.DeclareMethod("function Where(v: Variant): String", "", "",
                  [](TObject*, const ClassDesc*, const std::string&, Variant& a) {
                    const Variant array = a.GetElement({0});
                    // Starts at the array's own low bound, so an array that does not begin at 0
                    // still yields its first element.
                    const Variant* first = array.FindElement(array.LowBound(1));
                    return Variant(std::to_string(reinterpret_cast<std::uintptr_t>(first)));
                  });
}

testing::ScriptResult RunWithWhere(const std::string& text) { return testing::RunScript(text, Prepare); }

// Passing `a` by value to First lends the array to a parameter. The write after that call must
// still happen in place, so the parameter's hold has to end when the call returns.
TEST(ArrayWritesTest, AnUnsharedArrayIsWrittenInPlaceAndACopyKeepsItsValue) {
  const testing::ScriptResult r = RunWithWhere(R"(
var a, b: Variant; i, n: Integer; p: String;

function First(v: Variant): Integer;
begin
  Result := v[0];
end;

begin
  a := VarArrayCreate([0, 9], varVariant);
  p := Where(a);
  for i := 0 to 9 do a[i] := i * i;
  Print(Where(a) = p);
  n := Length(a);
  a[1] := 'x';
  Print(Where(a) = p);
  n := First(a);
  a[3] := n;
  Print(Where(a) = p);
  b := a;
  a[2] := 'y';
  Print(Where(a) = p);
  Print(Where(b) = p);
  Print(b[2]);
  Print(a[2]);
  Print(b[1]);
end.
)");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.runError, "");
  // After `b := a` both share the elements at p. Writing a[2] moves `a` (False) and leaves `b` at
  // p (True), so b[2] is still 2 * 2 = 4. b[1] is x because that write came before the copy.
  EXPECT_EQ(r.output, "True\nTrue\nTrue\nFalse\nTrue\n4\ny\nx\n");
}

TEST(ArrayWritesTest, GrowthIsInPlaceAndAFailedGrowthChangesNothing) {
  // p is taken after the growth to 11, so only the step from 11 to 12 has to keep the address; the
  // first growth may move the elements.
  const testing::ScriptResult r = RunWithWhere(R"(
var a, b: Variant; p: String;
begin
  a := VarArrayCreate([0, 9], varVariant);
  a[1] := 'x';
  SetLength(a, 11);
  p := Where(a);
  SetLength(a, 12);
  Print(Where(a) = p);
  b := a;
  SetLength(b, 3);
  Print(Length(a));
  Print(Length(b));
  Print(a[1]);
  try
    SetLength(a, 100000000);
  except
    Print('refused');
  end;
  Print(Length(a));
  Print(a[1]);
end.
)");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.runError, "");
  // Shrinking `b` to 3 leaves `a` at 12. The huge SetLength raises an error that the script
  // catches, and `a` keeps both its length and its x.
  EXPECT_EQ(r.output, "True\n12\n3\nx\nrefused\n12\nx\n");
}

TEST(ArrayWritesTest, WritesThroughRoutinesAndDimensionsKeepValueSemantics) {
  const testing::ScriptResult r = RunWithWhere(R"(
var a, b, m, c, t: Variant;

procedure Put(var v: Variant; i: Integer; x: Variant);
begin
  v[i] := x;
end;

procedure Grow(var v: Variant);
begin
  SetLength(v, Length(v) + 1);
end;

{ Reads its own parameter after the inner calls returned. }
function Sum(v: Variant; i: Integer): Integer;
begin
  if i < 0 then
    Result := 0
  else
    Result := Sum(v, i - 1) + v[i];
end;

begin
  a := VarArrayCreate([0, 2], varVariant);
  b := a;
  Put(a, 0, 'z');
  Print(a[0]);
  Print(VarType(b[0]));
  Grow(a);
  Print(Length(a));
  Print(Length(b));
  m := VarArrayCreate([0, 2, 0, 2], varVariant);
  m[1, 1] := 5;
  c := m;
  m[1, 1] := 6;
  Print(c[1, 1]);
  Print(m[1, 1]);
  t := VarArrayCreate([0, 3], varInteger);
  t[0] := '12';
  Print(t[0] + 1);
  t[1] := 2;
  t[2] := 3;
  Print(Sum(t, 3));
end.
)");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.runError, "");
  // b[0] prints 0, the type code of an empty value, since Put changed only `a`. Grow takes `a`
  // from 3 to 4 while `b` stays at 3. In the Integer array '12' counts as 12, giving 13, and the
  // Sum is 12 + 2 + 3 plus 0 for the unwritten t[3], which is 17.
  EXPECT_EQ(r.output, "z\n0\n4\n3\n5\n6\n13\n17\n");
}

}  // namespace
}  // namespace kx
