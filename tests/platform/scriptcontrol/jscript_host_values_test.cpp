// Host objects and Variants inside JScript as JScript treats them:
// properties read without a call, the default member, conversion to text
// and comparison, Variant arrays for VBArray, Enumerator, GetObject.
#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/enum_variant.h"
#include "platform/scriptcontrol/script_control.h"
#include "tests/platform/scriptcontrol/recording_object.h"

namespace kx {
namespace {

using test::RecordingObject;

// In a call such as obj.Prop(1, 2) the script cannot tell a method from a property with arguments,
// so both flags are sent and the object decides.
constexpr std::uint16_t kMethodCall = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// The text t() of `control` returns, or "failed: " and the failure's text.
std::u16string RunCaught(ScriptControl& control) {
  // Only Run is guarded. A script that does not compile fails earlier, in AddCode, and that
  // exception ends the test.
  try {
    return control.Run(u"t", Variant()).ToOleStr();
  } catch (const EScriptControlError&) {
    // The text comes from the control's Error object, not from the exception. The prefix keeps a
    // failure from being taken for a script's result.
    return u"failed: " + control.Error().Description();
  }
}

// A script control with a RecordingObject added as "obj".
struct Fixture {
  // Declared before the control, so it is destroyed after it: the script engine can still release
  // "obj" while it shuts down.
  ComPtr<RecordingObject> object = RecordingObject::Create();
  ScriptControl control;
  Fixture() {
    control.SetLanguage(u"JScript");
    control.AddObject(u"obj", object.Get(), false);
  }
  // Runs `body` as a function and returns its result as the script's text.
  std::u16string Eval(std::u16string_view body) {
    // The inner function lets a body use `return`, and String() converts the result by JScript's
    // rules before it reaches C++. A body that returns nothing gives "undefined". Returning a host
    // object would read its default value and so add a call to the object's record. A second Eval
    // on the same fixture defines t again and keeps the calls already recorded.
    control.AddCode(u"function t() {\nreturn String((function () {\n" + std::u16string(body) + u"\n})());\n}");
    return RunCaught(control);
  }
};

// The number and text a script caught, as "number:description".
constexpr std::u16string_view kCatch = u" } catch (e) { return (e.number & 0xFFFF) + ':' + e.description; }";

// Completes the try block that kCatch closes. Masking with 0xFFFF leaves JScript's own number:
// 0x800A01B6 gives 438. Statements that throw nothing fall out of the function, so the result is
// "undefined" or whatever they returned, and the mismatch shows.
std::u16string Caught(std::u16string_view statements) { return u"try { " + std::u16string(statements) + std::u16string(kCatch); }

// One script and the text it must give.
struct ScriptCase {
  // Owned, because Caught() builds its script at run time. The expected text can be a view, since
  // the tables fill it from literals.
  std::u16string script;
  std::u16string_view expected;
};

// Checks each case: `run` gives the text its script returns.
template <class Run>
void ExpectEach(std::span<const ScriptCase> cases, Run run) {
  // The script is narrowed character by character for the failure message, which is enough for the
  // plain ASCII scripts in these tables.
  for (const ScriptCase& c : cases)
    EXPECT_EQ(run(c.script), c.expected) << std::string(c.script.begin(), c.script.end());
}

// --- Scripting.Dictionary, the object scripts use most -----------------------

TEST(JScriptHostValues, DictionaryAsJScriptUsesIt) {
  // Each script starts with a = 1 and b = 'two' in d. Assigning to an item adds the key if it is
  // absent: three new keys bring Count from 2 to 5, and k2 holds 2 * 2 = 4. Enumerating d itself
  // walks the keys, while enumerating d.Items() walks the values. d is no instance of Object and
  // for-in finds nothing in it, not even properties added to the prototypes. Calling a script
  // function as an assignment target is an error, while calling a host object that way is allowed.
  const ScriptCase cases[] = {
      {u"return d.Count;", u"2"},
      {u"return typeof d.Count;", u"number"},
      {u"return d.Count + 1;", u"3"},
      {u"return d.Count();", u"2"},
      {u"return d.Item('a');", u"1"},
      {u"return d('a');", u"1"},
      {u"return d('b') + d('a');", u"two1"},
      {u"return typeof d;", u"object"},
      {u"return Object.prototype.toString.call(d);", u"[object Object]"},
      {u"return (d instanceof Object) + ':' + Object.prototype.isPrototypeOf(d) + ':' + (Object(d) === d);",
       u"false:false:true"},
      {u"Function.prototype.f = 1; Object.prototype.o = 2; var s = ''; for (var k in d) s += k; return '[' + s + ']';",
       u"[]"},
      {u"return ActiveXObject.length + ':' + (ActiveXObject.prototype instanceof Object);", u"1:true"},
      {u"return d.Exists('a') + ',' + d.Exists('z');", u"true,false"},
      {u"var e = new ActiveXObject('Scripting.Dictionary'); e.CompareMode = 1; return e.CompareMode + ':' + d.CompareMode;", u"1:0"},
      {u"return new VBArray(d.Keys()).toArray().join();", u"a,b"},
      {u"return d.Keys().toArray().join('|');", u"a|b"},
      {u"var k = new VBArray(d.Keys()); return k.dimensions() + ':' + k.lbound() + ':' + k.ubound() + ':' + k.getItem(1);",
       u"1:0:1:b"},
      {u"return typeof d.Items();", u"object"},
      {u"var s = ''; for (var e = new Enumerator(d); !e.atEnd(); e.moveNext()) s += e.item() + '=' + d(e.item()) + ';'; return s;",
       u"a=1;b=two;"},
      {u"var s = ''; for (var e = new Enumerator(d.Items()); !e.atEnd(); e.moveNext()) s += e.item(); return s;",
       u"1two"},
      {u"var e = new Enumerator(d); e.moveNext(); e.moveNext(); var end = e.atEnd(); e.moveFirst(); return end + ':' + e.item();",
       u"true:a"},
      {u"d.Remove('a'); return d.Count + ':' + d.Exists('a');", u"1:false"},
      {u"d.Item('a') = 5; d.item('c') = d('a') + 1; return d('a') + ':' + d('c') + ':' + d.Count;", u"5:6:3"},
      {u"var v = (d.Item('z') = 'new'); return v + ':' + d('z');", u"new:new"},
      {u"for (var i = 0; i < 3; i++) d.Item('k' + i) = i * i; return d.Count + ':' + d('k2');", u"5:4"},
      {u"var x = d.Item('a') = d.Item('b') = 3; return x + ':' + d('a') + ':' + d('b');", u"3:3:3"},
      {u"return eval(\"d.Item('e') = 4; d('e')\");", u"4"},
      // The object called as the target: its default member.
      {u"d('a') = 7; d('n') = 'new'; return d.Item('a') + ':' + d('n') + ':' + d.Count;", u"7:new:3"},
      {Caught(u"var o = {m: function () { return 1; }}; o.m(1) = 2;"), u"5008:Illegal assignment"},
      {Caught(u"function f() {} f(1) = 2;"), u"5008:Illegal assignment"},
      {u"return GetObject('', 'Scripting.Dictionary').Count;", u"0"},
  };
  // A control for each script, because some of them remove keys or add to Function.prototype and
  // Object.prototype.
  ExpectEach(cases, [](const std::u16string& script) {
    ScriptControl control;
    control.SetLanguage(u"JScript");
    // d is a local variable of t. The inner function reaches it as a closure, and so does code run
    // through eval inside it.
    control.AddCode(u"function t() {\nvar d = new ActiveXObject('Scripting.Dictionary'); d.Add('a', 1); d.Add('b', 'two');\n"
                    u"return String((function () {\n" + script + u"\n})());\n}");
    return RunCaught(control);
  });
}

// --- reads, calls and the default member, as the object sees them -----------

TEST(JScriptHostValues, APlainReadIsAPropertyGetWithoutArguments) {
  Fixture f;
  // Succeeds for any flags, so the script's result alone would not show how the member was read.
  // The recorded call does.
  f.object->onInvoke = [](const RecordingObject::Call&, Variant* result, EXCEPINFO*) {
    *result = Variant(42);
    return S_OK;
  };
  EXPECT_EQ(f.Eval(u"var v = obj.Prop; return typeof v + ':' + v;"), u"number:42");
  // Exactly one call: the value is fetched on the read and kept in v, and using v twice does not
  // ask the object again. ASSERT stops the test here, before calls[0] is touched.
  ASSERT_EQ(f.object->calls.size(), 1u);
  EXPECT_EQ(f.object->calls[0].member, RecordingObject::kProp);
  // Only the get flag is set. This is what separates a plain read from a call with empty
  // parentheses.
  EXPECT_EQ(f.object->calls[0].flags, DISPATCH_PROPERTYGET);
  EXPECT_TRUE(f.object->calls[0].args.empty());
  EXPECT_TRUE(f.object->calls[0].wantsResult);
}

// The three spellings must reach the object identically. None of them may first read Prop and then
// call the result, which would record two calls. The parenthesised form is the easiest to get
// wrong, since it must still remember which object the member belongs to.
TEST(JScriptHostValues, ACallThroughAPropertyIsOneMethodCall) {
  for (std::u16string_view call : {u"obj.Prop(1, 2)", u"obj['Prop'](1, 2)", u"(obj.Prop)(1, 2)"}) {
    Fixture f;
    f.Eval(std::u16string(call) + u";");
    ASSERT_EQ(f.object->calls.size(), 1u) << std::string(call.begin(), call.end());
    EXPECT_EQ(f.object->calls[0].member, RecordingObject::kProp);
    EXPECT_EQ(f.object->calls[0].flags, kMethodCall);
    EXPECT_EQ(f.object->calls[0].args.size(), 2u);
  }
}

// A member that answers "member not found" for a property get is a method
// only (the plug-in's DoAction): reading it gives a method of the object,
// which calls it when the script does.
TEST(JScriptHostValues, AMethodOnlyMemberReadGivesAMethodValue) {
  Fixture f;
  f.object->onInvoke = [](const RecordingObject::Call& call, Variant* result, EXCEPINFO*) {
    // Refuses the plain get, the answer that makes the engine hand the script a function instead
    // of raising an error.
    if (call.flags != kMethodCall) return DISP_E_MEMBERNOTFOUND;
    *result = Variant(u"done");
    return S_OK;
  };
  // m is called without naming obj, so the function value has to remember both its object and its
  // member. typeof reads the member again and must get the same kind of answer.
  EXPECT_EQ(f.Eval(u"var m = obj.DoAction; return typeof m + ':' + m('a', 'b') + ':' + typeof obj.DoAction;"),
            u"function:done:function");
  EXPECT_EQ(f.Eval(u"return obj.DoAction('a', 'b');"), u"done");
}

// `obj.Name(a) = v` is one property put with the argument a and the value
// v; a, then v, are evaluated once each, left to right.
TEST(JScriptHostValues, ACallAsAssignmentTargetIsAPropertyPutWithArguments) {
  Fixture f;
  // The order string comes out as "av": the argument is evaluated before the value, each once. The
  // assignment itself yields the right-hand value, 9, and not anything the object returned.
  EXPECT_EQ(f.Eval(u"var order = ''; function a() { order += 'a'; return 'k'; } function v() { order += 'v'; return 9; }\n"
                   u"var r = (obj.Prop(a()) = v()); return order + ':' + r;"),
            u"av:9");
  ASSERT_EQ(f.object->calls.size(), 1u);
  const RecordingObject::Call& call = f.object->calls[0];
  EXPECT_EQ(call.member, RecordingObject::kProp);
  EXPECT_EQ(call.flags, DISPATCH_PROPERTYPUT);
  // In an Automation property put the new value is the named argument DISPID_PROPERTYPUT, and
  // named arguments precede positional ones. So args[0] is 9 and args[1] is the 'k' from a().
  ASSERT_EQ(call.named.size(), 1u);
  EXPECT_EQ(call.named[0], DISPID_PROPERTYPUT);
  ASSERT_EQ(call.args.size(), 2u);  // the value first, then the script's argument
  EXPECT_EQ(call.args[0].AsInteger(), 9);
  EXPECT_EQ(call.args[1].ToOleStr(), u"k");
}

TEST(JScriptHostValues, TheObjectCalledItselfCallsItsDefaultMember) {
  Fixture f;
  // No handler is set, so the text is the recording object's own default reply.
  EXPECT_EQ(f.Eval(u"return obj('k', 2);"), u"answer");
  ASSERT_EQ(f.object->calls.size(), 1u);
  EXPECT_EQ(f.object->calls[0].member, DISPID_VALUE);
  EXPECT_EQ(f.object->calls[0].flags, kMethodCall);
  ASSERT_EQ(f.object->calls[0].args.size(), 2u);
  // Automation passes arguments in reverse order, so the script's first argument, 'k', is the last
  // of the two.
  EXPECT_EQ(f.object->calls[0].args[1].ToOleStr(), u"k");
  // DISPID_VALUE is a fixed id, so calling the object needs no name lookup.
  EXPECT_TRUE(f.object->lookups.empty());
}

// Operators that need a primitive read the default value: obj + 1 is 7 + 1 = 8. Three rows must
// not convert: === compares without conversion, typeof reports the object, and a condition treats
// it as true.
TEST(JScriptHostValues, ConversionsReadTheDefaultValue) {
  const ScriptCase cases[] = {
      {u"return '' + obj;", u"7"},
      {u"return String(obj);", u"7"},
      {u"return obj == 7;", u"true"},
      {u"return obj == '7';", u"true"},
      {u"return obj + 1;", u"8"},
      {u"return obj < 8;", u"true"},
      {u"return obj === 7;", u"false"},
      {u"return typeof obj;", u"object"},
      {u"return obj ? 'yes' : 'no';", u"yes"},
  };
  ExpectEach(cases, [](const std::u16string& script) {
    Fixture f;
    f.object->onInvoke = [](const RecordingObject::Call& call, Variant* result, EXCEPINFO*) {
      // Accepts only a get of the default member without arguments, so a conversion that used a
      // method call or another member would fail its row.
      if (call.member != DISPID_VALUE || call.flags != DISPATCH_PROPERTYGET || !call.args.empty())
        return DISP_E_MEMBERNOTFOUND;
      *result = Variant(7);
      return S_OK;
    };
    std::u16string result = f.Eval(script);
    // A script object would be asked for valueOf or toString by name. A host object must not see
    // such lookups.
    EXPECT_TRUE(f.object->lookups.empty()) << "a conversion asks for no name";
    return result;
  });
}

// The object's own failure, DISP_E_MEMBERNOTFOUND, has to come through as 438 and not as a general
// conversion error.
TEST(JScriptHostValues, AnObjectWithoutDefaultValueFailsItsConversionWithItsOwnError) {
  Fixture f;
  f.object->onInvoke = [](const RecordingObject::Call&, Variant*, EXCEPINFO*) { return DISP_E_MEMBERNOTFOUND; };
  EXPECT_EQ(f.Eval(Caught(u"return '' + obj;")), u"438:Object doesn't support this property or method");
}

// A default value that is the object again converts no further: the
// conversion fails as any object without a primitive value does.
TEST(JScriptHostValues, ADefaultValueThatIsTheObjectItselfFailsTheConversion) {
  Fixture f;
  // A plain pointer on purpose: a counted reference held by the object's own handler would keep
  // the object alive for good. The fixture owns it for the whole test.
  IDispatch* self = f.object.Get();
  f.object->onInvoke = [self](const RecordingObject::Call&, Variant* result, EXCEPINFO*) {
    *result = Variant::FromDispatch(self);
    return S_OK;
  };
  EXPECT_EQ(f.Eval(u"try { return '' + obj; } catch (e) { return e.name; }"), u"TypeError");
  // Reading a member that gives back the object converts nothing, so the chain can go on and each
  // step yields an object.
  EXPECT_EQ(f.Eval(u"return obj.Prop.Prop.Prop === undefined;"), u"false");
}

TEST(JScriptHostValues, ReadingAnUnknownNameRaises438) {
  Fixture f;
  EXPECT_EQ(f.Eval(Caught(u"return obj.NoSuchMember;")), u"438:Object doesn't support this property or method");
  // typeof does not hide the error. It yields "undefined" for an undeclared variable, but here the
  // operand is a member read, and that read itself fails.
  EXPECT_EQ(f.Eval(Caught(u"return typeof obj.NoSuchMember;")), u"438:Object doesn't support this property or method");
}

// JSON.stringify normally looks for toJSON on an object. A host object is left out instead, as a
// function would be: alone it gives undefined, and as a property it is dropped.
TEST(JScriptHostValues, EngineOnlyNamesNeverReachTheObject) {
  Fixture f;
  EXPECT_EQ(f.Eval(u"return String(JSON.stringify(obj)) + ',' + JSON.stringify({a: 1, o: obj});"),
            u"undefined,{\"a\":1}");
  EXPECT_TRUE(f.object->lookups.empty());
}

// --- Variant arrays ------------------------------------------------------------

// Bounds 0..4 and 2..3, elements in storage order 2, 3, 12, 13, ... 43.
Variant TwoDimensionalArray() {
  // Five by two elements. The bounds start at 0 and 2, so a reader that assumes a lower bound of 0
  // goes wrong in the second dimension.
  Variant array = Variant::CreateArray({{0, 4}, {2, 3}}, varVariant);
  const int values[] = {2, 3, 12, 13, 22, 23, 32, 33, 42, 43};
  int n = 0;
  // The first index varies fastest, as in a SAFEARRAY's storage. values[1] = 3 lands at (1, 2),
  // values[3] = 13 at (3, 2) and values[7] = 33 at (2, 3), the positions the getItem rows read.
  for (std::int32_t j = 2; j <= 3; ++j)
    for (std::int32_t i = 0; i <= 4; ++i) array.SetElement({i, j}, Variant(values[n++]));
  return array;
}

// obj.Get() answers `array`; every other call records what it was handed.
struct ArrayFixture : Fixture {
  Variant array;
  // Holds the arguments as the object received them, so within one call the script's last argument
  // comes first.
  std::vector<Variant> handed;
  explicit ArrayFixture(Variant a) : array(std::move(a)) {
    // Captures `this`, so the fixture must stay where it was constructed and must not be copied or
    // moved while scripts can call the object.
    object->onInvoke = [this](const RecordingObject::Call& call, Variant* result, EXCEPINFO*) {
      // The flags are not examined, so obj.Prop and obj.Prop() both give the array. A call to Prop
      // whose result is not wanted goes to the other branch.
      if (call.member == RecordingObject::kProp && result) *result = array;
      else handed.insert(handed.end(), call.args.begin(), call.args.end());
      return S_OK;
    };
  }
};

TEST(JScriptHostValues, VBArrayReadsAVariantArray) {
  // lbound() without an argument means the first dimension, extra arguments are ignored, and '2'
  // counts as 2. An unknown dimension, too few subscripts and an index past the upper bound all
  // raise 9. VBArray(x) without `new` gives a value the constructor accepts again, while an object
  // made by `new VBArray` is refused with 5013.
  const ScriptCase cases[] = {
      {u"return new VBArray(obj.Prop()).toArray().join();", u"2,3,12,13,22,23,32,33,42,43"},
      {u"return obj.Prop().toArray().join();", u"2,3,12,13,22,23,32,33,42,43"},
      {u"var a = new VBArray(obj.Prop()); return a.dimensions();", u"2"},
      {u"var a = new VBArray(VBArray(obj.Prop())); return a.lbound() + ':' + a.lbound(1) + ':' + a.lbound(2, 1);",
       u"0:0:2"},
      {u"var a = new VBArray(obj.Prop()); return a.ubound() + ':' + a.ubound('2');", u"4:3"},
      {u"var a = new VBArray(obj.Prop()); return a.getItem(1, 2) + ':' + a.getItem(2, 3) + ':' + a.getItem(3, 2);",
       u"3:33:13"},
      {u"return typeof obj.Prop();", u"object"},
      {u"return Object.prototype.toString.call(new VBArray(obj.Prop()));", u"[object Object]"},
      {u"return VBArray.length + ':' + VBArray.prototype.getItem.length + ':' + VBArray.prototype.lbound.length;",
       u"1:1:0"},
      {Caught(u"new VBArray();"), u"5013:VBArray expected"},
      {Caught(u"new VBArray([1, 2]);"), u"5013:VBArray expected"},
      {Caught(u"new VBArray(new VBArray(obj.Prop()));"), u"5013:VBArray expected"},
      {Caught(u"VBArray.prototype.lbound.call({});"), u"5013:VBArray expected"},
      {Caught(u"obj.Prop().lbound('aaa');"), u"9:Subscript out of range"},
      {Caught(u"obj.Prop().lbound(3);"), u"9:Subscript out of range"},
      {Caught(u"obj.Prop().getItem(3);"), u"9:Subscript out of range"},
      {Caught(u"obj.Prop().getItem(5, 2);"), u"9:Subscript out of range"},
      {u"try { obj.Prop().getItem(3); } catch (e) { return e.name; }", u"RangeError"},
      {u"try { new VBArray(); } catch (e) { return e.name; }", u"TypeError"},
  };
  ExpectEach(cases, [](const std::u16string& script) {
    ArrayFixture f(TwoDimensionalArray());
    return f.Eval(script);
  });
}

// The script passes the array once as it got it and once through VBArray(). Both must arrive as a
// real two-dimensional Variant array with its bounds intact, so index (2, 3) still finds 33.
TEST(JScriptHostValues, AVariantArrayGoesBackAsTheSameArray) {
  ArrayFixture f(TwoDimensionalArray());
  f.Eval(u"var a = obj.Prop(); obj.DoAction(a, VBArray(a));");
  ASSERT_EQ(f.handed.size(), 2u);
  for (const Variant& v : f.handed) {
    ASSERT_TRUE(v.IsArray());
    EXPECT_EQ(v.DimCount(), 2);
    EXPECT_EQ(v.GetElement({2, 3}).AsInteger(), 33);
  }
}

// A date from a host is a script Date; handed back unchanged it is the same
// date Variant, changed (or made by the script) it goes as its text.
TEST(JScriptHostValues, ADateVariantGoesBackAsItselfWhileUnchanged) {
  // Automation dates count days from 30 December 1899, so 45000.5 is noon on 15 March 2023.
  ArrayFixture f(Variant::FromDate(45000.5));
  // d and e come from separate reads, so changing the year of e must not affect d. getMonth counts
  // from 0, hence the + 1.
  EXPECT_EQ(f.Eval(u"var d = obj.Prop(); var e = obj.Prop(); e.setFullYear(2000);\n"
                   u"obj.DoAction(d, e, new Date(0));\n"
                   u"return (d instanceof Date) + ':' + d.getFullYear() + '-' + (d.getMonth() + 1) + '-' + d.getDate();"),
            u"true:2023-3-15");
  ASSERT_EQ(f.handed.size(), 3u);  // the script's last argument first
  // The type matters as well as the value: d returns as a date Variant, while the changed e and
  // the script's own Date arrive as strings.
  EXPECT_EQ(f.handed[2].Type(), varDate);
  EXPECT_EQ(f.handed[2].AsDate(), 45000.5);
  EXPECT_EQ(f.handed[1].Type(), varOleStr);
  EXPECT_EQ(f.handed[0].Type(), varOleStr);
}

// A dispatch Variant without an object must become the script's null and not a wrapper around
// nothing, so that === and String() treat it as null.
TEST(JScriptHostValues, ANilObjectIsNullAndItsValueOfIsItself) {
  ArrayFixture f(Variant::FromDispatch(nullptr));
  EXPECT_EQ(f.Eval(u"var n = obj.Prop();\n"
                   u"return (n === null) + ':' + typeof n + ':' + (Object.prototype.valueOf.call(n) === n) + ':' + String(n);"),
            u"true:object:true:null");
}

TEST(JScriptHostValues, OddVariantArraysNeverBreakTheScript) {
  struct Case {
    Variant array;
    std::u16string script;
    std::u16string_view expected;
  };
  // Sixty dimensions of one element each, so the array has a single element in all, and only its
  // number of dimensions is extreme.
  std::vector<std::pair<std::int32_t, std::int32_t>> sixty(60, {1, 1});
  // Bounds 0 to -1 make an empty array: ubound is -1, toArray gives length 0 and an Enumerator
  // starts at its end. Two subscripts for sixty dimensions raise 9. Integer elements that were
  // never set read as 0, and an array held as an element can be opened with VBArray in turn.
  const Case cases[] = {
      {Variant::CreateArray({{0, -1}}, varVariant),
       u"var a = new VBArray(obj.Prop()); return a.toArray().length + ':' + a.ubound() + ':' + new Enumerator(obj.Prop()).atEnd();",
       u"0:-1:true"},
      {Variant::CreateArray(sixty, varVariant),
       u"var a = new VBArray(obj.Prop()); return a.dimensions() + ':' + a.ubound(60) + ':' + a.toArray().length;",
       u"60:1:1"},
      {Variant::CreateArray(sixty, varVariant), Caught(u"new VBArray(obj.Prop()).getItem(1, 1);"),
       u"9:Subscript out of range"},
      {Variant::CreateArray({{1, 3}}, varInteger), u"return new VBArray(obj.Prop()).toArray().join();", u"0,0,0"},
      {Variant::ArrayOf({Variant(u"x"), Variant::ArrayOf({Variant(1), Variant(2)})}),
       u"var a = new VBArray(obj.Prop()); return a.getItem(0) + ':' + new VBArray(a.getItem(1)).toArray().join();",
       u"x:1,2"},
  };
  for (const Case& c : cases) {
    ArrayFixture f(c.array);
    EXPECT_EQ(f.Eval(c.script), c.expected) << std::string(c.script.begin(), c.script.end());
  }
}

// --- Enumerator ------------------------------------------------------------

TEST(JScriptHostValues, EnumeratorWalksArraysAndEmptiness) {
  // An Enumerator over a script array follows the live array: the 2 pushed after its creation is
  // found by moveNext. One made without an argument is at its end at once, and moving it does no
  // harm. A number is no collection and raises 451, and methods called on a foreign `this` raise
  // 5015.
  const ScriptCase cases[] = {
      {u"var s = ''; for (var e = new Enumerator([1, 'b', 3]); !e.atEnd(); e.moveNext()) s += e.item(); return s;",
       u"1b3"},
      {u"var e = new Enumerator(); e.moveFirst(); e.moveNext(); return e.atEnd() + ':' + e.item();",
       u"true:undefined"},
      {u"var e = Enumerator([5]); return (e instanceof Enumerator) + ':' + e.item();", u"true:5"},
      {u"var a = [1]; var e = new Enumerator(a); a.push(2); e.moveNext(); return e.item();", u"2"},
      {u"return Enumerator.length + ':' + Enumerator.prototype.moveNext.length;", u"7:0"},
      {u"var n = 0; for (var k in new Enumerator([1])) n++; return n;", u"0"},
      {Caught(u"new Enumerator(5);"), u"451:Object not a collection"},
      {Caught(u"Enumerator.prototype.atEnd.call({});"), u"5015:Enumerator object expected"},
      {Caught(u"Enumerator.prototype.item.call(null);"), u"5015:Enumerator object expected"},
  };
  ExpectEach(cases, [](const std::u16string& script) { return Fixture().Eval(script); });
}

TEST(JScriptHostValues, EnumeratorOverAnObjectWithoutEnumerationRaises451) {
  Fixture f;
  f.object->onInvoke = [](const RecordingObject::Call&, Variant*, EXCEPINFO*) { return DISP_E_MEMBERNOTFOUND; };
  EXPECT_EQ(f.Eval(Caught(u"new Enumerator(obj);")), u"451:Object not a collection");
  // The engine must ask once for the enumerator and stop, without trying other members after the
  // refusal.
  ASSERT_EQ(f.object->calls.size(), 1u);
  EXPECT_EQ(f.object->calls[0].member, -4);  // DISPID_NEWENUM
}

// A collection's enumerator over 1, 2, 3 that fails (or throws) when asked
// for the value after `failAfter`.
class FailingEnum final : public ComObject<IEnumVARIANT> {
 public:
  static ComPtr<FailingEnum> Create(int failAfter, bool throws) {
    return ComPtr<FailingEnum>(new FailingEnum(failAfter, throws));
  }
  // Release returns the count that is left, so taking a reference and dropping it again reads the
  // count without changing it.
  ULONG RefCount() {
    AddRef();
    return Release();
  }
  HRESULT Next(std::uint32_t count, Variant* items, std::uint32_t* fetched) override {
    // Cleared first, so every early return reports that nothing was fetched.
    if (fetched) *fetched = 0;
    // Accepts one item at a time only, so an engine that asked for several would fail here.
    if (count != 1) return E_INVALIDARG;
    // Tested before the end of the collection. With failAfter 2 the values 1 and 2 are given and
    // the third request fails; with 99 the limit is never reached and the walk ends normally.
    if (next_ >= failAfter_) {
      if (throws_) throw std::runtime_error("enumerator broke");
      return E_UNEXPECTED;
    }
    // S_FALSE with nothing fetched is the normal end of an enumeration, not an error.
    if (next_ >= 3) return S_FALSE;
    items[0] = Variant(++next_);
    if (fetched) *fetched = 1;
    return S_OK;
  }
  HRESULT Skip(std::uint32_t) override { return E_NOTIMPL; }
  // moveFirst depends on this: after a full walk it makes the next value 1 again.
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

