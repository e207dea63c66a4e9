#include "platform/scriptcontrol/jscript_engine.h"

#include <string>

#include "duktape.h"
#include "platform/scriptcontrol/duk_dispatch.h"
#include "platform/scriptcontrol/duk_heap_state.h"
#include "platform/scriptcontrol/duk_memory.h"
#include "platform/scriptcontrol/duk_text.h"
#include "platform/scriptcontrol/duk_values.h"
#include "platform/scriptcontrol/jscript_error_objects.h"
#include "platform/scriptcontrol/jscript_errors.h"
#include "platform/scriptcontrol/jscript_layer/caller_line.h"
#include "platform/scriptcontrol/jscript_layer/jscript_layer.h"
#include "platform/scriptcontrol/script_messages.h"
#include "platform/text/codepage.h"
#include "platform/text/message_format.h"

// Every call into the engine that may run script code or a getter goes
// through a protected call (duk_pcall, duk_pcompile, duk_safe_call), so the
// engine's longjmp never crosses a C++ frame of ours.

namespace kx {

namespace {

// The name under which added code is compiled; errors report only lines.
constexpr const char* kCodeName = "code";
// In the global stash: the last procedure name that Run looked up.
#define KX_PROC_NAME_KEY DUK_HIDDEN_SYMBOL("procedureName")

// A heap after a fatal error is in no state to be destroyed: it is left.
struct HeapDeleter {
  bool* broken;
  void operator()(duk_context* ctx) const {
    if (!*broken) duk_destroy_heap(ctx);
  }
};

// The errThrow hook: notes the script line of a thrown value that is no
// Error, or of an Error made inside the JScript layer (the layer's
// functions are built-ins to the script: their errors belong to the line
// that called them); an Error of user code carries its own line. Returns
// the value unchanged.
duk_ret_t NoteThrowLine(duk_context* ctx) {
  if (!duk_is_error(ctx, 0) || jscript::MadeInTheLayer(ctx, 0)) {
    // -1 is this hook; the thrower is the nearest caller with a line.
    HeapState(ctx).thrownLine = jscript::NearestUserLine(ctx, -2);
  }
  duk_dup(ctx, 0);
  return 1;
}

// Reads the thrown value at the top into DukError (udata); may run getters.
duk_ret_t ReadThrown(duk_context* ctx, void* udata) {
  auto& out = *static_cast<DukError*>(udata);
  out.isError = duk_is_error(ctx, -1) != 0;
  if (!out.isError) {
    out.message = SafeWide(ctx, -1);
    out.line = HeapState(ctx).thrownLine;
    return 0;
  }
  duk_get_prop_string(ctx, -1, "name");
  out.name = WideToUtf8(GetWide(ctx, -1));
  duk_get_prop_string(ctx, -2, "message");
  out.message = SafeWide(ctx, -1);
  PushEngineMessage(ctx, -3);
  out.engineMessage = SafeWide(ctx, -1);
  duk_get_prop_string(ctx, -4, "lineNumber");
  out.line = jscript::MadeInTheLayer(ctx, -5) ? HeapState(ctx).thrownLine : duk_get_int_default(ctx, -1, 0);
  duk_get_prop_string(ctx, -5, "number");
  if (duk_is_number(ctx, -1)) out.number = duk_to_int32(ctx, -1);
  duk_pop_n(ctx, 5);
  return 0;
}

// One Run. The procedure's name is kept as an engine string in the global
// stash between runs, since event after event runs the same procedure:
// `cached` is that string (borrowed) when it still holds the name, else
// null, and the call leaves the name it used in `used`.
struct RunCall {
  std::u16string_view name;
  void* cached = nullptr;
  std::span<const Variant> args;
  bool found = false;
  void* used = nullptr;
};

void PushProcedureName(duk_context* ctx, RunCall& call) {
  if (call.cached) {
    duk_push_heapptr(ctx, call.cached);
  } else {
    PushWide(ctx, call.name);
    duk_push_global_stash(ctx);
    duk_dup(ctx, -2);
    duk_put_prop_literal(ctx, -2, KX_PROC_NAME_KEY);
    duk_pop(ctx);
  }
  call.used = duk_get_heapptr(ctx, -1);
}

// Looks the procedure up and calls it, in one protected call. No C++
// object with a destructor is alive here while script code runs.
duk_ret_t CallProcedure(duk_context* ctx, void* udata) {
  auto& call = *static_cast<RunCall*>(udata);
  PushProcedureName(ctx, call);
  duk_push_global_object(ctx);
  duk_dup(ctx, -2);
  duk_get_prop(ctx, -2);
  call.found = duk_is_ecmascript_function(ctx, -1) != 0;
  if (!call.found) return 0;
  for (const Variant& arg : call.args) PushVariant(ctx, arg);
  duk_call(ctx, static_cast<duk_idx_t>(call.args.size()));
  return 1;
}

// Sets up a new heap: the errThrow hook lives on the built-in Duktape
// object, whose global name then goes, so scripts neither see that object
// nor replace the hook; then the JScript layer goes on.
duk_ret_t SetUpHeap(duk_context* ctx, void*) {
  duk_get_global_string(ctx, "Duktape");
  duk_push_c_function(ctx, NoteThrowLine, 1);
  duk_put_prop_string(ctx, -2, "errThrow");
  duk_push_c_function(ctx, CompleteCreatedError, 1);
  duk_put_prop_string(ctx, -2, "errCreate");
  duk_pop(ctx);
  duk_push_global_object(ctx);
  duk_del_prop_string(ctx, -1, "Duktape");
  duk_pop(ctx);
  InstallDispatchSupport(ctx);
  jscript::InstallLayer(ctx);
  HeapState(ctx).jscriptSource = true;
  return 0;
}

struct NewGlobal {
  std::u16string_view name;
  IDispatch* object;
};

// Stores a host object as a global.
duk_ret_t WriteGlobal(duk_context* ctx, void* udata) {
  const auto& global = *static_cast<const NewGlobal*>(udata);
  duk_push_global_object(ctx);
  PushWide(ctx, global.name);
  PushDispatch(ctx, global.object);
  duk_put_prop(ctx, -3);
  return 0;
}

struct CodeRun {
  const std::string* bytes;
  bool compiled = false;
};

// Compiles the added code and runs its top-level statements.
duk_ret_t CompileAndRun(duk_context* ctx, void* udata) {
  auto& run = *static_cast<CodeRun*>(udata);
  duk_push_string(ctx, kCodeName);
  duk_compile_lstring_filename(ctx, 0, run.bytes->data(), run.bytes->size());
  run.compiled = true;
  duk_call(ctx, 0);
  return 0;
}

// `pattern` with its "%s" replaced by `name`.
std::string FormatName(std::string_view pattern, std::u16string_view name) {
  return FormatMessage(pattern, {WideToUtf8(name)});
}

// Lists the script's global names that hold a script function, as the
// platform's control lists the engine's global names: functions declared
// at top level and global variables holding a function expression
// (`var EventRaised = function (t, d) {...}`) alike, each with its
// declared parameter count, in the order they were defined. Built-ins
// (not enumerable) and host objects (no script functions) stay out.
struct ProcedureList {
  std::vector<std::u16string> names;
  std::vector<std::int32_t> args;
};

duk_ret_t ListProcedures(duk_context* ctx, void* udata) {
  auto& out = *static_cast<ProcedureList*>(udata);
  duk_push_global_object(ctx);
  duk_enum(ctx, -1, DUK_ENUM_OWN_PROPERTIES_ONLY);
  while (duk_next(ctx, -1, 1)) {  // [.. enum key value]
    if (duk_is_ecmascript_function(ctx, -1)) {
      duk_get_prop_string(ctx, -1, "length");
      out.args.push_back(static_cast<std::int32_t>(duk_get_int_default(ctx, -1, 0)));
      duk_pop(ctx);
      duk_size_t len = 0;
      const char* bytes = duk_get_lstring(ctx, -2, &len);
      out.names.push_back(Cesu8ToWide(std::string_view(bytes ? bytes : "", bytes ? len : 0)));
    }
    duk_pop_2(ctx);
  }
  return 0;
}

class JScriptEngine final : public ScriptEngine {
 public:
  // The heap is made at the first member that needs it, under the memory
  // cap set by then: an engine that never runs code costs no heap.
  JScriptEngine() = default;

