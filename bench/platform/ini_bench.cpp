// Reading and writing INI documents as Tambrel does at PluginInit and
// BeforeUnload, at two sizes in the same run: the time of the larger, four
// times the size, over that of the smaller says how the cost grows (4 for
// linear, 16 for quadratic).
//
//   BM_ReadOneSection/N    parse one section of N keys and read five of them
//   BM_WriteSections/N     write N sections of five keys and render the text
//   BM_Growth              both sizes of both in turn within each
//                          iteration: "read_ratio" and "write_ratio"
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/ini/ini_file.h"

namespace {

std::string OneSection(int keys) {
  std::string text = "[s]\r\n";
  for (int i = 0; i < keys; ++i) text += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\r\n";
  return text;
}

std::size_t ReadOneSection(const std::string& text) {
  const kx::IniFile file = kx::IniFile::Parse(text);
  std::size_t total = 0;
  for (const char* key : {"Name", "Language", "FileName", "LogErr", "AmountErrorsToStop"})
    total += file.ReadString("s", key).size();
  return total + file.Section(0).Pairs().size();
}

std::size_t WriteSections(int sections) {
  kx::IniFile file;
  for (int i = 0; i < sections; ++i) {
    const std::string name = std::to_string(i);
    file.WriteString(name, "Name", "Script " + name);
    file.WriteString(name, "Language", "JScript");
    file.WriteString(name, "FileName", "($PluginDir)/s" + name + ".js");
    file.WriteString(name, "LogErr", "0");
    file.WriteString(name, "AmountErrorsToStop", "25");
  }
  return file.ToText().size();
}

void BM_ReadOneSection(benchmark::State& state) {
  const std::string text = OneSection(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ReadOneSection(text));
}
BENCHMARK(BM_ReadOneSection)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_WriteSections(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(WriteSections(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_WriteSections)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

template <class Body>
double Seconds(Body body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Growth(benchmark::State& state) {
  const std::string small = OneSection(10000), large = OneSection(40000);
  double readSmall = 0, readLarge = 0, writeSmall = 0, writeLarge = 0;
  for (auto _ : state) {
    readSmall += Seconds([&] { benchmark::DoNotOptimize(ReadOneSection(small)); });
    readLarge += Seconds([&] { benchmark::DoNotOptimize(ReadOneSection(large)); });
    writeSmall += Seconds([&] { benchmark::DoNotOptimize(WriteSections(5000)); });
    writeLarge += Seconds([&] { benchmark::DoNotOptimize(WriteSections(20000)); });
  }
  state.counters["read_ratio"] = readLarge / readSmall;
  state.counters["write_ratio"] = writeLarge / writeSmall;
}
BENCHMARK(BM_Growth)->Unit(benchmark::kMillisecond);

}  // namespace
