// One host event delivered to 10 loaded scripts, measured two ways in the
// same run:
//
//   WholePath   the plug-in's EventRaised: log check, registry, each
//               script's state, the script control, JScript's EventRaised,
//               KX.DoAction through IDispatch, the code page, the host's
//               DoAction, and back;
//   BareEngine  the same JScript function called through the Duktape API
//               in 10 heaps, with a native DoAction that answers like the
//               host.
//
// Each runs for two scripts: "compare", one comparison on the type and one
// KX.DoAction, and "notifier", a script like the example plug-in's that
// walks a chain of comparisons and builds the action's text.
//
//   BM_WholePath/<script>, BM_BareEngine/<script>
//       the time per event; "per_script" is that divided by 10.
//   BM_Ratio/<script>
//       both paths in turn within each iteration, so a loaded machine
//       slows both alike: "whole" and "bare" per script, and "ratio".
//
// `tambrel_event_bench --events=N --path=whole|bare [--script=NAME]` runs
// N events through one path without the benchmark library and exits, for
// instruction counts under callgrind (see callgrind_counts.sh).
#include <benchmark/benchmark.h>
#include <duktape.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "contract/KXPluginIntf.h"
#include "platform/com/com_ptr.h"
#include "platform/com/object_base.h"
#include "platform/text/bstr.h"

extern "C" void RegisterPlugIn(kx::IKXPlugIn** plugin);

namespace {

namespace fs = std::filesystem;

constexpr int kScripts = 10;
constexpr std::u16string_view kEventType = u"DownloadFinished";
constexpr std::u16string_view kEventData = u"/home/user/Downloads/report.pdf";

constexpr const char* kCompareScript =
    "function EventRaised(eventType, eventData) {\n"
    "  if (eventType == 'DownloadFinished') return KX.DoAction('ShowNotification', eventData);\n"
    "  return '';\n"
    "}\n";

constexpr const char* kNotifierScript =
    "var added = 0;\n"
    "function EventRaised(eventType, eventData) {\n"
    "  if (eventType == 'PluginInit') {\n"
    "    KX.DoAction('Log', 'started (' + eventData + ')');\n"
    "  } else if (eventType == 'DownloadAdded') {\n"
    "    added++;\n"
    "    KX.DoAction('Log', 'Added #' + added + ': ' + eventData);\n"
    "  } else if (eventType == 'DownloadFinished') {\n"
    "    KX.DoAction('ShowNotification', 'Finished: ' + eventData);\n"
    "  } else if (eventType == 'BeforeUnload') {\n"
    "    KX.DoAction('Log', 'stopping');\n"
    "  }\n"
    "  return true;\n"
    "}\n";

const char* ScriptNamed(std::string_view name) {
  if (name == "compare") return kCompareScript;
  if (name == "notifier") return kNotifierScript;
  return nullptr;
}

// Answers every action with a short text, as a host would.
class BenchHost final : public kx::ComObject<kx::IKXInterface> {
 public:
  explicit BenchHost(std::u16string pluginDir) : pluginDir_(std::move(pluginDir)) {}
  void DoAction(kx::BSTR action, kx::BSTR, kx::BSTR* result) override {
    kx::StoreBstr(result, kx::BstrView(action) == u"GetPluginDir" ? std::u16string_view(pluginDir_) : u"ok");
  }

