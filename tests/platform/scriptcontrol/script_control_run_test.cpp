// Procedures and Run: what the code defines, arguments in, results out.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scriptcontrol/script_control.h"

namespace kx {
namespace {

// Selects the engine and returns the control it was given, so that a test can chain AddCode or
// Procedures onto the call.
ScriptControl& JScript(ScriptControl& control) {
  control.SetLanguage(u"JScript");
  return control;
}

TEST(ScriptControlProcedures, ListsTopLevelFunctionsInDefinitionOrder) {
  ScriptControl control;
  JScript(control).AddCode(
      u"function EventRaised(eventType, eventData) { return 0; }\n"
      u"var anonymous = function (x) {};\n"
      u"function helper() { function inner(a) {} }\n"
      u"var alias = helper;\n"
      u"var notAFunction = 3;\n"
      u"function eventraised(a, b, c) {}\n");
  // This code joins the first batch in the same global scope. `inner` never shows in the list,
  // being local to `helper`, nor does `notAFunction`, which holds a number.
  control.AddCode(u"function later(a) {}\nfunction helper(a, b, c, d) {}");

  struct Row {
    std::u16string_view name;
    std::int32_t args;
  };
  // Every global holding a script function is listed, variables too, in
  // the order the engine made them (declared functions before variables);
  // a redefinition keeps its place and takes the new parameters, and an
  // alias keeps the function it was given.
  const Row expected[] = {{u"EventRaised", 2}, {u"helper", 4}, {u"eventraised", 3},
                          {u"anonymous", 1},   {u"alias", 0},  {u"later", 1}};
  const ScriptProcedures& list = control.Procedures();
  // Asserts rather than expects, because the loop indexes `expected` by the list's own count and a
  // longer list would read past its end.
  ASSERT_EQ(list.Count(), static_cast<std::int32_t>(std::size(expected)));
  for (std::int32_t i = 1; i <= list.Count(); ++i) {
    const ScriptProcedure& p = list.Item(i);
    EXPECT_EQ(p.Name(), expected[i - 1].name);
    EXPECT_EQ(p.NumArgs(), expected[i - 1].args) << i;
    EXPECT_TRUE(p.HasReturnValue()) << i;
  }
  // Items count from 1, so with six procedures 0 and 7 are the nearest positions outside the list.
  EXPECT_THROW(list.Item(0), EScriptControlError);
  EXPECT_THROW(list.Item(list.Count() + 1), EScriptControlError);
}

TEST(ScriptControlProcedures, NoneBeforeCodeOrLanguage) {
  ScriptControl control;
  EXPECT_EQ(control.Procedures().Count(), 0);
  // Choosing a language alone adds nothing: the engine's built-in functions, such as parseInt, are
  // not procedures.
  EXPECT_EQ(JScript(control).Procedures().Count(), 0);
}

// Script values come back as the Variant kinds the engines use.
TEST(ScriptControlRun, ResultsMapToVariantKinds) {
  struct Case {
    std::u16string_view body;
    VarType type;
    Variant value;
  };
  // Whole numbers that fit 32 bits come back as varInteger; 2147483648 is one too large and
  // becomes a double. The smallest integer is written -2147483647 - 1 because the literal
  // 2147483648 does not fit an int. 0 / 0 is NaN, which equals nothing, so that case takes the
  // other branch, where 1e310 overflows to infinity. Objects come back as their text, and a
  // toString that throws gives a fallback text instead of making Run fail.
  const Case cases[] = {
      {u"return 2 + 3;", varInteger, Variant(5)},
      {u"return -2147483648;", varInteger, Variant(-2147483647 - 1)},
      {u"return 2147483648;", varDouble, Variant(2147483648.0)},
      {u"return 1 / 4;", varDouble, Variant(0.25)},
      {u"return 0 / 0 === 0 ? 1 : 1e300 * 1e10;", varDouble, Variant(HUGE_VAL)},
      {u"return 'text';", varOleStr, Variant(u"text")},
      {u"return 1 < 2;", varBoolean, Variant(true)},
      {u"return null;", varNull, Variant::Null()},
      {u"return;", varEmpty, Variant()},
      {u"return [1, 'two'];", varOleStr, Variant(u"1,two")},
      {u"return { toString: function () { return 'custom'; } };", varOleStr, Variant(u"custom")},
      {u"return { toString: function () { throw new Error('no'); } };", varOleStr, Variant(u"[object Error]")},
  };
  for (const Case& c : cases) {
    ScriptControl control;
    JScript(control).AddCode(u"function f() { " + std::u16string(c.body) + u" }");
    Variant result = control.Run(u"f", Variant());
    EXPECT_EQ(result.Type(), c.type) << DebugString(result);
    // The doubles are compared exactly, since 2147483648, 0.25 and infinity have exact binary
    // forms. For varEmpty and varNull the type check above is the whole test.
    if (c.type == varDouble) EXPECT_EQ(result.AsDouble(), c.value.AsDouble());
    else EXPECT_TRUE(result.Type() == varEmpty || result.Type() == varNull || result == c.value)
        << DebugString(result);
  }
}

TEST(ScriptControlRun, ArgumentsReachTheScriptAsScriptValues) {
  struct Case {
    Variant arg;
    std::u16string_view expected;  // describe(arg)
  };
  // Currency counts ten-thousandths, so 15000 is 1.5. Dates count days from 1899-12-30, and the
  // fraction is the time of day, counted forward even when the number is negative: -1.25 is one
  // day back, 1899-12-29, at 0.25 of a day, 6:00. DISP_E_PARAMNOTFOUND is how automation marks an
  // omitted argument, hence undefined.
  const Case cases[] = {
      {Variant(), u"undefined:undefined"},
      {Variant::Null(), u"object:null"},
      {Variant(true), u"boolean:true"},
      {Variant::FromInteger(-12), u"number:-12"},
      {Variant::FromSmallint(7), u"number:7"},
      {Variant::FromByte(200), u"number:200"},
      {Variant::FromInt64(1234567890123LL), u"number:1234567890123"},
      {Variant(2.5), u"number:2.5"},
      {Variant::FromCurrency(15000), u"number:1.5"},
      {Variant(u"wide"), u"string:wide"},
      {Variant("narrow"), u"string:narrow"},
      {Variant::FromDate(45000.5), u"date:2023-3-15 12:0"},
      {Variant::FromDate(-1.25), u"date:1899-12-29 6:0"},
      {Variant::ArrayOf({Variant(1), Variant(u"two")}), u"array:2:1,two"},
      {Variant::FromError(DISP_E_PARAMNOTFOUND), u"undefined:undefined"},
  };
  ScriptControl control;
  // The two instanceof checks come first because typeof would answer only 'object' for both. An
  // automation array arrives as a VBArray, which has to go through toArray before its items can be
  // read; getMonth counts from 0.
  JScript(control).AddCode(
      u"function describe(a) {\n"
      u"  if (a instanceof Date) return 'date:' + a.getFullYear() + '-' + (a.getMonth() + 1) + '-' +\n"
      u"      a.getDate() + ' ' + a.getHours() + ':' + a.getMinutes();\n"
      u"  if (a instanceof VBArray) { var items = a.toArray(); return 'array:' + items.length + ':' + items; }\n"
      u"  return typeof a + ':' + a;\n"
      u"}");
  for (const Case& c : cases) {
    // The one-element array around the argument matters: passed bare, the array case would spread
    // into two arguments and Variant() would mean none at all.
    EXPECT_EQ(control.Run(u"describe", Variant::ArrayOf({c.arg})).ToOleStr(), c.expected)
        << DebugString(c.arg);
  }
}

TEST(ScriptControlRun, ArgumentArraysOfEveryShape) {
  ScriptControl control;
  // `arguments` is not a real array and has no join, so the function borrows the one from
  // Array.prototype.
  JScript(control).AddCode(u"function list() { return arguments.length + ':' + Array.prototype.join.call(arguments, ','); }");
  // The bounds are the first and last index, so {1, 3} holds three elements; {0, -1} below holds
  // none.
  Variant oneBased = Variant::CreateArray({{1, 3}}, varVariant);
  oneBased.SetElement({1}, Variant(u"a"));
  oneBased.SetElement({2}, Variant(2));
  oneBased.SetElement({3}, Variant(u"c"));
  // Its elements are plain strings instead of Variants, and must reach the script just the same.
  Variant typed = Variant::CreateArray({{0, 1}}, varOleStr);
  typed.SetElement({0}, Variant(u"x"));
  typed.SetElement({1}, Variant(u"y"));
  struct Case {
    Variant args;
    std::u16string_view expected;
  };
  const Case cases[] = {
      {Variant(), u"0:"},
      {Variant::CreateArray({{0, -1}}, varVariant), u"0:"},
      {Variant::ArrayOf({Variant(u"type"), Variant(u"data")}), u"2:type,data"},
      {oneBased, u"3:a,2,c"},
      {typed, u"2:x,y"},
  };
  for (const Case& c : cases) EXPECT_EQ(control.Run(u"list", c.args).ToOleStr(), c.expected);
}

TEST(ScriptControlRun, OnlyScriptFunctionsByTheirExactNameRun) {
  ScriptControl control;
  JScript(control).AddCode(u"function EventRaised(a, b) { return 1; } var value = 5;");
  // Each name fails for its own reason: wrong letter case twice, a variable that holds a number, a
  // built-in function, an undefined name and an empty one.
  for (std::u16string_view name : {u"eventraised", u"EVENTRAISED", u"value", u"parseInt", u"nothing", u""}) {
    try {
      control.Run(name, Variant());
      ADD_FAILURE() << "ran a procedure that is not there";
    } catch (const EScriptControlError& e) {
      EXPECT_EQ(e.Code(), DISP_E_UNKNOWNNAME);
      EXPECT_STREQ(e.what(), "Unknown name.");
    }
    // The lookup fails before script code runs, so the exception carries the code and Error stays
    // at 0.
    EXPECT_EQ(control.Error().Number(), 0);
  }
  EXPECT_EQ(control.Run(u"EventRaised", Variant()).ToInteger(), 1);
}

TEST(ScriptControlRun, TextSurvivesTheRoundTripUnchanged) {
  ScriptControl control;
  JScript(control).AddCode(u"function echo(s) { return s.length + '|' + s; }");
  // The last sample gives its length, 3 + 1 + 6 = 10, because a plain literal would end at the
  // NUL.
  const std::u16string samples[] = {
      u"plain",
      u"Привет, мир",
      u"emoji \U0001F600 counts two",
      std::u16string(u"lone \xD800 surrogate"),
      std::u16string(u"nul\0inside", 10),
  };
  for (const std::u16string& s : samples) {
    // A script's length counts UTF-16 units, as size() does here, so the emoji adds two on both
    // sides; the first sample gives "5|plain".
    std::u16string expected = Variant(static_cast<int>(s.size())).ToOleStr() + u"|" + s;
    EXPECT_EQ(control.Run(u"echo", Variant::ArrayOf({Variant(std::u16string_view(s))})).ToOleStr(), expected);
  }
}

TEST(ScriptControlRun, GlobalsPersistBetweenRuns) {
  ScriptControl control;
  JScript(control).AddCode(u"var count = 0; function EventRaised(t, d) { count++; return count; }");
  // If a Run executed the top-level code again, `count` would go back to 0 and each answer would
  // be 1.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(control.Run(u"EventRaised", Variant()).ToInteger(), i);
}

// Call runs like Run, from a list of arguments, and leaves the result
// alone: a result that would run script code to convert does not.
TEST(ScriptControlRun, CallPassesTheListAndLeavesTheResultUnconverted) {
  ScriptControl control;
  // The returned object counts its own conversions to text, which lets `state` tell whether anyone
  // asked for its toString.
  JScript(control).AddCode(
      u"var seen = '', conversions = 0;\n"
      u"function handler(t, d) { seen = t + '/' + d + '/' + arguments.length;\n"
      u"  return { toString: function () { conversions++; return 'r'; } }; }\n"
      u"function state() { return seen + ' ' + conversions; }");
  const Variant two[] = {Variant(u"type"), Variant(u"data")};
  control.Call(u"handler", two);
  EXPECT_EQ(control.Run(u"state", Variant()).ToOleStr(), u"type/data/2 0");
  // An empty list leaves both parameters undefined and arguments.length at 0.
  control.Call(u"handler", {});
  EXPECT_EQ(control.Run(u"state", Variant()).ToOleStr(), u"undefined/undefined/0 0");
  // Run has to turn the object into a Variant, so toString runs once and the count below goes from
  // 0 to 1.
  EXPECT_EQ(control.Run(u"handler", Variant::ArrayOf(two)).ToOleStr(), u"r");
  EXPECT_EQ(control.Run(u"state", Variant()).ToOleStr(), u"type/data/2 1");
}

// Call fails as Run does: Error filled, the same exception.
TEST(ScriptControlRun, CallFailsLikeRun) {
  struct Case {
    std::u16string_view procedure;
    HRESULT code;
    std::int32_t number;
    std::int32_t line;
  };
  // The low word of 0x800A1391 is 0x1391, or 5009, the number Error shows. An unknown name fails
  // before any script runs, so its number and line stay 0.
  const Case cases[] = {
      {u"missing", DISP_E_UNKNOWNNAME, 0, 0},
      {u"Broken", DISP_E_UNKNOWNNAME, 0, 0},  // names keep their letter case
      {u"broken", static_cast<HRESULT>(0x800A1391u), 5009, 2},
  };
  for (const Case& c : cases) {
    ScriptControl control;
    JScript(control).AddCode(u"function broken() {\n  return nothingHere;\n}");
    std::u16string viaRun, viaCall;
    // Both start as S_OK, so a call that fails to throw shows up as a wrong code below.
    HRESULT runCode = S_OK, callCode = S_OK;
    try {
      control.Run(c.procedure, Variant());
    } catch (const EScriptControlError& e) {
      runCode = e.Code();
      viaRun = control.Error().Description();
    }
    // Without this, a Call that left Error unfilled would pass on the values Run put there.
    control.Error().Clear();
    try {
      control.Call(c.procedure, {});
    } catch (const EScriptControlError& e) {
      callCode = e.Code();
      viaCall = control.Error().Description();
    }
    EXPECT_EQ(callCode, c.code);
    EXPECT_EQ(runCode, callCode);
    EXPECT_EQ(viaCall, viaRun);
    // Error was cleared after Run, so number and line come from Call alone.
    EXPECT_EQ(control.Error().Number(), c.number);
    EXPECT_EQ(control.Error().Line(), c.line);
  }
}

}  // namespace
}  // namespace kx