  void SetTimeout(std::int32_t ms) override { state_.clock.SetLimit(ms); }
  void SetMemoryLimit(std::size_t bytes) override { state_.memory.limit = bytes; }
  std::size_t MemoryUsed() const override { return state_.memory.used; }

  void AddObject(std::u16string_view name, IDispatch* object, bool /*addMembers*/) override {
    Enter([&](duk_context* ctx) {
      ScriptClock::ScriptRun run(state_.clock);
      NewGlobal global{name, object};
      if (duk_safe_call(ctx, WriteGlobal, &global, 0, 1) != DUK_EXEC_SUCCESS) {
        if (state_.memory.refused) throw Failure(ctx, false, {});
        // A read-only global such as NaN, or a setter of the script that failed.
        throw ScriptFailure{E_INVALIDARG, {}, FormatName(scriptcontrol::msg::kBadObjectName, name)};
      }
    });
  }

  void AddCode(std::u16string_view code) override {
    Enter([&](duk_context* ctx) {
      jscript::PreprocessResult source = jscript::Preprocess(code, state_.conditional);
      if (source.error) {
        const std::int32_t number = source.error->number;
        throw SourceFailure(number, Utf8ToWide(jscript::PreprocessErrorText(number)), code, source.error->line);
      }
      const std::string bytes = WideToCesu8(source.text);
      ScriptClock::ScriptRun run(state_.clock);
      state_.thrownLine = 0;
      CodeRun codeRun{&bytes};
      if (duk_safe_call(ctx, CompileAndRun, &codeRun, 0, 1) != DUK_EXEC_SUCCESS)
        throw Failure(ctx, !codeRun.compiled, code);
    });
  }

