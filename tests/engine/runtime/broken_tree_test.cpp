// Broken syntax trees: a tree with any one element cut out must compile
// to an error or to a program that runs or fails cleanly, never crash.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/compiler/fs_ilcompiler.h"
#include "engine/front/fs_xml.h"
#include "platform/classes/stream.h"
#include "tests/engine/runtime/script_runner.h"

namespace kx {
namespace {

const char* kProgram = R"(
var i, n: Integer; s: String; a: array[1..3] of Integer; t: TThing;
function Twice(x: Integer = 2): Integer; begin Result := x * 2 end;
procedure Swap(var p, q: Integer); var k: Integer; begin k := p; p := q; q := k end;
begin
  n := 0;
  for i := 1 to 3 do begin a[i] := Twice(i); n := n + a[i] end;
  s := 'abc'; s[2] := 'x';
  if (n > 3) and not (n = 5) then Print(n) else Print(s);
  case n of 1..3: Print(1); 12: Print(2) else Print(3) end;
  while n > 10 do n := n - 1;
  repeat n := n + 1 until n >= 12;
  try Swap(n, i) except Print(ExceptionMessage) end;
  t := TThing.Create(1);
  with t do Count := Count + n;
  Print(t.Count);
  Print(Auto.Add(1, 2));
end.
)";

// Every element of the tree in document order.
void Collect(TfsXMLItem* e, std::vector<TfsXMLItem*>& out) {
  for (int i = 0; i < e->Count(); ++i) {
    out.push_back(e->Items(i));
    Collect(e->Items(i), out);
  }
}

TEST(BrokenTreeTest, AnyElementCutOutCompilesOrFailsCleanly) {
  TfsScript producer;
  std::string producedOut;
  testing::DeclareTestVocabulary(producer, producedOut);
  TfsILParser parser(producer);
  parser.LoadGrammar("PascalScript");
  ASSERT_TRUE(parser.BuildSyntaxTree(kProgram)) << producer.ErrorText;
  TMemoryStream original;
  parser.SyntaxTree().SaveToStream(original);

  std::vector<TfsXMLItem*> all;
  Collect(parser.SyntaxTree().Root(), all);
  ASSERT_GT(all.size(), 50u);
  int compiled = 0;
  for (std::size_t cut = 0; cut < all.size(); ++cut) {
    TfsXMLDocument broken;
    TMemoryStream copy(original.Bytes());
    broken.LoadFromStream(copy);
    std::vector<TfsXMLItem*> items;
    Collect(broken.Root(), items);
    delete items[cut];  // leaves its parent's list
    TMemoryStream tree;
    broken.SaveToStream(tree);
    tree.SetPosition(0);

    std::string out;
    TfsScript s;
    s.SetTreeCompiler(&SyntaxTreeCompiler());
    testing::DeclareTestVocabulary(s, out);
    if (!s.LoadSyntaxTree(tree)) continue;
    ++compiled;
    // A cut loop body may leave a loop that never ends: a watchdog stops it.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
      for (int i = 0; i < 20 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (!done) s.RequestStop();
    });
    try {
      RunOnScriptStack([&] { s.RunMain(); });
    } catch (const Exception&) {
      // a clean run-time error is fine
    } catch (const EScriptStopped&) {
      // so is a loop that had to be stopped
    }
    done = true;
    watchdog.join();
  }
  EXPECT_GT(compiled, 0);
}

}  // namespace
}  // namespace kx
