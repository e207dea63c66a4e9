// Run-time speed of small scripts: each program is parsed and compiled
// once, then its main block runs once per iteration, so the figures are
// the interpreter's alone (no start-up, no parse). Scale matches the
// shared benchmark programs at a fraction of their size, which keeps the
// binary usable under valgrind --tool=callgrind.
//
//   runtime_scripts_bench [--benchmark_filter=Fib]
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "engine/compiler/fs_icompile_script.h"
#include "engine/front/fs_iilparser.h"
#include "engine/front/fs_ipascal.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_ithread.h"
#include "engine/runtime/lib/fs_isysrtti.h"
#include "platform/dialogs/message_box.h"

namespace {

using kx::TfsScript;

constexpr const char* kFib = R"(
function Fib(n: Integer): Integer;
begin
  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);
end;
begin
  ShowMessage(IntToStr(Fib(20)));
end.)";

constexpr const char* kLoop = R"(
var i, s: Integer;
begin
  s := 0;
  for i := 1 to 1000000 do s := s + (i * i) mod 7;
  ShowMessage(IntToStr(s));
end.)";

constexpr const char* kSieve = R"(
var flags: array[0..199999] of Boolean;
    i, j, count: Integer;
begin
  for i := 0 to 199999 do flags[i] := True;
  count := 0;
  for i := 2 to 199999 do
    if flags[i] then
    begin
      Inc(count);
      j := i + i;
      while j <= 199999 do begin flags[j] := False; j := j + i; end;
    end;
  ShowMessage(IntToStr(count));
end.)";

constexpr const char* kStrings = R"(
var s: String; i: Integer;
begin
  s := '';
  for i := 1 to 20000 do s := s + IntToStr(i);
  ShowMessage(IntToStr(Length(s)));
end.)";

// The last text ShowMessage wrote: checked so that a broken script cannot
// pass for a fast one.
std::string& LastMessage() {
  static std::string text;
  return text;
}

void RunCompiled(benchmark::State& state, const char* source, const char* expected) {
  kx::TfsSysFunctions::Register();
  kx::SetMessageSink([](std::string_view text) { LastMessage() = std::string(text); });
  TfsScript script;
  script.RegisterModules();
  const kx::TfsCompileOutcome compiled = kx::CompileScript(script, source);
  if (!compiled.ok) {
    state.SkipWithError(("compile: " + compiled.Describe()).c_str());
    return;
  }
  for (auto _ : state) {
    LastMessage().clear();
    kx::RunOnScriptStack([&] { script.RunMain(); });
  }
  if (LastMessage() != expected) state.SkipWithError(("wrong output: " + LastMessage()).c_str());
}

void BM_Fib20(benchmark::State& s) { RunCompiled(s, kFib, "6765"); }
void BM_Loop1M(benchmark::State& s) { RunCompiled(s, kLoop, "1999999"); }
void BM_Sieve200k(benchmark::State& s) { RunCompiled(s, kSieve, "17984"); }
void BM_Strings20k(benchmark::State& s) { RunCompiled(s, kStrings, "88894"); }

BENCHMARK(BM_Fib20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Loop1M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sieve200k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Strings20k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
