// Runs whole scripts through the parser, the compiler and the runtime,
// with the standard module's base part (type names, True/False/nil/Null,
// the two indexing helpers, the exception variables) and a few routines of
// its own in place of the standard routines: Print (one line of output),
// IntToStr and Raise.
#pragma once

#include <memory>
#include <string>

#include "engine/compiler/fs_icompile_script.h"
#include "engine/front/fs_iilparser.h"
#include "engine/front/fs_ipascal.h"
#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_ithread.h"
#include "platform/exceptions.h"
#include "platform/objects/handles.h"
#include "tests/engine/runtime/runtime_fixture.h"
#include "tests/engine/runtime/test_automation.h"
#include "tests/engine/runtime/test_classes.h"

namespace kx::testing {

struct ScriptResult {
  bool compiled = false;
  std::string error;      // "LINE:COL: MESSAGE" of a syntax or compile error
  std::string output;     // what Print wrote
  std::string runError;   // the message of an uncaught run-time error
};

inline void DeclareTestVocabulary(TfsScript& s, std::string& out) {
  DeclareBaseVocabulary(s);  // the standard module's base part
  DeclarePrint(s, out);
  s.DeclareMethod("function IntToStr(i: Integer): String", "", "",
                  [](TObject*, const ClassDesc*, const std::string&, Variant& a) {
                    return Variant(VarToStr(a.GetElement({0})));
                  });
  s.DeclareMethod("procedure Raise(msg: String)", "", "",
                  [](TObject*, const ClassDesc*, const std::string&, Variant& a) -> Variant {
                    throw Exception(VarToStr(a.GetElement({0})));
                  });
  // TThing with a constructor, a method that raises its event, and Free.
  s.DeclareClass(TObject::StaticClass(), "");
  TfsClassVariable* thing = s.DeclareClass(TThing::StaticClass(), "TObject");
  thing->AddClassConstructor("constructor Create(ACount: Integer = 0)",
                             [](TObject* o, const ClassDesc*, const std::string&, TfsMethodHelper& m) {
                               static_cast<TThing*>(o)->count = m.GetArgument(0).ToInteger();
                               return Variant(HandleOf(o));
                             });
  thing->AddClassMethod("procedure Change",
                        [](TObject* o, const ClassDesc*, const std::string&, TfsMethodHelper&) {
                          static_cast<TThing*>(o)->Change();
                          return Variant::Null();
                        });
  thing->AddClassMethod("procedure Free",
                        [](TObject* o, const ClassDesc*, const std::string&, TfsMethodHelper&) {
                          delete o;
                          return Variant::Null();
                        });
  thing->AddClassEvent("OnChange", MakeNotifyAdapter);
  // Auto: an automation object held in a Variant.
  ComPtr<TestAutomation> automation = TestAutomation::Create();
  s.DeclareVariable("Auto", "Variant", Variant::FromDispatch(automation.Get()));
  s.DeclareMethod("procedure Inc(var i: Integer; incr: Integer = 1)", "", "",
                  [](TObject*, const ClassDesc*, const std::string&, Variant& a) {
                    a.SetElement({0}, a.GetElement({0}) + a.GetElement({1}));
                    return Variant::Null();
                  });
}

// Parses, compiles and runs `text` in a fresh script.
inline ScriptResult RunScript(const std::string& text,
                              const std::function<void(TfsScript&)>& prepare = {}) {
  ScriptResult r;
  TfsScript script;
  DeclareTestVocabulary(script, r.output);
  if (prepare) prepare(script);
  const TfsCompileOutcome compiled = CompileScript(script, text);
  if (!compiled.ok) {
    r.error = compiled.Describe();
    return r;
  }
  r.compiled = true;
  try {
    RunOnScriptStack([&] { script.RunMain(); });
  } catch (const std::exception& e) {
    r.runError = e.what();
  }
  return r;
}

}  // namespace kx::testing
