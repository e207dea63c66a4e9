#include "platform/scriptcontrol/jscript_engine.h"

#include <cstdio>
#include <cstdlib>

#include "duktape.h"
#include "platform/scriptcontrol/duk_dispatch.h"
#include "platform/scriptcontrol/duk_heap_state.h"
#include "platform/scriptcontrol/duk_text.h"
#include "platform/scriptcontrol/duk_values.h"
#include "platform/scriptcontrol/jscript_errors.h"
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

// Reached only by a bug of ours (an error outside every protected call).
void FatalError(void*, const char* message) {
  std::fprintf(stderr, "JScript engine: fatal error: %s\n", message ? message : "");
  std::abort();
}

struct HeapDeleter {
  void operator()(duk_context* ctx) const { duk_destroy_heap(ctx); }
};

// The errThrow hook: notes the script line of a thrown value that is no
// Error (an Error carries its own line); returns the value unchanged.
duk_ret_t NoteThrowLine(duk_context* ctx) {
  if (!duk_is_error(ctx, 0)) {
    std::int32_t line = 0;
    // -1 is this hook; the thrower is the nearest caller with a line.
    for (duk_int_t level = -2; line == 0; --level) {
      duk_inspect_callstack_entry(ctx, level);
      if (duk_is_undefined(ctx, -1)) {
        duk_pop(ctx);
        break;
      }
      duk_get_prop_string(ctx, -1, "lineNumber");
      line = duk_get_int_default(ctx, -1, 0);
      duk_pop_2(ctx);
    }
    HeapState(ctx).thrownLine = line;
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
  duk_get_prop_string(ctx, -3, "lineNumber");
  out.line = duk_get_int_default(ctx, -1, 0);
  duk_get_prop_string(ctx, -4, "number");
  if (duk_is_number(ctx, -1)) out.number = duk_to_int32(ctx, -1);
  duk_pop_n(ctx, 4);
  return 0;
}

// One Run: the procedure's name is at the top of the stack.
struct RunCall {
  std::span<const Variant> args;
  bool found = false;
};

// Looks the procedure up and calls it, in one protected call. No C++
// object with a destructor is alive here while script code runs.
duk_ret_t CallProcedure(duk_context* ctx, void* udata) {
  auto& call = *static_cast<RunCall*>(udata);
  duk_push_global_object(ctx);
  duk_dup(ctx, -2);
  duk_get_prop(ctx, -2);
  call.found = duk_is_ecmascript_function(ctx, -1) != 0;
  if (!call.found) return 0;
  for (const Variant& arg : call.args) PushVariant(ctx, arg);
  duk_call(ctx, static_cast<duk_idx_t>(call.args.size()));
  return 1;
}

// Stores the value at the top as the global named by the string below it.
duk_ret_t WriteGlobal(duk_context* ctx, void*) {
  duk_push_global_object(ctx);
  duk_insert(ctx, -3);
  duk_put_prop(ctx, -3);
  return 0;
}

// `pattern` with its "%s" replaced by `name`.
std::string FormatName(std::string_view pattern, std::u16string_view name) {
  return FormatMessage(pattern, {WideToUtf8(name)});
}

// Lists the functions that the code defined at top level: enumerable own
// properties of the global object holding a script function of the same
// name (this leaves out built-ins, host objects, aliases and anonymous
// function values), in the order they were defined.
duk_ret_t ListProcedures(duk_context* ctx, void* udata) {
  auto& out = *static_cast<std::vector<ScriptProcedure>*>(udata);
  duk_push_global_object(ctx);
  duk_enum(ctx, -1, DUK_ENUM_OWN_PROPERTIES_ONLY);
  while (duk_next(ctx, -1, 1)) {  // [.. enum key value]
    if (duk_is_ecmascript_function(ctx, -1)) {
      duk_get_prop_string(ctx, -1, "name");
      bool named = duk_is_string(ctx, -1) && duk_equals(ctx, -1, -3);
      duk_pop(ctx);
      if (named) {
        duk_get_prop_string(ctx, -1, "length");
        auto args = static_cast<std::int32_t>(duk_get_int_default(ctx, -1, 0));
        duk_pop(ctx);
        ScriptProcedure procedure(GetWide(ctx, -2), args, true);
        out.push_back(std::move(procedure));
      }
    }
    duk_pop_2(ctx);
  }
  return 0;
}

class JScriptEngine final : public ScriptEngine {
 public:
  JScriptEngine() : heap_(duk_create_heap(nullptr, nullptr, nullptr, &state_, FatalError)) {
    if (!heap_) throw ScriptFailure{E_OUTOFMEMORY, {}, std::string(scriptmsg::HResultText(E_OUTOFMEMORY))};
    duk_context* ctx = heap_.get();
    // The hook lives on the built-in Duktape object; the global name goes,
    // so scripts neither see that object nor replace the hook.
    duk_get_global_string(ctx, "Duktape");
    duk_push_c_function(ctx, NoteThrowLine, 1);
    duk_put_prop_string(ctx, -2, "errThrow");
    duk_pop(ctx);
    duk_push_global_object(ctx);
    duk_del_prop_string(ctx, -1, "Duktape");
    duk_pop(ctx);
    InstallDispatchSupport(ctx);
  }

  void SetTimeout(std::int32_t ms) override { state_.clock.SetLimit(ms); }

  void AddObject(std::u16string_view name, IDispatch* object, bool /*addMembers*/) override {
    duk_context* ctx = heap_.get();
    StackGuard guard(ctx);
    ScriptClock::ScriptRun run(state_.clock);
    PushWide(ctx, name);
    PushDispatch(ctx, object);
    if (duk_safe_call(ctx, WriteGlobal, nullptr, 2, 1) != DUK_EXEC_SUCCESS) {
      // A read-only global such as NaN, or a setter of the script that failed.
      throw ScriptFailure{E_INVALIDARG, {}, FormatName(scriptmsg::kBadObjectName, name)};
    }
  }

  void AddCode(std::u16string_view code) override {
    duk_context* ctx = heap_.get();
    StackGuard guard(ctx);
    ScriptClock::ScriptRun run(state_.clock);
    state_.thrownLine = 0;
    std::string bytes = WideToCesu8(code);
    duk_push_string(ctx, kCodeName);
    if (duk_pcompile_lstring_filename(ctx, 0, bytes.data(), bytes.size()) != 0)
      throw Failure(ctx, true, code);
    if (duk_pcall(ctx, 0) != DUK_EXEC_SUCCESS) throw Failure(ctx, false, code);
  }

  std::vector<ScriptProcedure> Procedures() override {
    duk_context* ctx = heap_.get();
    StackGuard guard(ctx);
    ScriptClock::ScriptRun run(state_.clock);
    std::vector<ScriptProcedure> list;
    if (duk_safe_call(ctx, ListProcedures, &list, 0, 1) != DUK_EXEC_SUCCESS) throw Failure(ctx, false, {});
    return list;
  }

  void Run(std::u16string_view name, std::span<const Variant> args, Variant* result) override {
    duk_context* ctx = heap_.get();
    StackGuard guard(ctx);
    ScriptClock::ScriptRun run(state_.clock);
    state_.thrownLine = 0;
    PushProcedureName(ctx, name);
    RunCall call{args};
    if (duk_safe_call(ctx, CallProcedure, &call, 1, 1) != DUK_EXEC_SUCCESS) throw Failure(ctx, false, {});
    if (!call.found) {
      throw ScriptFailure{DISP_E_UNKNOWNNAME, {}, std::string(scriptmsg::HResultText(DISP_E_UNKNOWNNAME))};
    }
    if (result) *result = ToVariant(ctx, -1);
  }

 private:
  // Pushes `name`. The last one is kept as an engine string, held by the
  // global stash, since event after event runs the same procedure.
  void PushProcedureName(duk_context* ctx, std::u16string_view name) {
    if (procName_ && name == procNameText_) {
      duk_push_heapptr(ctx, procName_);
      return;
    }
    std::u16string text(name);
    PushWide(ctx, name);
    duk_push_global_stash(ctx);
    duk_dup(ctx, -2);
    duk_put_prop_literal(ctx, -2, KX_PROC_NAME_KEY);
    duk_pop(ctx);
    procNameText_ = std::move(text);
    procName_ = duk_get_heapptr(ctx, -1);
  }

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

  // The failure for the thrown value at the top of the stack.
  ScriptFailure Failure(duk_context* ctx, bool compile, std::u16string_view code) {
    DukError error;
    error.compile = compile;
    if (duk_safe_call(ctx, ReadThrown, &error, 1, 1) != DUK_EXEC_SUCCESS) {
      error = DukError{compile, false, {}, SafeWide(ctx, -1), {}, 0};
    }
    if (!compile && state_.clock.TimedOut()) return TimeoutFailure(error.line);
    return TranslateScriptError(error, code);
  }

  // The state must outlive the heap, whose user pointer it is.
  DukHeapState state_;
  std::unique_ptr<duk_context, HeapDeleter> heap_;
  // The last procedure's name and its engine string (borrowed; the stash
  // keeps it alive); null before the first Run.
  std::u16string procNameText_;
  void* procName_ = nullptr;
};

}  // namespace

std::unique_ptr<ScriptEngine> CreateJScriptEngine() { return std::make_unique<JScriptEngine>(); }

}  // namespace kx
