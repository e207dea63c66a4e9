// BuildSyntaxTree on generated PascalScript: lines per second and peak heap
// by file size (growth must be linear), and time by nesting depth.
//   parse_bench --benchmark_counters_tabular=true
//   KX_PARSE_FILE=parse.pas parse_bench --benchmark_filter=ParseFile
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "engine/front/fs_iilparser.h"
#include "engine/front/fs_ipascal.h"

// Heap accounting for the peak-memory figure: every allocation of the
// process goes through these.
namespace {
// Bytes currently allocated, counted as the sizes callers asked for, without the header that
// operator new adds. Atomic, because allocations from different threads update the same counter.
std::atomic<std::size_t> g_current{0};
// Highest value of g_current since the last reset. Account only ever raises it, so a benchmark
// that wants the peak of one section must first store the current level here.
std::atomic<std::size_t> g_peak{0};

// Out of line, so the compiler does not pair it with operator delete.
[[gnu::noinline]] void RawFree(void* block) { std::free(block); }

// The loop raises the peak without a lock. A failed compare_exchange_weak reloads peak with the
// value another thread stored, so the loop ends either when this thread's figure is in or when a
// higher one is already there.
void Account(std::size_t size) {
  const std::size_t now = g_current.fetch_add(size) + size;
  std::size_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}
}  // namespace

