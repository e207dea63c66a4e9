// What a method of the JScript layer costs next to a built-in call of
// Duktape's that the layer leaves alone, in the same run: each iteration
// runs a script loop of 20,000 calls of the layer's method and then the same
// loop of the peer, so a loaded machine slows both alike.
//
//   BM_LayerAgainstBuiltIn/<pair>
//       "layer_ns" and "peer_ns" per call, and "ratio" layer / peer.
//
// Pairs: substr / substring, a UTC date getter (guarded) / charCodeAt, push
// (guarded) / an element store, toFixed / String(number), Date.parse of a
// text with a zone / parseFloat of a text. (A local-time getter costs
// several microseconds in Duktape itself, the zone lookup of each call,
// with or without the layer.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/scriptcontrol/script_control.h"

namespace kx {
namespace {

constexpr int kCalls = 20000;

struct Pair {
  const char16_t* name;
  const char16_t* layer;  // one statement using s (a text), d (a date), a (an array), x (a number)
  const char16_t* peer;
};

constexpr Pair kPairs[] = {
    {u"substr", u"r = s.substr(1, 3);", u"r = s.substring(1, 4);"},
    {u"date_getter", u"r = d.getUTCFullYear();", u"r = s.charCodeAt(2);"},
    {u"push", u"a.push(i);", u"a[a.length] = i;"},
    {u"toFixed", u"r = x.toFixed(2);", u"r = String(x);"},
    {u"parse", u"r = Date.parse('Jan 20 2009 UTC');", u"r = parseFloat('1232409600000');"},
};

std::u16string CallCount() {
  const std::string digits = std::to_string(kCalls);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string LoopFunction(const char16_t* name, const char16_t* statement) {
  return u"function " + std::u16string(name) + u"() {\n  var s = 'abcdefgh', d = new Date(0), a = [], x = 1.5, r;\n" +
         u"  for (var i = 0; i < " + CallCount() + u"; i++) { " + statement + u" }\n  return r;\n}\n";
}

double Seconds(ScriptControl& control, const char16_t* name) {
  const auto start = std::chrono::steady_clock::now();
  control.Run(name, Variant());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LayerAgainstBuiltIn(benchmark::State& state) {
  const Pair& pair = kPairs[state.range(0)];
  state.SetLabel(std::string(pair.name, pair.name + std::char_traits<char16_t>::length(pair.name)));
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.AddCode(LoopFunction(u"layerLoop", pair.layer) + LoopFunction(u"peerLoop", pair.peer));
  double layer = 0;
  double peer = 0;
  for (auto _ : state) {
    layer += Seconds(control, u"layerLoop");
    peer += Seconds(control, u"peerLoop");
  }
  const double calls = static_cast<double>(state.iterations()) * kCalls;
  state.counters["layer_ns"] = layer / calls * 1e9;
  state.counters["peer_ns"] = peer / calls * 1e9;
  state.counters["ratio"] = peer > 0 ? layer / peer : 0;
}
BENCHMARK(BM_LayerAgainstBuiltIn)->DenseRange(0, static_cast<int>(std::size(kPairs)) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kx