 private:
  void* FindInterface(kx::REFIID iid) override {
    return iid == kx::IID_IKXInterface ? static_cast<kx::IKXInterface*>(this) : nullptr;
  }
  std::u16string pluginDir_;
};

std::u16string Wide(const std::string& text) { return {text.begin(), text.end()}; }

// The plug-in loaded on a temporary folder with 10 copies of one script.
class WholePath {
 public:
  explicit WholePath(const char* script) {
    std::string pattern = (fs::temp_directory_path() / "kx-tambrel-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    std::ofstream(dir_ / "bench.js") << script;
    std::ofstream config(dir_ / "Tambrel.config");
    for (int i = 0; i < kScripts; ++i)
      config << "[" << i << "]\nName=Bench " << i << "\nLanguage=JScript\nFileName=bench.js\n";
    config.close();
    host_ = kx::ComPtr<BenchHost>(new BenchHost(Wide(dir_.string() + "/")));
    kx::IKXPlugIn* raw = nullptr;
    RegisterPlugIn(&raw);
    plugin_ = kx::ComPtr<kx::IKXPlugIn>::Adopt(raw);
    plugin_->PluginInit(host_.Get());
  }
  ~WholePath() {
    plugin_->BeforeUnload();
    plugin_.Reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  WholePath(const WholePath&) = delete;
  WholePath& operator=(const WholePath&) = delete;

  // Out of line, so a profile finds one event's cost under one name.
  [[gnu::noinline]] void RaiseEvent() {
    kx::BStr result;
    plugin_->EventRaised(type_.Get(), data_.Get(), result.Out());
  }

 private:
  fs::path dir_;
  kx::ComPtr<BenchHost> host_;
  kx::ComPtr<kx::IKXPlugIn> plugin_;
  const kx::BStr type_{kEventType};
  const kx::BStr data_{kEventData};
};

duk_ret_t NativeDoAction(duk_context* ctx) {
  // Reads both texts as a host does, and answers.
  const char* action = duk_require_string(ctx, 0);
  const char* parameters = duk_require_string(ctx, 1);
  benchmark::DoNotOptimize(action);
  benchmark::DoNotOptimize(parameters);
  duk_push_string(ctx, "ok");
  return 1;
}

struct HeapDeleter {
  void operator()(duk_context* ctx) const { duk_destroy_heap(ctx); }
};

// The same script in 10 bare heaps, each with a native KX.DoAction.
class BareEngine {
 public:
  explicit BareEngine(const char* script) {
    for (int i = 0; i < kScripts; ++i) {
      duk_context* ctx = duk_create_heap_default();
      heaps_.emplace_back(ctx);
      duk_push_object(ctx);
      duk_push_c_function(ctx, NativeDoAction, 2);
      duk_put_prop_string(ctx, -2, "DoAction");
      duk_put_global_string(ctx, "KX");
      if (duk_peval_string(ctx, script) != 0) throw std::runtime_error(duk_safe_to_string(ctx, -1));
      duk_pop(ctx);
    }
  }

  // False when a call failed.
  [[gnu::noinline]] bool RaiseEvent() {
    bool ok = true;
    for (const auto& heap : heaps_) {
      duk_context* ctx = heap.get();
      duk_get_global_string(ctx, "EventRaised");
      duk_push_string(ctx, "DownloadFinished");
      duk_push_string(ctx, "/home/user/Downloads/report.pdf");
      ok = duk_pcall(ctx, 2) == 0 && ok;
      duk_pop(ctx);
    }
    return ok;
  }

 private:
  std::vector<std::unique_ptr<duk_context, HeapDeleter>> heaps_;
};

benchmark::Counter PerScript(benchmark::State& state) {
  return benchmark::Counter(static_cast<double>(state.iterations()) * kScripts,
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WholePath(benchmark::State& state, const char* script) {
  WholePath path(script);
  for (auto _ : state) path.RaiseEvent();
  state.counters["per_script"] = PerScript(state);
}

void BM_BareEngine(benchmark::State& state, const char* script) {
  BareEngine bare(script);
  for (auto _ : state)
    if (!bare.RaiseEvent()) state.SkipWithError("EventRaised failed");
  state.counters["per_script"] = PerScript(state);
}

// Both paths in each iteration, each timed on its own.
void BM_Ratio(benchmark::State& state, const char* script) {
  using Clock = std::chrono::steady_clock;
  WholePath path(script);
  BareEngine bare(script);
  Clock::duration wholeTime{}, bareTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    path.RaiseEvent();
    const auto middle = Clock::now();
    if (!bare.RaiseEvent()) state.SkipWithError("EventRaised failed");
    bareTime += Clock::now() - middle;
    wholeTime += middle - start;
  }
  const double events = static_cast<double>(state.iterations()) * kScripts;
  const double wholeUs = std::chrono::duration<double, std::micro>(wholeTime).count() / events;
  const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / events;
  state.counters["whole_us"] = wholeUs;
  state.counters["bare_us"] = bareUs;
  state.counters["ratio"] = bareUs > 0 ? wholeUs / bareUs : 0;
}

BENCHMARK_CAPTURE(BM_WholePath, compare, kCompareScript)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareEngine, compare, kCompareScript)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Ratio, compare, kCompareScript)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholePath, notifier, kNotifierScript)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BareEngine, notifier, kNotifierScript)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Ratio, notifier, kNotifierScript)->Unit(benchmark::kMicrosecond);

// The value of `--name=value` among the arguments, or null.
const char* Option(int argc, char** argv, std::string_view name) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() > name.size() + 2 && arg.substr(0, 2) == "--" && arg.substr(2, name.size()) == name &&
        arg[name.size() + 2] == '=')
      return argv[i] + name.size() + 3;
  }
  return nullptr;
}

// --events=N --path=whole|bare [--script=compare|notifier]
int CountEvents(int argc, char** argv) {
  const long events = std::strtol(Option(argc, argv, "events"), nullptr, 10);
  const char* pathName = Option(argc, argv, "path");
  const char* scriptName = Option(argc, argv, "script");
  const char* script = ScriptNamed(scriptName ? scriptName : "compare");
  const std::string_view path = pathName ? pathName : "";
  if (events < 0 || !script || (path != "whole" && path != "bare")) {
    std::fprintf(stderr, "usage: --events=N --path=whole|bare [--script=compare|notifier]\n");
    return 2;
  }
  if (path == "whole") {
    WholePath whole(script);
    for (long i = 0; i < events; ++i) whole.RaiseEvent();
    return 0;
  }
  BareEngine bare(script);
  for (long i = 0; i < events; ++i)
    if (!bare.RaiseEvent()) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (Option(argc, argv, "events")) return CountEvents(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
