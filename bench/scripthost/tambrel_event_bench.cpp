// One host event delivered to 10 loaded scripts, measured two ways in the
// same run:
//
//   BM_WholePath   the plug-in's EventRaised: log check, registry, each
//                  script's state, the script control, JScript's
//                  EventRaised, KX.DoAction through IDispatch, the code
//                  page, the host's DoAction, and back;
//   BM_BareEngine  the same JScript function called through the Duktape
//                  API in 10 heaps, with a native DoAction that answers
//                  like the host.
//
// Both report the time per event; "per_script" is that divided by 10.
#include <benchmark/benchmark.h>
#include <duktape.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "contract/KXPluginIntf.h"
#include "platform/com/com_ptr.h"
#include "platform/com/object_base.h"
#include "platform/text/bstr.h"

extern "C" void RegisterPlugIn(kx::IKXPlugIn** plugin);

namespace {

namespace fs = std::filesystem;

constexpr int kScripts = 10;
constexpr const char* kScript =
    "function EventRaised(eventType, eventData) {\n"
    "  if (eventType == 'DownloadFinished') return KX.DoAction('ShowNotification', eventData);\n"
    "  return '';\n"
    "}\n";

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

void BM_WholePath(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "kx-tambrel-bench-XXXXXX").string();
  const fs::path dir = ::mkdtemp(pattern.data());
  std::ofstream(dir / "bench.js") << kScript;
  std::ofstream config(dir / "Tambrel.config");
  for (int i = 0; i < kScripts; ++i)
    config << "[" << i << "]\nName=Bench " << i << "\nLanguage=JScript\nFileName=bench.js\n";
  config.close();

  kx::ComPtr<BenchHost> host(new BenchHost(Wide(dir.string() + "/")));
  kx::IKXPlugIn* raw = nullptr;
  RegisterPlugIn(&raw);
  auto plugin = kx::ComPtr<kx::IKXPlugIn>::Adopt(raw);
  plugin->PluginInit(host.Get());
  const kx::BStr type(u"DownloadFinished");
  const kx::BStr data(u"/home/user/Downloads/report.pdf");
  for (auto _ : state) {
    kx::BStr result;
    plugin->EventRaised(type.Get(), data.Get(), result.Out());
  }
  plugin->BeforeUnload();
  plugin.Reset();
  fs::remove_all(dir);
  state.counters["per_script"] = benchmark::Counter(static_cast<double>(state.iterations()) * kScripts,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholePath)->Unit(benchmark::kMicrosecond);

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

void BM_BareEngine(benchmark::State& state) {
  std::vector<std::unique_ptr<duk_context, HeapDeleter>> heaps;
  for (int i = 0; i < kScripts; ++i) {
    duk_context* ctx = duk_create_heap_default();
    duk_push_object(ctx);
    duk_push_c_function(ctx, NativeDoAction, 2);
    duk_put_prop_string(ctx, -2, "DoAction");
    duk_put_global_string(ctx, "KX");
    if (duk_peval_string(ctx, kScript) != 0) state.SkipWithError(duk_safe_to_string(ctx, -1));
    duk_pop(ctx);
    heaps.emplace_back(ctx);
  }
  for (auto _ : state) {
    for (const auto& heap : heaps) {
      duk_context* ctx = heap.get();
      duk_get_global_string(ctx, "EventRaised");
      duk_push_string(ctx, "DownloadFinished");
      duk_push_string(ctx, "/home/user/Downloads/report.pdf");
      if (duk_pcall(ctx, 2) != 0) state.SkipWithError("EventRaised failed");
      duk_pop(ctx);
    }
  }
  state.counters["per_script"] = benchmark::Counter(static_cast<double>(state.iterations()) * kScripts,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareEngine)->Unit(benchmark::kMicrosecond);

}  // namespace
