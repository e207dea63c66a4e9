// Calls from scripts on added objects, through the object's IDispatch.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/scriptcontrol/script_control.h"
#include "tests/platform/scriptcontrol/recording_object.h"

namespace kx {
namespace {

using test::RecordingObject;

constexpr std::uint16_t kMethodCall = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

struct Fixture {
  ComPtr<RecordingObject> object = RecordingObject::Create();
  ScriptControl control;
  Fixture() {
    control.SetLanguage(u"JScript");
    control.AddObject(u"KX", object.Get(), false);
  }
  // Runs `body` as the procedure t() and returns its result.
  Variant Eval(std::u16string_view body) {
    control.AddCode(u"function t() {\n" + std::u16string(body) + u"\n}");
    return control.Run(u"t", Variant());
  }
};

TEST(ScriptControlDispatch, MethodCallsLookUpTheNameAsWrittenAndInvokeWithReversedArguments) {
  for (std::u16string_view name : {u"DoAction", u"doaction", u"DOACTION", u"dOaCtIoN"}) {
    Fixture f;
    Variant result = f.Eval(u"return KX." + std::u16string(name) + u"('Action', 5, true);");
    EXPECT_EQ(result.ToOleStr(), u"answer");
    ASSERT_EQ(f.object->lookups.size(), 1u);
    EXPECT_EQ(f.object->lookups[0], name);
    ASSERT_EQ(f.object->calls.size(), 1u);
    const RecordingObject::Call& call = f.object->calls[0];
    EXPECT_EQ(call.member, RecordingObject::kDoAction);
    EXPECT_EQ(call.flags, kMethodCall);
    EXPECT_TRUE(call.wantsResult);
    EXPECT_TRUE(call.named.empty());
    ASSERT_EQ(call.args.size(), 3u);
    EXPECT_EQ(call.args[0].Type(), varBoolean);
    EXPECT_EQ(call.args[1].Type(), varInteger);
    EXPECT_EQ(call.args[1].AsInteger(), 5);
    EXPECT_EQ(call.args[2].Type(), varOleStr);
    EXPECT_EQ(call.args[2].AsOleStr(), u"Action");
  }
}

// An argument whose conversion to text fails fails the call in the script:
// the object is never asked, and the script can catch what was thrown.
TEST(ScriptControlDispatch, ArgumentWhoseConversionThrowsFailsTheCallBeforeTheObject) {
  Fixture f;
  const Variant caught = f.Eval(
      u"var o = { toString: function () { throw new Error('no text'); } };\n"
      u"try { KX.DoAction('DeleteFile', o); return 'called'; } catch (e) { return e.message; }");
  EXPECT_EQ(caught.ToOleStr(), u"no text");
  EXPECT_TRUE(f.object->calls.empty());
  // Uncaught, it is the script's run-time error at the call's line.
  f.control.AddCode(u"function u() {\n  var o = { toString: function () { throw new Error('no text'); } };\n"
                    u"  KX.DoAction('DeleteFile', o);\n}");
  EXPECT_THROW(f.control.Run(u"u", Variant()), EScriptControlError);
  EXPECT_EQ(f.control.Error().Number(), 5022);
  EXPECT_EQ(f.control.Error().Description(), u"no text");
  EXPECT_EQ(f.control.Error().Line(), 2);
  EXPECT_TRUE(f.object->calls.empty());
  // An object whose toString works reaches the object as its text.
  EXPECT_EQ(f.Eval(u"return KX.DoAction({ toString: function () { return 'fine'; } }, [1, 2]);").ToOleStr(),
            u"answer");
  ASSERT_EQ(f.object->calls.size(), 1u);
  EXPECT_EQ(f.object->calls[0].args[1].AsOleStr(), u"fine");
  EXPECT_EQ(f.object->calls[0].args[0].AsOleStr(), u"1,2");
}

// The timeout running out inside toString stops the script: it does not
// reach the object as data.
TEST(ScriptControlDispatch, TimeoutInsideAnArgumentsConversionStopsTheScript) {
  Fixture f;
  f.control.SetTimeout(100);
  f.control.AddCode(u"function t() {\n"
                    u"  var o = { toString: function () { for (;;) {} } };\n"
                    u"  KX.DoAction('x', o);\n}");
  EXPECT_THROW(f.control.Run(u"t", Variant()), EScriptControlError);
  EXPECT_EQ(f.control.Error().Number(), 0x4004);
  EXPECT_TRUE(f.object->calls.empty());
}

// A method keeps the member id of its first successful lookup; a name the
// object rejects is asked again, and fails again, at every call.
TEST(ScriptControlDispatch, NamesAreLookedUpOnceEachWhileUnknownNamesFailEveryTime) {
  Fixture f;
  f.control.AddCode(u"function t() {\n"
                    u"  var failed = 0;\n"
                    u"  for (var i = 0; i < 3; i++) {\n"
                    u"    KX.DoAction(i); KX.doaction(i);\n"
                    u"    try { KX.Nope(i); } catch (e) { failed++; }\n"
                    u"  }\n"
                    u"  return failed;\n"
                    u"}");
  EXPECT_EQ(f.control.Run(u"t", Variant()).ToInteger(), 3);
  EXPECT_EQ(f.control.Run(u"t", Variant()).ToInteger(), 3);
  const std::vector<std::u16string> expected{u"DoAction", u"doaction", u"Nope", u"Nope", u"Nope",
                                             u"Nope",     u"Nope",     u"Nope"};
  EXPECT_EQ(f.object->lookups, expected);
  ASSERT_EQ(f.object->calls.size(), 12u);
  for (std::size_t i = 0; i < f.object->calls.size(); ++i) {
    EXPECT_EQ(f.object->calls[i].member, RecordingObject::kDoAction);
    EXPECT_EQ(f.object->calls[i].args[0].AsInteger(), static_cast<std::int32_t>(i % 6 / 2));
  }
}

// Beyond the methods the heap keeps a table entry for, a method finds its
// object through its own properties, and calls still arrive.
TEST(ScriptControlDispatch, MethodsBeyondTheTableStillReachTheObject) {
  Fixture f;
  Variant result = f.Eval(u"for (var i = 0; i < 33000; i++) try { KX['m' + i](); } catch (e) {}\n"
                          u"return KX.DoAction(1) + KX.DoAction(2);");
  EXPECT_EQ(result.ToOleStr(), u"answeranswer");
  ASSERT_EQ(f.object->calls.size(), 2u);  // the unknown names never got an Invoke
  EXPECT_EQ(f.object->calls[0].member, RecordingObject::kDoAction);
  EXPECT_EQ(f.object->calls[1].args[0].AsInteger(), 2);
}

TEST(ScriptControlDispatch, ArgumentCountsPassUnchanged) {
  for (int count : {0, 1, 2, 7, 8, 9, 12}) {
    Fixture f;
    std::u16string args;
    for (int i = 0; i < count; ++i) args += (i ? u", " : u"") + Variant(i).ToOleStr();
    f.Eval(u"KX.DoAction(" + args + u");");
    ASSERT_EQ(f.object->calls.size(), 1u);
    ASSERT_EQ(f.object->calls[0].args.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(f.object->calls[0].args[count - 1 - i].AsInteger(), i);
  }
}

TEST(ScriptControlDispatch, ResultsComeBackAsScriptValues) {
  struct Case {
    Variant answer;
    std::u16string_view seen;  // typeof + ':' + value
  };
  const Case cases[] = {
      {Variant(u"text"), u"string:text"},
      {Variant(12), u"number:12"},
      {Variant(false), u"boolean:false"},
      {Variant(), u"undefined:undefined"},
      {Variant::Null(), u"object:null"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.object->onInvoke = [&](const RecordingObject::Call&, Variant* result, EXCEPINFO*) {
      *result = c.answer;
      return S_OK;
    };
    EXPECT_EQ(f.Eval(u"var r = KX.DoAction(); return typeof r + ':' + r;").ToOleStr(), c.seen);
  }
}

TEST(ScriptControlDispatch, PropertyAssignmentInvokesPropertyPut) {
  Fixture f;
  f.Eval(u"KX.prop = 'new value';");
  ASSERT_EQ(f.object->lookups.size(), 1u);
  EXPECT_EQ(f.object->lookups[0], u"prop");
  ASSERT_EQ(f.object->calls.size(), 1u);
  const RecordingObject::Call& call = f.object->calls[0];
  EXPECT_EQ(call.member, RecordingObject::kProp);
  EXPECT_EQ(call.flags, DISPATCH_PROPERTYPUT);
  EXPECT_FALSE(call.wantsResult);
  ASSERT_EQ(call.named.size(), 1u);
  EXPECT_EQ(call.named[0], DISPID_PROPERTYPUT);
  ASSERT_EQ(call.args.size(), 1u);
  EXPECT_EQ(call.args[0].ToOleStr(), u"new value");
}

TEST(ScriptControlDispatch, ObjectsPassBothWaysAsThemselves) {
  Fixture f;
  auto child = RecordingObject::Create();
  // DoAction is a method only, as on the plug-in's object: a property get
  // of it is "member not found", so reading it gives a method value.
  f.object->onInvoke = [&](const RecordingObject::Call& call, Variant* result, EXCEPINFO*) {
    if (call.member == RecordingObject::kDoAction && call.flags == DISPATCH_PROPERTYGET) return DISP_E_MEMBERNOTFOUND;
    if (call.member == RecordingObject::kChild) *result = Variant::FromDispatch(child.Get());
    return S_OK;
  };
  f.Eval(u"var c = KX.Child(); c.DoAction(1); KX.DoAction(KX, c, KX.DoAction);");
  ASSERT_EQ(child->calls.size(), 1u);
  EXPECT_EQ(child->calls[0].args[0].AsInteger(), 1);
  ASSERT_EQ(f.object->calls.size(), 3u);  // Child, the property get of DoAction, DoAction
  EXPECT_EQ(f.object->calls[1].flags, DISPATCH_PROPERTYGET);
  const auto& passed = f.object->calls[2].args;
  ASSERT_EQ(passed.size(), 3u);
  EXPECT_EQ(passed[2].AsDispatch(), static_cast<IDispatch*>(f.object.Get()));
  EXPECT_EQ(passed[1].AsDispatch(), static_cast<IDispatch*>(child.Get()));
  // A method value is no object: it goes as its string form.
  EXPECT_EQ(passed[0].Type(), varOleStr);
  f.object->calls.clear();  // the record holds the object itself
}

TEST(ScriptControlDispatch, ReferencesAreGivenBackWithTheControl) {
  auto object = RecordingObject::Create();
  auto child = RecordingObject::Create();
  object->onInvoke = [&](const RecordingObject::Call&, Variant* result, EXCEPINFO*) {
    *result = Variant::FromDispatch(child.Get());
    return S_OK;
  };
  {
    ScriptControl control;
    control.SetLanguage(u"JScript");
    control.AddObject(u"KX", object.Get(), false);
    control.AddCode(u"var kept = KX.Child(); for (var i = 0; i < 100; i++) KX.Child();");
    EXPECT_GT(object->RefCount(), 1u);
  }
  EXPECT_EQ(object->RefCount(), 1u);
  EXPECT_EQ(child->RefCount(), 1u);
  // The calls' own results were released as well.
  EXPECT_EQ(object->calls.size(), 101u);
}

// A failing call reaches the script as a catchable error whose number is
// the HRESULT, and, uncaught, fills Error with its low word.
TEST(ScriptControlDispatch, FailingCallsBecomeRuntimeErrorsCarryingTheHResult) {
  struct Case {
    const char* what;
    std::u16string_view call;
    HRESULT invokeResult;  // what Invoke answers (unknown names fail before)
    std::u16string_view excepDescription;
    HRESULT excepCode;
    HRESULT scriptNumber;  // e.number in the script
    std::u16string_view description;
  };
  const Case cases[] = {
      {"unknown member", u"KX.Nope(1)", S_OK, u"", 0, static_cast<HRESULT>(0x800A01B6u),
       u"Object doesn't support this property or method"},
      {"wrong argument count", u"KX.DoAction(1)", DISP_E_BADPARAMCOUNT, u"", 0,
       static_cast<HRESULT>(0x800A01C2u), u"Wrong number of arguments or invalid property assignment"},
      {"member not found", u"KX.DoAction()", DISP_E_MEMBERNOTFOUND, u"", 0,
       static_cast<HRESULT>(0x800A01B6u), u"Object doesn't support this property or method"},
      {"type mismatch", u"KX.DoAction()", DISP_E_TYPEMISMATCH, u"", 0, static_cast<HRESULT>(0x800A000Du),
       u"Type mismatch"},
      {"plain failure", u"KX.DoAction()", E_FAIL, u"", 0, E_FAIL, u"Unspecified error"},
      {"unknown code", u"KX.DoAction()", static_cast<HRESULT>(0x80041234u), u"", 0,
       static_cast<HRESULT>(0x80041234u), u"Automation error"},
      {"object's own exception", u"KX.DoAction()", DISP_E_EXCEPTION, u"host said no",
       static_cast<HRESULT>(0x80040201u), static_cast<HRESULT>(0x80040201u), u"host said no"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.object->onInvoke = [&](const RecordingObject::Call&, Variant*, EXCEPINFO* info) {
      if (c.invokeResult == DISP_E_EXCEPTION) {
        info->bstrDescription = SysAllocString(c.excepDescription);
        info->scode = c.excepCode;
      }
      return c.invokeResult;
    };
    f.control.AddCode(u"function caught() { try { " + std::u16string(c.call) +
                      u"; } catch (e) { return e.number + '|' + e.message; } }\n"
                      u"function uncaught() {\n  var a = 1;\n  " + std::u16string(c.call) + u";\n}");
    std::u16string expected = Variant(static_cast<int>(c.scriptNumber)).ToOleStr() + u"|" + std::u16string(c.description);
    EXPECT_EQ(f.control.Run(u"caught", Variant()).ToOleStr(), expected) << c.what;
    try {
      f.control.Run(u"uncaught", Variant());
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const EScriptControlError& e) {
      EXPECT_EQ(e.Code(), c.scriptNumber) << c.what;
    }
    EXPECT_EQ(f.control.Error().Number(), static_cast<std::int32_t>(c.scriptNumber & 0xFFFF)) << c.what;
    EXPECT_EQ(f.control.Error().Source(), u"JScript runtime error") << c.what;
    EXPECT_EQ(f.control.Error().Description(), c.description) << c.what;
    EXPECT_EQ(f.control.Error().Line(), 4) << c.what;  // the script's line, not ours
  }
}

TEST(ScriptControlDispatch, AHostCallThatRaisesFailsAtTheScriptLine) {
  Fixture f;
  f.object->onInvoke = [](const RecordingObject::Call&, Variant*, EXCEPINFO*) -> HRESULT {
    throw std::runtime_error("host broke");
  };
  EXPECT_THROW(f.control.AddCode(u"var a = 1;\n\nKX.DoAction('x', 'y');"), EScriptControlError);
  EXPECT_EQ(f.control.Error().Number(), 0x4005);  // E_FAIL
  EXPECT_EQ(f.control.Error().Description(), u"host broke");
  EXPECT_EQ(f.control.Error().Line(), 3);
  // The control goes on working.
  f.object->onInvoke = [](const RecordingObject::Call&, Variant* result, EXCEPINFO*) {
    *result = Variant(u"ok");
    return S_OK;
  };
  EXPECT_EQ(f.Eval(u"return KX.DoAction('x', 'y');").ToOleStr(), u"ok");
}

// The host may run the same script again from inside a call (an event
// raised while it handles the script's action).
TEST(ScriptControlDispatch, AHostCallMayRunTheScriptAgain) {
  Fixture f;
  f.object->onInvoke = [&](const RecordingObject::Call& call, Variant* result, EXCEPINFO*) {
    if (call.args.size() == 1) *result = f.control.Run(u"inner", Variant::ArrayOf({call.args[0]}));
    return S_OK;
  };
  f.control.AddCode(u"var log = [];\n"
                    u"function inner(x) { log.push('inner ' + x); return x * 2; }\n"
                    u"function outer() { log.push('outer'); var r = KX.DoAction(21); return log.join(',') + '=' + r; }");
  EXPECT_EQ(f.control.Run(u"outer", Variant()).ToOleStr(), u"outer,inner 21=42");
}

TEST(ScriptControlDispatch, AddedObjectsAreOnlyReachableByTheirName) {
  Fixture f;
  EXPECT_EQ(f.Eval(u"return typeof DoAction + ',' + typeof KX + ',' + typeof kx;").ToOleStr(),
            u"undefined,object,undefined");
  // Names that every script object inherits are the object's to answer.
  EXPECT_EQ(f.Eval(u"try { KX.toString(); } catch (e) { return e.number; }").ToInteger(),
            static_cast<std::int32_t>(0x800A01B6u));
  EXPECT_EQ(f.object->lookups, std::vector<std::u16string>{u"toString"});
}

}  // namespace
}  // namespace kx