  std::vector<ScriptProcedure> Procedures() override {
    ProcedureList list;
    Enter([&](duk_context* ctx) {
      ScriptClock::ScriptRun run(state_.clock);
      if (duk_safe_call(ctx, ListProcedures, &list, 0, 1) != DUK_EXEC_SUCCESS) throw Failure(ctx, false, {});
    });
    std::vector<ScriptProcedure> out;
    out.reserve(list.names.size());
    for (std::size_t i = 0; i < list.names.size(); ++i) out.emplace_back(std::move(list.names[i]), list.args[i], true);
    return out;
  }

  void Run(std::u16string_view name, std::span<const Variant> args, Variant* result) override {
    Enter([&](duk_context* ctx) {
      ScriptClock::ScriptRun run(state_.clock);
      state_.thrownLine = 0;
      RunCall call{name, procName_ && name == procNameText_ ? procName_ : nullptr, args};
      const duk_int_t rc = duk_safe_call(ctx, CallProcedure, &call, 0, 1);
      if (call.used != procName_) {
        // The stash now holds this name.
        procNameText_ = std::u16string(name);
        procName_ = call.used;
      }
      if (rc != DUK_EXEC_SUCCESS) throw Failure(ctx, false, {});
      if (!call.found) {
        throw ScriptFailure{DISP_E_UNKNOWNNAME, {}, std::string(scriptcontrol::msg::HResultText(DISP_E_UNKNOWNNAME))};
      }
      if (result) *result = ToVariant(ctx, -1);
    });
  }

 private:
  // Puts the stack back as it was when the member began.
  class StackGuard {
   public:
    explicit StackGuard(duk_context* ctx) : ctx_(ctx), top_(duk_get_top(ctx)) {}
    ~StackGuard() { duk_set_top(ctx_, top_); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

   private:
    duk_context* ctx_;
    duk_idx_t top_;
  };

  // Runs one member's work on the heap (made first if need be), with the
  // stack put back afterwards. A fatal error of the engine gives the heap
  // up for good: every later member fails.
  template <class Body>
  void Enter(Body body) {
    if (broken_) throw ScriptFailure{E_UNEXPECTED, {}, std::string(scriptcontrol::msg::kEngineBroken)};
    duk_context* ctx = Heap();
    state_.memory.refused = false;
    try {
      StackGuard guard(ctx);
      body(ctx);
    } catch (const DukFatal& fatal) {
      broken_ = true;
      throw ScriptFailure{E_UNEXPECTED, {}, std::string(scriptcontrol::msg::kEngineBroken) + ": " + fatal.message};
    }
  }

