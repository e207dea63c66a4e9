// Costs of the Variant operations that the script engine performs on every
// expression: copying, arithmetic, comparison and string concatenation.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/variant/variant.h"

namespace kx {
namespace {

// The copy is created and destroyed within each iteration, so the time covers both; the other copy
// benchmarks work the same way.
void BM_CopyInteger(benchmark::State& state) {
  const Variant source(42);
  for (auto _ : state) {
    Variant copy = source;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyInteger);

void BM_CopyString(benchmark::State& state) {
  // The range sets the text length, 8 or 1000 characters; comparing the two shows how far the cost
  // of a copy depends on length.
  const Variant source(std::string(static_cast<std::size_t>(state.range(0)), 'x'));
  for (auto _ : state) {
    Variant copy = source;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyString)->Arg(8)->Arg(1000);

void BM_CopyArray(benchmark::State& state) {
  // An array with bounds 0 and 99 whose elements are Variants themselves.
  const Variant source = Variant::CreateArray({{0, 99}}, varVariant);
  for (auto _ : state) {
    Variant copy = source;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyArray);

void BM_AddIntegers(benchmark::State& state) {
  Variant a(12345);
  const Variant b(3);
  for (auto _ : state) {
    // Makes the compiler assume that a may have changed, so it cannot compute the sum once and
    // reuse it. That is why a is not const here or in the other benchmarks that do this.
    benchmark::DoNotOptimize(a);
    Variant r = a + b;
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_AddIntegers);

void BM_AddDoubles(benchmark::State& state) {
  Variant a(1.5);
  const Variant b(2.25);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    Variant r = a + b;
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_AddDoubles);

// An integer plus a double, 7 + 0.5, to set the cost of mixed operand types against the two
// same-type additions above.
void BM_AddMixed(benchmark::State& state) {
  Variant a(7);
  const Variant b(0.5);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    Variant r = a + b;
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_AddMixed);

void BM_CompareIntegers(benchmark::State& state) {
  Variant a(12345);
  const Variant b(678);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    bool less = a < b;
    benchmark::DoNotOptimize(less);
  }
}
BENCHMARK(BM_CompareIntegers);

void BM_CompareStrings(benchmark::State& state) {
  // The texts share their first eight characters but differ in length, 16 against 15, so the
  // comparison yields false.
  Variant a("DownloadComplete");
  const Variant b("DownloadStarted");
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    bool equal = a == b;
    benchmark::DoNotOptimize(equal);
  }
}
BENCHMARK(BM_CompareStrings);

// Each iteration builds a new text of 12 + 11 = 23 characters and destroys it again.
void BM_ConcatStrings(benchmark::State& state) {
  const Variant a("GetPluginDir");
  const Variant b(" parameters");
  for (auto _ : state) {
    Variant r = a + b;
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ConcatStrings);

void BM_IntegerToString(benchmark::State& state) {
  const Variant a(1234567);
  for (auto _ : state) {
    std::string text = a.ToString();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_IntegerToString);

}  // namespace
}  // namespace kx