 private:
  FailingEnum(int failAfter, bool throws) : failAfter_(failAfter), throws_(throws) {}
  void* FindInterface(REFIID iid) override {
    return iid == IID_IEnumVARIANT ? static_cast<IEnumVARIANT*>(this) : nullptr;
  }
  // The number of values given out so far, which is also the last value given.
  int next_ = 0;
  int failAfter_;
  bool throws_;
};

// The first case walks to the end, then starts over, giving "123;1". In the others the items read
// before the failure stay in s and the catch adds the number: E_UNEXPECTED, 0x8000FFFF, is
// -2147418113 when signed, and E_FAIL, 0x80004005, is -2147467259. With failAfter 0 no item is
// read at all.
TEST(JScriptHostValues, EnumeratorOverAHostCollectionSurvivesItsFailures) {
  struct Case {
    int failAfter;
    bool throws;
    std::u16string_view expected;
  };
  const Case cases[] = {
      {99, false, u"123;1"},
      {2, false, u"12!-2147418113"},  // E_UNEXPECTED as the collection answered it
      {2, true, u"12!-2147467259"},   // a C++ exception is E_FAIL
      {0, false, u"!-2147418113"},
  };
  for (const Case& c : cases) {
    Fixture f;
    ComPtr<FailingEnum> walk = FailingEnum::Create(c.failAfter, c.throws);
    f.object->onInvoke = [&walk](const RecordingObject::Call& call, Variant* result, EXCEPINFO*) {
      // Everything except the request for an enumerator is refused, so the walk cannot succeed by
      // another route.
      if (call.member != -4) return DISP_E_MEMBERNOTFOUND;
      *result = Variant::FromUnknown(walk.Get());
      return S_OK;
    };
    EXPECT_EQ(f.Eval(u"var s = '';\n"
                     u"try { for (var e = new Enumerator(obj); !e.atEnd(); e.moveNext()) s += e.item();\n"
                     u"  e.moveFirst(); s += ';' + e.item(); }\n"
                     u"catch (x) { s += '!' + x.number; }\n"
                     u"return s;"),
              c.expected);
    f.control.SetLanguage(u"JScript");  // a fresh engine: the old one lets go of everything
    // The one reference left is `walk` itself. A higher count would mean that an Enumerator kept
    // its hold, for instance after the failed or throwing Next.
    EXPECT_EQ(walk->RefCount(), 1u) << "the script's Enumerator gave its reference back";
  }
}

TEST(JScriptHostValues, EnumeratorOverSomethingThatIsNoEnumeratorRaises451) {
  Fixture f;
  // The request itself succeeds, so the error has to come from checking what was returned: a
  // string has no enumeration interface.
  f.object->onInvoke = [](const RecordingObject::Call&, Variant* result, EXCEPINFO*) {
    *result = Variant(u"not an enumerator");
    return S_OK;
  };
  EXPECT_EQ(f.Eval(Caught(u"new Enumerator(obj);")), u"451:Object not a collection");
}

// --- GetObject -------------------------------------------------------------

TEST(JScriptHostValues, GetObjectMakesClassesAndRefusesWhatItCannotReach) {
  // An empty path with a class name makes a new object, and the class name is matched without
  // regard to case. An undefined path is not the same as an empty one and raises 429, as do an
  // unknown class and a call without arguments. A path alone raises 432 for a file that cannot be
  // opened as an object.
  const ScriptCase cases[] = {
      {u"var d = GetObject('', 'scripting.dictionary'); d.Add(1, 2); return d.Count;", u"1"},
      {u"return GetObject.length;", u"2"},
      {Caught(u"GetObject('', 'No.Such.Class');"), u"429:Automation server can't create object"},
      {Caught(u"GetObject(undefined, 'Scripting.Dictionary');"), u"429:Automation server can't create object"},
      {Caught(u"GetObject();"), u"429:Automation server can't create object"},
      {Caught(u"GetObject('/tmp/none.xls');"), u"432:File name or class name not found during Automation operation"},
  };
  // The temporary fixture lives until Eval has returned its own string, so nothing refers to it
  // afterwards.
  ExpectEach(cases, [](const std::u16string& script) { return Fixture().Eval(script); });
}

}  // namespace
}  // namespace kx
