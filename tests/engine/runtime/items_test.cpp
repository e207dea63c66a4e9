// Program objects: variables, parameters, routines, classes and their
// members, events, arrays and the handle table.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime/fs_iclasses.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_iproc.h"
#include "platform/exceptions.h"
#include "platform/objects/handles.h"
#include "tests/engine/runtime/runtime_fixture.h"
#include "tests/engine/runtime/test_classes.h"

namespace kx {
namespace {

using testing::TSubThing;
using testing::TThing;

TEST(VariableTest, WritesConvertToTheDeclaredKind) {
  // Each row gives the declared kind, the value written, and the kind and value expected back. A
  // Boolean true becomes -1 as an integer, following the Variant convention, while fvtVariant
  // keeps the Int64 it was given.
  struct Case {
    TfsVarType type;
    Variant in;
    VarType storedType;
    Variant stored;
  } cases[] = {
      {fvtInt, Variant("12"), varInteger, Variant(12)},
      {fvtInt, Variant(true), varInteger, Variant(-1)},
      {fvtBool, Variant(1), varBoolean, Variant(true)},
      {fvtFloat, Variant(3), varDouble, Variant(3.0)},
      {fvtString, Variant(5), varString, Variant("5")},
      {fvtVariant, Variant::FromInt64(7), varInt64, Variant::FromInt64(7)},
      {fvtChar, Variant(5), varInteger, Variant(5)},  // host variables keep other kinds as given
  };
  for (const Case& c : cases) {
    TfsVariable v("v", c.type, "");
    v.WriteValue(c.in);
    // The kind is checked beside the value, since the point of the conversion is what gets stored
    // and not just what compares equal.
    EXPECT_EQ(v.ReadValue().Type(), c.storedType) << DebugString(c.in);
    EXPECT_EQ(v.ReadValue(), c.stored) << DebugString(c.in);
  }
  TfsVariable i("i", fvtInt, "Integer");
  // Input that cannot become an integer raises an error. Null is refused as well and is not turned
  // into 0.
  EXPECT_THROW(i.WriteValue(Variant("abc")), Exception);
  EXPECT_THROW(i.WriteValue(Variant::Null()), Exception);
}

TEST(VariableTest, ReadOnlyVariablesIgnoreWritesButStringVariablesDoNot) {
  TfsVariable c("c", fvtInt, "Integer");
  // The value is set before the flag, as later writes have no effect. The ignored write raises
  // nothing, so a caller gets no sign that it was dropped.
  c.WriteValue(Variant(1));
  c.SetReadOnly(true);
  c.WriteValue(Variant(2));
  EXPECT_EQ(c.ReadValue(), Variant(1));

  // The string variable takes writes despite the same flag, so read-only cannot be relied on for
  // this class.
  TfsStringVariable s("s", fvtString, "String");
  s.SetReadOnly(true);
  s.WriteValue(Variant("still written"));
  EXPECT_EQ(s.ReadValue(), Variant("still written"));
}

TEST(VariableTest, StringVariablesHoldWholeTexts) {
  // Even a variable declared as Char keeps the full text "abc" and is not cut to one character.
  // Null is stored as the empty text, unlike the integer case above, where it raises an error.
  TfsStringVariable ch("ch", fvtChar, "Char");
  ch.WriteValue(Variant("abc"));
  EXPECT_EQ(ch.ReadValue(), Variant("abc"));
  ch.WriteValue(Variant::Null());
  EXPECT_EQ(ch.ReadValue(), Variant(""));
  ch.WriteValue(Variant(42));
  EXPECT_EQ(ch.ReadValue(), Variant("42"));
}

TEST(VariableTest, ValueHookReplacesTheValueForOneReadUnlessNull) {
  TfsVariable v("Speed", fvtInt, "Integer");
  v.WriteValue(Variant(10));
  Variant answer = Variant::Null();
  std::string seenName;
  Variant seenOld;
  // The lambda captures by reference, so changing `answer` between reads changes what the same
  // hook returns. Null means that the stored value stands, which is why the first read gives 10.
  v.SetOnGetVarValue([&](const std::string& name, TfsVarType, const Variant& old) {
    seenName = name;
    seenOld = old;
    return answer;
  });
  EXPECT_EQ(v.ReadValue(), Variant(10));
  EXPECT_EQ(seenName, "Speed");
  EXPECT_EQ(seenOld, Variant(10));
  answer = Variant(99);
  EXPECT_EQ(v.ReadValue(), Variant(99));
  // Value() bypasses the hook, so it shows that the 99 was never stored.
  EXPECT_EQ(v.Value(), Variant(10));  // the stored value is untouched

  TfsStringVariable s("Name", fvtString, "String");
  s.WriteValue(Variant("old"));
  // The hook receives the stored text and can build its answer from it, here "old" plus "!".
  s.SetOnGetVarValue([](const std::string&, TfsVarType, const Variant& old) {
    return Variant(VarToStr(old) + "!");
  });
  EXPECT_EQ(s.ReadValue(), Variant("old!"));
}

TEST(VariableTest, DisplayTypeNames) {
  struct Case {
    TfsVarType type;
    const char* typeName;
    const char* shown;
  } cases[] = {{fvtInt, "Byte", "Integer"},       {fvtBool, "", "Boolean"},
               {fvtFloat, "TDateTime", "Extended"}, {fvtChar, "", "Char"},
               {fvtString, "", "String"},         {fvtArray, "Integer", "Array"},
               {fvtClass, "TThing", "TThing"},    {fvtEnum, "TAlign", "TAlign"},
               {fvtVariant, "", "Variant"},       {fvtConstructor, "", "Variant"}};
  // Simple kinds show a standard name whatever type name was declared, so "Byte" reads as Integer
  // and "TDateTime" as Extended. Classes and enumerations show their declared name, and a
  // constructor falls back to Variant.
  for (const Case& c : cases) {
    EXPECT_EQ(TfsVariable("x", c.type, c.typeName).DisplayTypeName(), c.shown);
  }
}

TEST(ProcTest, FunctionsHaveAResultInTheirLocalScope) {
  TfsScript global;
  // The second argument decides whether there is a Result. The procedure below is given fvtInt as
  // well, yet it gets no Result variable.
  TfsProcVariable f("F", true, &global, "Integer", fvtInt);
  TfsProcVariable p("P", false, &global, "", fvtInt);
  // A fatal check, because the lines below dereference the Result.
  ASSERT_NE(f.RefItem(), nullptr);
  EXPECT_EQ(f.Prog().FindOwnItem("result"), f.RefItem());
  EXPECT_EQ(f.RefItem()->Type(), fvtInt);
  EXPECT_EQ(p.RefItem(), nullptr);
  EXPECT_EQ(p.Prog().FindOwnItem("Result"), nullptr);
  EXPECT_TRUE(f.IsReadOnly());
  // The routine's local scope is chained to the global one, so the global script must outlive both
  // routines.
  EXPECT_EQ(f.Prog().ParentScript(), &global);
  // An empty body: the Result reads as the empty value, a procedure as Null.
  EXPECT_TRUE(f.ReadValue().IsEmpty());
  EXPECT_TRUE(p.ReadValue().IsNull());
}

class ClassTest : public ::testing::Test {
 protected:
  // Runs anew for each test, so members that one test adds to a class are not seen by the next.
  // The classes go in from ancestor to descendant because each names its parent by text.
  void SetUp() override {
    testing::DeclareStandardTypes(script);
    base = script.DeclareClass(TObject::StaticClass(), "");
    thing = script.DeclareClass(TThing::StaticClass(), "TObject");
    sub = script.DeclareClass(TSubThing::StaticClass(), "TThing");
  }
  // Reads or writes `member` on `object` as a designator would.
  Variant Read(TfsCustomHelper* member, TObject* object) {
    // A member helper belongs to the class and not to an instance, so it has to be bound to the
    // object before each access. The object travels as a handle inside a Variant, as it would in a
    // script.
    member->Bind(nullptr, Variant(HandleOf(object)), &script);
    return member->ReadValue();
  }
  void Write(TfsCustomHelper* member, TObject* object, const Variant& v) {
    member->Bind(nullptr, Variant(HandleOf(object)), &script);
    member->WriteValue(v);
  }