  duk_context* Heap() {
    if (heap_) return heap_.get();
    state_.memory.refused = false;
    duk_context* ctx = nullptr;
    try {
      ctx = duk_create_heap(DukAlloc, DukRealloc, DukFree, &state_, ThrowDukFatal);
    } catch (const DukFatal&) {
      ctx = nullptr;  // a heap cut short by the cap cannot be used or freed
    }
    if (!ctx) throw OutOfMemory();
    heap_.reset(ctx);
    if (duk_safe_call(ctx, SetUpHeap, nullptr, 0, 1) != DUK_EXEC_SUCCESS) {
      // Under the cap a set-up cut short is the script's out-of-memory;
      // otherwise the layer itself failed, which must show as such.
      const bool refused = state_.memory.refused;
      const std::string why = refused ? std::string() : LayerErrorText(ctx);
      heap_.reset();
      if (refused) throw OutOfMemory();
      throw ScriptFailure{E_UNEXPECTED, {}, FormatMessage(scriptcontrol::msg::kLayerFailed, {why})};
    }
    duk_pop(ctx);
    return ctx;
  }

  // The error that stopped the layer, with the layer file and line it came from.
  static std::string LayerErrorText(duk_context* ctx) {
    std::string text = WideToUtf8(SafeWide(ctx, -1));
    if (!duk_is_error(ctx, -1)) return text;
    duk_get_prop_string(ctx, -1, "fileName");
    duk_get_prop_string(ctx, -2, "lineNumber");
    text += " (" + WideToUtf8(SafeWide(ctx, -2)) + ":" + std::to_string(duk_get_int_default(ctx, -1, 0)) + ")";
    duk_pop_2(ctx);
    return text;
  }

  // No heap could be made under the cap.
  static ScriptFailure OutOfMemory() {
    return ScriptFailure{E_OUTOFMEMORY, {}, std::string(scriptcontrol::msg::HResultText(E_OUTOFMEMORY))};
  }

  // The failure for the thrown value at the top of the stack.
  ScriptFailure Failure(duk_context* ctx, bool compile, std::u16string_view code) {
    DukError error;
    error.compile = compile;
    if (duk_safe_call(ctx, ReadThrown, &error, 1, 1) != DUK_EXEC_SUCCESS) {
      error = DukError{compile, false, {}, {}, {}, {}, 0, false};
    }
    error.outOfMemory = state_.memory.refused;
    if (!compile && state_.clock.TimedOut()) return TimeoutFailure(error.line);
    return TranslateScriptError(error, code);
  }

  // The state must outlive the heap, whose user pointer it is.
  DukHeapState state_;
  bool broken_ = false;
  std::unique_ptr<duk_context, HeapDeleter> heap_{nullptr, HeapDeleter{&broken_}};
  // The last procedure's name and its engine string (borrowed; the stash
  // keeps it alive); null before the first Run.
  std::u16string procNameText_;
  void* procName_ = nullptr;
};

// The source of eval() (at index 0) through the pre-pass: replaced by
// its result (true), or a SyntaxError to throw pushed (false).
bool PreprocessEvalSource(duk_context* ctx) {
  std::int32_t number = 0;
  try {
    const std::u16string source = GetWide(ctx, 0);
    jscript::PreprocessResult result = jscript::Preprocess(source, HeapState(ctx).conditional);
    if (!result.error) {
      if (result.text != source) {
        PushWide(ctx, result.text);
        duk_replace(ctx, 0);
      }
      NoteCompiledSource(ctx, 0);
      return true;
    }
    number = result.error->number;
  } catch (...) {
    number = 7;  // only an allocation can fail here
  }
  // The texts are ASCII, so their UTF-8 is the engine's CESU-8.
  const std::string text(number == 7 ? std::string_view("Out of memory") : jscript::PreprocessErrorText(number));
  duk_push_error_object_raw(ctx, DUK_ERR_SYNTAX_ERROR, nullptr, 0, "%s", text.c_str());
  duk_push_int(ctx, JScriptHResult(number));
  duk_put_prop_literal(ctx, -2, "number");
  return false;
}

}  // namespace

// Called by Duktape's eval() before it compiles its source (the patch in
// duktape_patches/eval_source.cmake).
extern "C" void kx_duk_eval_source(duk_context* ctx) {
  if (HeapState(ctx).jscriptSource && !PreprocessEvalSource(ctx)) (void)duk_throw(ctx);
}

// Asked by Duktape's compiler (duktape_patches/function_expression_names.cmake):
// whether the code it compiles is users' JScript.
extern "C" duk_bool_t kx_duk_jscript_source(duk_context* ctx) { return HeapState(ctx).jscriptSource ? 1 : 0; }

std::unique_ptr<ScriptEngine> CreateJScriptEngine() { return std::make_unique<JScriptEngine>(); }

}  // namespace kx