// Puts the requested size in a header in front of the block, so that operator delete can subtract
// the same amount. If max_align_t takes 32 bytes, a request for 100 allocates 132 and returns the
// address 32 bytes in; a whole max_align_t is used, not just a size_t, to keep the result aligned
// for ordinary types.
void* operator new(std::size_t size) {
  void* block = std::malloc(size + sizeof(std::max_align_t));
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  Account(size);
  return static_cast<char*>(block) + sizeof(std::max_align_t);
}
void operator delete(void* pointer) noexcept {
  // Deleting null is legal, and there is no header in front of it to read.
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
  // The size must be read before the block is freed, since it lives inside it.
  g_current.fetch_sub(*static_cast<std::size_t*>(block));
  RawFree(block);
}
// The size passed by the compiler is ignored; the header already holds it, and both forms must
// subtract the same figure.
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace {

// One function and one procedure, 54 lines, using every statement kind,
// declarations with arrays and initial values, and nested expressions.
std::string RoutinePair(int n) {
  // The number makes the routine names unique and varies the constants, so a program can hold many
  // pairs without a duplicate declaration.
  const std::string k = std::to_string(n);
  return "function F" + k + "(x: Integer; var y: Integer; const z: string = 'q'): Integer;\n"
         "const\n"
         "  Limit = " + k + " * 2 + $1F;\n"
         "var\n"
         "  a, b, k: Integer;\n"
         "  s: string;\n"
         "  grid: array[0..9, 3] of Double;\n"
         "begin\n"
         "  a := x + " + k + " mod 97;\n"
         "  b := 0;\n"
         "  if (a mod 2 = 0) and not (a > Limit) then\n"
         "    b := a div 2\n"
         "  else\n"
         "    b := a * 3 + 1;\n"
         "  for k := 1 to " + k + " mod 5 + 2 do\n"
         "  begin\n"
         "    if k = 4 then\n"
         "      Continue;\n"
         "    b := b + k * (a - (k + 1) * (b - 2));\n"
         "  end;\n"
         "  for k := 9 downto 0 do grid[k, 0] := k / 2.5e1;\n"
         "  while b > 100 do\n"
         "    b := b - 100;\n"
         "  case b mod 3 of\n"
         "    0: b := b + " + k + " mod 7;\n"
         "    1, 2..3: b := b + " + k + " mod 11;\n"
         "  else\n"
         "    b := b + " + k + " mod 13;\n"
         "  end;\n"
         "  s := IntToStr(b) + 'it''s' + #13#10;\n"
         "  repeat\n"
         "    s := s + 'x';\n"
         "  until Length(s) >= 5;\n"
         "  try\n"
         "    b := b + Length(s);\n"
         "  finally\n"
         "    b := b + 1;\n"
         "  end;\n"
         "  try\n"
         "    List.Items[b].Caption := <Form.Edit" + k + ".Text>;\n"
         "  except\n"
         "    Exit;\n"
         "  end;\n"
         "  with List, Form.Controls[0] do\n"
         "    Caption := s;\n"
         "  Result := b;\n"
         "  if Result > 1000 then\n"
         "    Exit;\n"
         "  Result := Result mod 1000;\n"
         "end;\n"
         "\n"
         "procedure P" + k + ";\n"
         "begin Total := Total + " + k + " mod 3 end;\n"
         "\n";
}

// Must equal the count of newlines RoutinePair emits, the blank ones included; GenerateProgram
// sizes its output by it.
constexpr int kLinesPerPair = 54;

// A program of about the given number of lines.
std::string GenerateProgram(int lines) {
  // Each pair costs 54 lines of routines and 2 lines of calls in the main block. For 1000 lines,
  // 1000 / 56 + 1 gives 18 pairs, which is 1008 lines plus 8 fixed ones, 1016 in all. The + 1
  // rounds up and guarantees a pair even for tiny sizes.
  const int pairs = lines / (kLinesPerPair + 2) + 1;
  std::string text = "program parse;\n\nvar\n  Total: Integer;\n\n";
  for (int n = 1; n <= pairs; ++n) text += RoutinePair(n);
  text += "begin\n  Total := 0;\n";
  for (int n = 1; n <= pairs; ++n)
    text += "  Total := Total + F" + std::to_string(n) + "(" + std::to_string(n) + ", Total);\n  P" +
            std::to_string(n) + ";\n";
  text += "end.\n";
  return text;
}

int CountLines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// Turns a rejected source into a benchmark error carrying the parser's message and position, so a
// failed parse is not reported as a fast one.
void ParseOrFail(benchmark::State& state, kx::TfsILParser& parser, kx::TfsParserHost& host, const std::string& text) {
  if (!parser.BuildSyntaxTree(text))
    state.SkipWithError((host.ErrorText + " at " + host.ErrorLocation).c_str());
}

void BM_BuildSyntaxTree(benchmark::State& state) {
  const std::string text = GenerateProgram(static_cast<int>(state.range(0)));
  kx::TfsParserHost host;
  kx::TfsILParser parser(host);
  // Loaded once, outside the loop, so the grammar's cost stays out of the parse time;
  // BM_LoadGrammar measures it separately.
  parser.LoadGrammar(kx::kPascalScriptLanguage);
  std::size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    parser.SyntaxTree().Root()->Clear();  // measure each parse from the same state
    // The generated text, the grammar and the parser are already on the heap here; subtracting
    // this level later leaves only what the parse itself adds.
    const std::size_t before = g_current.load();
    g_peak.store(before);
    state.ResumeTiming();
    ParseOrFail(state, parser, host, text);
    state.PauseTiming();
    // Read while the timer is stopped and before the next Clear. The largest growth over all
    // iterations is kept.
    peak = std::max(peak, g_peak.load() - before);
    state.ResumeTiming();
  }
  const int lines = CountLines(text);
  state.counters["lines"] = lines;
  // The library multiplies the line count by the iterations and divides by the time: 1016 lines
  // parsed in 2 ms show as 508,000 per second. A figure that stays level from size to size means
  // linear growth.
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  state.counters["source_MiB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_BuildSyntaxTree)->Arg(1000)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Destroying the syntax tree of a parse: its elements are freed in bulk,
// so this is a small fraction of the parse.
void BM_DestroySyntaxTree(benchmark::State& state) {
  const std::string text = GenerateProgram(static_cast<int>(state.range(0)));
  kx::TfsParserHost host;
  kx::TfsILParser parser(host);
  parser.LoadGrammar(kx::kPascalScriptLanguage);
  for (auto _ : state) {
    // The parse only supplies a tree to destroy, so it runs with the timer stopped and Clear alone
    // is measured.
    state.PauseTiming();
    ParseOrFail(state, parser, host, text);
    state.ResumeTiming();
    parser.SyntaxTree().Root()->Clear();
  }
  state.counters["lines"] = CountLines(text);
}
BENCHMARK(BM_DestroySyntaxTree)->Arg(20000)->Unit(benchmark::kMillisecond);

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// One expression nested depth levels deep in parentheses, and a statement
// nested as deep in begin ... end.
void BM_NestedParentheses(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  // Depth 2 gives "begin x := (a + (a + 1)) end.", so the text grows in proportion to the depth.
  const std::string text = "begin x := " + Repeat("(a + ", depth) + "1" + Repeat(")", depth) + " end.";
  kx::TfsParserHost host;
  kx::TfsILParser parser(host);
  parser.LoadGrammar(kx::kPascalScriptLanguage);
  for (auto _ : state) ParseOrFail(state, parser, host, text);
  // Inverting the rate gives seconds per nesting level: 100 levels parsed in 50 microseconds show
  // as 0.5 microseconds each. A value that rises with depth means the cost grows faster than the
  // nesting.
  state.counters["per_level"] =
      benchmark::Counter(depth, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NestedParentheses)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Arg(350)->Unit(benchmark::kMicrosecond);

void BM_NestedBegin(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  // Every level opens with a statement of its own and closes with "end;". The last "end." belongs
  // to the outermost "begin ", which is put in front at the call below.
  const std::string text = Repeat("begin x := 1; ", depth) + Repeat("end; ", depth) + "end.";
  kx::TfsParserHost host;
  kx::TfsILParser parser(host);
  parser.LoadGrammar(kx::kPascalScriptLanguage);
  for (auto _ : state) ParseOrFail(state, parser, host, "begin " + text);
  state.counters["per_level"] =
      benchmark::Counter(depth, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NestedBegin)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Arg(300)->Unit(benchmark::kMicrosecond);

// The file named by KX_PARSE_FILE (e.g. the generated 20,000-line script),
// to set against other tools on the same file; skipped when unset.
void BM_ParseFile(benchmark::State& state) {
  const char* path = std::getenv("KX_PARSE_FILE");
  if (path == nullptr) {
    state.SkipWithError("KX_PARSE_FILE not set");
    return;
  }
  // Binary mode keeps line endings as they are in the file, so the parser sees its exact bytes.
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  kx::TfsParserHost host;
  kx::TfsILParser parser(host);
  parser.LoadGrammar(kx::kPascalScriptLanguage);
  for (auto _ : state) ParseOrFail(state, parser, host, text);
  state.counters["lines"] = CountLines(text);
}
BENCHMARK(BM_ParseFile)->Unit(benchmark::kMillisecond);

void BM_LoadGrammar(benchmark::State& state) {
  kx::TfsParserHost host;
  for (auto _ : state) {
    // Built anew in each iteration so that every load starts from a fresh parser; its construction
    // and destruction are therefore part of the time.
    kx::TfsILParser parser(host);
    parser.LoadGrammar(kx::kPascalScriptLanguage);
  }
}
BENCHMARK(BM_LoadGrammar)->Unit(benchmark::kMicrosecond);

}  // namespace