  TfsScript script;
  // These point at items the script holds, so they're valid only while the script lives and keeps
  // its classes.
  TfsClassVariable* base = nullptr;
  TfsClassVariable* thing = nullptr;
  TfsClassVariable* sub = nullptr;
};

TEST_F(ClassTest, PublishedPropertiesBecomeSortedMembersWithTheirKinds) {
  struct Expect {
    const char* name;
    TfsVarType type;
  } expect[] = {{"Caption", fvtString}, {"Count", fvtInt},   {"Enabled", fvtBool},
                {"Letter", fvtChar},    {"Ratio", fvtFloat}};
  // The members are compared by index below, so a wrong count must stop the test first. The order
  // is alphabetical.
  ASSERT_EQ(thing->MemberCount(), std::size(expect));  // the event is no property member
  for (std::size_t i = 0; i < std::size(expect); ++i) {
    EXPECT_EQ(thing->Member(i)->Name(), expect[i].name);
    EXPECT_EQ(thing->Member(i)->Type(), expect[i].type) << expect[i].name;
  }
  EXPECT_EQ(thing->Count(), 1u);  // the typecast parameter
}

TEST_F(ClassTest, PublishedPropertiesReadAndWriteThroughTheDescriptor) {
  TThing t;
  // Any non-zero number reads as true, here 5, but writing true stores exactly 1 and not the -1
  // that a Boolean becomes in an integer variable.
  t.enabled = 5;
  EXPECT_EQ(Read(thing->FindMember("Enabled"), &t), Variant(true));
  Write(thing->FindMember("Enabled"), &t, Variant(true));
  EXPECT_EQ(t.enabled, 1);
  Write(thing->FindMember("Enabled"), &t, Variant(false));
  EXPECT_EQ(t.enabled, 0);

  // The name is matched without regard to case, and the number 12 is converted to the text "12"
  // for the string property.
  Write(thing->FindMember("caption"), &t, Variant(12));
  EXPECT_EQ(t.caption, "12");
  // A character property takes the first character of a longer text, so "xyz" stores 'x'.
  Write(thing->FindMember("Letter"), &t, Variant("xyz"));
  EXPECT_EQ(t.letter, 'x');
  EXPECT_EQ(Read(thing->FindMember("Letter"), &t), Variant("x"));
  Write(thing->FindMember("Ratio"), &t, Variant(3));
  EXPECT_EQ(Read(thing->FindMember("Ratio"), &t), Variant(3.0));
  Write(thing->FindMember("Count"), &t, Variant("41"));
  EXPECT_EQ(Read(thing->FindMember("Count"), &t), Variant(41));

  // Without an instance nothing is read or written.
  TfsCustomHelper* count = thing->FindMember("Count");
  // A Null instance is no error: the read gives Null and the write is dropped, so the count stays
  // at the 41 written above. A handle that is not Null but wrong raises instead, as a later test
  // shows.
  count->Bind(nullptr, Variant::Null(), &script);
  EXPECT_TRUE(count->ReadValue().IsNull());
  count->WriteValue(Variant(5));
  EXPECT_EQ(t.count, 41);
}

TEST_F(ClassTest, MembersAreFoundInTheClassBeforeItsAncestors) {
  auto getter = [](int v) {
    // Each property gets a getter with its own number, but no getter is run here; the lookups are
    // judged by the pointers they return.
    return [v](TObject*, const ClassDesc*, const std::string&) { return Variant(v); };
  };
  TfsPropertyHelper* inBase = thing->AddClassProperty("Extra", "Integer", getter(1));
  TfsPropertyHelper* inSub = sub->AddClassProperty("Extra", "Integer", getter(2));
  TfsPropertyHelper* onlyBase = thing->AddClassProperty("Size", "Integer", getter(3));
  // The descendant's own "Extra" hides the one in TThing, while TThing still finds its own. The
  // search goes upward only, so TObject does not see "Size".
  EXPECT_EQ(sub->FindMember("EXTRA"), inSub);
  EXPECT_EQ(thing->FindMember("extra"), inBase);
  EXPECT_EQ(sub->FindMember("Size"), onlyBase);  // from the ancestor
  EXPECT_EQ(base->FindMember("Size"), nullptr);
  EXPECT_EQ(sub->FindMember("Nothing"), nullptr);
  EXPECT_TRUE(inSub->IsReadOnly());  // no setter

  // ASCII letters fold, others do not.
  TfsPropertyHelper* umlaut =
      thing->AddClassProperty("\xC3\x84rger", "Integer",
                              [](TObject*, const ClassDesc*, const std::string&) { return Variant(1); });
  // The bytes of the umlaut are the same here and only "rger" changes case. In the next line the
  // second byte is A4 instead of 84, which ASCII folding does not bridge, so nothing is found.
  // Scope lookup in a script differs, as it folds such letters.
  EXPECT_EQ(thing->FindMember("\xC3\x84RGER"), umlaut);
  EXPECT_EQ(thing->FindMember("\xC3\xA4rger"), nullptr);
}

TEST_F(ClassTest, TypecastPassesItsArgumentAndOtherwiseAllocates) {
  TThing t;
  ObjectHandle h = t.Handle();
  // With a handle in the parameter, reading the class variable is a typecast and returns that same
  // handle. The parameter is cleared afterwards; otherwise the next read would cast the old object
  // again.
  thing->Item(0)->WriteValue(Variant(h));
  EXPECT_EQ(thing->ReadValue(), Variant(h));
  EXPECT_TRUE(thing->Item(0)->Value().IsNull());  // reset after use

  // The parameter is Null now, so this read creates a new TThing.
  Variant fresh = thing->ReadValue();
  TObject* made = ObjectOf(fresh.ToInteger());
  ASSERT_NE(made, nullptr);
  // Comparing descriptor addresses demands exactly TThing, not a descendant.
  EXPECT_EQ(&made->ClassType(), &TThing::StaticClass());
  EXPECT_NE(fresh, Variant(h));
  // The script does not delete the new object here, so the test has to.
  delete made;
}

TEST_F(ClassTest, IndexedPropertiesPassGetAndSetNames) {
  std::string lastName;
  Variant lastValue;
  std::size_t paramCount = 0;
  TfsMethodHelper* items = thing->AddIndexedProperty(
      "Items", "Integer, String", "String",
      [&](TObject*, const ClassDesc*, const std::string& name, TfsMethodHelper& m) {
        lastName = name;
        paramCount = m.Count();
        // The index one past the last parameter holds the value being assigned. With two
        // parameters that is argument 2, which is "new" in the write below.
        lastValue = m.GetArgument(m.Count());
        return Variant(VarToStr(m.GetArgument(0)) + VarToStr(m.GetArgument(1)));
      });
  // The declaration is put together from the list of types, with the parameter names p0 and p1
  // generated by position.
  EXPECT_EQ(items->Declaration(), "function Items(p0: Integer; p1: String): String");
  TThing t;
  // The index arguments are set before binding and read together by the call-back, so 3 and "x"
  // give "3x".
  items->Item(0)->WriteValue(Variant(3));
  items->Item(1)->WriteValue(Variant("x"));
  EXPECT_EQ(Read(items, &t), Variant("3x"));
  // The call-back gets the name in upper case with ".GET" or ".SET" added, which is how one
  // function can serve both directions.
  EXPECT_EQ(lastName, "ITEMS.GET");
  EXPECT_EQ(paramCount, 2u);
  Write(items, &t, Variant("new"));
  EXPECT_EQ(lastName, "ITEMS.SET");
  EXPECT_EQ(lastValue, Variant("new"));
  // The assigned value is cleared after the write, so a later read cannot mistake it for a new
  // one.
  EXPECT_TRUE(items->GetArgument(2).IsNull());  // reset after the write

  // The array-passing call-back gets the assigned value as the last element.
  TfsMethodHelper plain("function Strings(i: Integer): String", &script);
  // Marked by hand, since this helper is built directly and not through AddIndexedProperty.
  plain.indexProp = true;
  Variant passed;
  plain.onCall = [&](TObject*, const ClassDesc*, const std::string& name, Variant& args) {
    lastName = name;
    passed = args;
    return Variant("r");
  };
  plain.Item(0)->WriteValue(Variant(4));
  EXPECT_EQ(plain.ReadValue(), Variant("r"));
  EXPECT_EQ(lastName, "STRINGS.GET");
  plain.WriteValue(Variant("v"));
  EXPECT_EQ(lastName, "STRINGS.SET");
  // One index and the assigned value make two elements, so the high bound is 1. The index 4 was
  // written once, before the read, and still serves the write.
  ASSERT_EQ(passed.HighBound(1), 1);
  EXPECT_EQ(passed.GetElement({0}), Variant(4));
  EXPECT_EQ(passed.GetElement({1}), Variant("v"));
}

TEST_F(ClassTest, ConstructorsBecomeFunctionsOfTypeConstructor) {
  TfsMethodHelper* create = thing->AddClassConstructor(
      "constructor Create(ACount: Integer = 2)",
      [](TObject* instance, const ClassDesc*, const std::string&, TfsMethodHelper& m) {
        // The call-back is handed a TObject pointer, so it must cast down to reach the field. It
        // then returns the instance's handle as the constructor's result. This test does not run
        // it; it checks only what was parsed from the declaration.
        static_cast<TThing*>(instance)->count = m.GetArgument(0).ToInteger();
        return Variant(HandleOf(instance));
      });
  EXPECT_EQ(create->Type(), fvtConstructor);
  EXPECT_EQ(create->Name(), "Create");
  ASSERT_EQ(create->Count(), 1u);
  EXPECT_EQ(create->Param(0)->DefValue(), Variant(2));
}

TEST_F(ClassTest, MethodCallbacksWriteVarArgumentsBackAndErrorsBecomeScriptErrors) {
  TfsMethodHelper m("procedure Swap(var a: Integer; var b: Integer; c: Integer)", &script);
  m.onCall = [](TObject*, const ClassDesc*, const std::string& name, Variant& args) {
    EXPECT_EQ(name, "SWAP");
    // The first element is saved before it is overwritten. The arguments 1, 2, 3 leave the
    // call-back as 2, 1, 0, and only the two var parameters are copied back, so the third stays 3.
    Variant a = args.GetElement({0});
    args.SetElement({0}, args.GetElement({1}));
    args.SetElement({1}, a);
    args.SetElement({2}, Variant(0));
    return Variant::Null();
  };
  m.Item(0)->WriteValue(Variant(1));
  m.Item(1)->WriteValue(Variant(2));
  m.Item(2)->WriteValue(Variant(3));
  m.ReadValue();
  EXPECT_EQ(m.Item(0)->Value(), Variant(2));
  EXPECT_EQ(m.Item(1)->Value(), Variant(1));
  EXPECT_EQ(m.Item(2)->Value(), Variant(3));  // not a var parameter

  TfsMethodHelper failing("procedure Fail", &script);
  failing.onCall = [](TObject*, const ClassDesc*, const std::string&, Variant&) -> Variant {
    throw std::out_of_range("native trouble");
  };
  try {
    // The standard C++ exception must arrive as the script Exception with its text kept. Left
    // untranslated, it would pass the handler below and fail the test.
    failing.ReadValue();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "native trouble");
  }
  TfsMethodHelper none("function Nothing: Integer", &script);
  // A function without a call-back returns the empty value of its declared type, here 0, instead
  // of failing.
  EXPECT_EQ(none.ReadValue(), Variant(0));
}

TEST_F(ClassTest, StaleAndForeignHandlesRaiseInsteadOfTouchingMemory) {
  TfsCustomHelper* count = thing->FindMember("Count");
  ObjectHandle stale;
  {
    TThing t;
    // The handle is copied out of the inner block, so it outlives the object it named.
    stale = t.Handle();
  }
  count->Bind(nullptr, Variant(stale), &script);
  // The lookup in the handle table must fail for a destroyed object. The same error is expected
  // for a number that names no object.
  EXPECT_THROW(count->ReadValue(), EAccessViolation);
  count->Bind(nullptr, Variant(123456789), &script);
  EXPECT_THROW(count->ReadValue(), EAccessViolation);
  TObject plain;
  count->Bind(nullptr, Variant(plain.Handle()), &script);
  // The object is alive but is not a TThing, so the error is a different one: the handle resolves
  // and the class check refuses it.
  EXPECT_THROW(count->ReadValue(), EInvalidCast);
  TSubThing s;  // a descendant is fine
  s.count = 8;
  EXPECT_EQ(Read(count, &s), Variant(8));
}

TEST_F(ClassTest, EventsRunScriptRoutinesAndDropReentry) {
  thing->AddClassEvent("OnChange", testing::MakeNotifyAdapter);
  // The member comes back as its general helper type, so the cast also confirms that an event was
  // registered.
  TfsEventHelper* ev = dynamic_cast<TfsEventHelper*>(thing->FindMember("OnChange"));
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(ev->Type(), fvtString);

  TThing t;
  TfsVariable* calls = testing::AddVar(script, "Calls", fvtInt);
  TfsVariable* sender = testing::AddVar(script, "LastSender", fvtVariant);
  auto proc = std::make_unique<TfsProcVariable>("Changed", false, &script, "", fvtInt);
  // Taken before the routine moves into the script below; the body is filled in through this
  // pointer.
  TfsProcVariable* handler = proc.get();
  TfsParamItem* senderParam =
      handler->AddParam(std::make_unique<TfsParamItem>("Sender", false, false, "TObject", fvtClass));
  TfsScript& local = handler->Prog();
  // Changed: Calls := Calls + 1; LastSender := Sender; Again;
  local.MainBlock().Add(testing::Assign(local, testing::Dsgn(local, calls),
                                        testing::Expr(local, testing::Toks(testing::Dsgn(local, calls), "+", 1))));
  local.MainBlock().Add(testing::Assign(local, testing::Dsgn(local, sender),
                                        testing::Expr(local, testing::Toks(testing::Dsgn(local, senderParam)))));
  auto again = std::make_unique<TfsMethodHelper>("procedure Again", &script);
  again->onCall = [&t](TObject*, const ClassDesc*, const std::string&, Variant&) {
    // Without the drop, the handler would raise its own event again and recurse without end.
    t.Change();  // raised while the handler runs: dropped
    return Variant::Null();
  };
  // The call refers to the helper by raw pointer. Moving the helper into the script afterwards
  // changes its owner, not its address.
  local.MainBlock().Add(testing::CallStmt(local, testing::Dsgn(local, again.get())));
  script.AddItem("Changed", std::move(proc));
  script.AddItem("Again", std::move(again));

  // Assigning an event takes the routine's name as text and finds "Changed" without regard to
  // case. Both routines must be in the script by now.
  Write(ev, &t, Variant("changed"));
  ASSERT_TRUE(t.onChange);
  t.Change();
  // The nested Change did not count, so one outer call adds exactly 1.
  EXPECT_EQ(calls->Value(), Variant(1));
  EXPECT_EQ(sender->Value(), Variant(t.Handle()));
  // The block on re-entry ends with the handler, so a later event runs it again.
  t.Change();
  EXPECT_EQ(calls->Value(), Variant(2));

  // "Calls" exists but is a variable, and the second name does not exist at all. Both raise an
  // error before the old handler is replaced.
  EXPECT_THROW(Write(ev, &t, Variant("Calls")), Exception);
  EXPECT_THROW(Write(ev, &t, Variant("NoSuchRoutine")), Exception);
  EXPECT_TRUE(t.onChange);  // left as it was
  Write(ev, &t, Variant(0));  // nil
  EXPECT_FALSE(t.onChange);
}

TEST(ArrayHelperTest, ElementsAreUsedInPlace) {
  TfsScript s;
  TfsVariable grid("grid", fvtArray, "Integer");
  grid.Value() = Variant::CreateArray({{1, 2}, {0, 3}}, varVariant);
  TfsArrayHelper helper("", fvtInt, "Integer");
  helper.Append(std::make_unique<TfsParamItem>("", false, false, "Integer", fvtInt));
  helper.Append(std::make_unique<TfsParamItem>("", false, false, "Integer", fvtInt));
  // The variable itself is bound, not a copy of its value, so that a write through the helper
  // changes the stored array.
  helper.Bind(&grid, Variant::Null(), &s);
  helper.Item(0)->WriteValue(Variant(2));
  helper.Item(1)->WriteValue(Variant(3));
  helper.WriteValue(Variant(42));
  EXPECT_EQ(grid.Value().GetElement({2, 3}), Variant(42));
  EXPECT_EQ(helper.ReadValue(), Variant(42));
  // The first dimension runs from 1 to 2, so index 5 raises. The second index is still the valid
  // 3.
  helper.Item(0)->WriteValue(Variant(5));
  EXPECT_THROW(helper.ReadValue(), EVariantError);  // out of bounds

  TfsVariable four("four", fvtArray, "");
  four.Value() = Variant::CreateArray({{0, 1}, {0, 1}, {0, 1}, {0, 1}}, varVariant);
  // The helper has two indices but this array has four dimensions. Such access is no error: reads
  // give Null and the array is left untouched, its elements still Empty.
  helper.Bind(&four, Variant::Null(), &s);
  helper.Item(0)->WriteValue(Variant(0));
  EXPECT_TRUE(helper.ReadValue().IsNull());
  helper.WriteValue(Variant(1));  // does nothing
  EXPECT_TRUE(four.Value().GetElement({0, 0, 0, 0}).IsEmpty());
}

TEST(StringHelperTest, CharactersOfAnyStringValue) {
  TfsScript s;
  TfsVariable text("t", fvtVariant, "");
  text.WriteValue(Variant("abc"));
  TfsStringHelper helper("__StringHelper", fvtChar, "");
  helper.Append(std::make_unique<TfsParamItem>("", false, false, "Integer", fvtInt));
  // Indices start at 1, so for "abc" the valid ones are 1 to 3. Reading at 0 or 4 gives an empty
  // text and raises nothing.
  struct Case {
    int index;
    const char* read;
  } cases[] = {{1, "a"}, {3, "c"}, {0, ""}, {4, ""}};
  for (const Case& c : cases) {
    // The helper gets the variable as well as its current value, which lets it read the text and
    // write a changed one back.
    helper.Bind(&text, text.ReadValue(), &s);
    helper.Item(0)->WriteValue(Variant(c.index));
    EXPECT_EQ(helper.ReadValue(), Variant(c.read)) << c.index;
  }
  helper.Bind(&text, text.ReadValue(), &s);
  helper.Item(0)->WriteValue(Variant(2));
  // Only 'x' is taken from "xyz", and it replaces the second character in the variable.
  helper.WriteValue(Variant("xyz"));
  EXPECT_EQ(text.ReadValue(), Variant("axc"));
}

}  // namespace
}  // namespace kx
