/*
 * Adapts the VBScript interpreter to the script control's engine interface. Objects, code and
 * calls are passed to one interpreter, so what is added earlier is there for later code and calls.
 * Interpreter errors raised while adding code or running a procedure are caught and rethrown as
 * ScriptFailure, the form the control reports.
 */
#include "platform/scriptcontrol/vbscript/vbs_engine.h"

#include "platform/scriptcontrol/script_messages.h"
#include "platform/scriptcontrol/vbscript/vbs_lexer.h"
#include "platform/scriptcontrol/vbscript/vbs_runtime.h"
#include "platform/text/codepage.h"

namespace kx {

namespace {

using vbs::VbsError;

class VBScriptEngine final : public ScriptEngine {
 public:
  void SetTimeout(std::int32_t ms) override { interp_.Clock().SetLimit(ms); }

  void AddObject(std::u16string_view name, IDispatch* object, bool /*addMembers*/) override {
    interp_.AddObject(name, object);
  }

  void AddCode(std::u16string_view code) override {
    try {
      interp_.AddCode(code);
    } catch (const VbsError& e) {
      // The code goes along so that a compile error can quote the line it stopped at.
      throw Failure(e, code);
    }
  }

  std::vector<ScriptProcedure> Procedures() override {
    std::vector<ScriptProcedure> list;
    for (const vbs::Procedure* p : interp_.PublicProcedures()) {
      // Name, parameter count, and whether it is a function and so returns a value.
      list.emplace_back(p->name, static_cast<std::int32_t>(p->params.size()),
                        p->kind == vbs::Procedure::Kind::kFunction);
    }
    return list;
  }

  void Run(std::u16string_view name, std::span<const Variant> args, Variant* result) override {
    vbs::Procedure* proc = interp_.FindProcedure(name);
    // An unknown name fails before anything runs, with the system's own code and text rather than
    // a VBScript error.
    if (!proc) {
      throw ScriptFailure{DISP_E_UNKNOWNNAME, {}, std::string(scriptcontrol::msg::HResultText(DISP_E_UNKNOWNNAME))};
    }
    try {
      Variant value = interp_.Run(*proc, args);
      // Stored only after the run has succeeded, so a failed call leaves the caller's variant as
      // it was. A null result drops the value.
      if (result) *result = std::move(value);
    } catch (const VbsError& e) {
      throw Failure(e, {});
    }
  }

 private:
  // The one place where an engine error becomes the control's failure.
  ScriptFailure Failure(const VbsError& e, std::u16string_view code) {
    ScriptFailure failure;
    // A fatal error is reported as a timeout with E_ABORT, keeping only the number and position
    // from the error itself.
    if (e.fatal) {
      failure.code = E_ABORT;
      failure.error.Set(e.number, Utf8ToWide(vbs::msg::kRuntimeSource), Utf8ToWide(scriptcontrol::msg::kTimeout), {}, e.line,
                        e.column);
      failure.message = std::string(scriptcontrol::msg::kTimeout);
      return failure;
    }
    std::u16string source = e.source;
    // A source named by the error wins; the default depends on whether compiling or running
    // failed.
    if (source.empty()) source = Utf8ToWide(e.compile ? vbs::msg::kCompileSource : vbs::msg::kRuntimeSource);
    std::u16string text = e.compile ? vbs::SourceLine(code, e.line) : std::u16string();
    failure.code = static_cast<HRESULT>(vbs::ErrorHResult(e.number));
    std::u16string description = vbs::FullDescription(e);
    // Must come before the next statement, which moves the description away.
    failure.message = WideToUtf8(description);
    failure.error.Set(e.number, std::move(source), std::move(description), std::move(text), e.line, e.column);
    return failure;
  }

  vbs::Interpreter interp_;
};

}  // namespace

std::unique_ptr<ScriptEngine> CreateVBScriptEngine() { return std::make_unique<VBScriptEngine>(); }

}  // namespace kx
