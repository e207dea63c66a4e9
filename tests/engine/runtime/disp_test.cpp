// Automation members: names resolved through the object, arguments passed
// last first, property puts with their named argument, and the error text.
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/fs_idisp.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "platform/com/com_ptr.h"
#include "platform/com/object_base.h"
#include "platform/exceptions.h"
#include "platform/text/codepage.h"
#include "tests/engine/runtime/test_automation.h"

namespace kx {
namespace {

using testing::TestAutomation;

// Ties a helper to one script and one COM test object that records how it was last called. Helpers
// are locals of the test bodies, so the script and object they're bound to outlive them.
class DispTest : public ::testing::Test {
 protected:
  void Bind(TfsOLEHelper& h) { h.Bind(nullptr, Variant::FromDispatch(object.Get()), &script); }
  static void AddArgs(TfsOLEHelper& h, std::initializer_list<Variant> values) {
    // The value is written before the parameter moves into the helper, because `p` is empty after
    // that. Append order is the script's left-to-right order.
    for (const Variant& v : values) {
      auto p = std::make_unique<TfsParamItem>("", false, true, "", fvtVariant);
      p->WriteValue(v);
      h.Append(std::move(p));
    }
  }
  TfsScript script;
  ComPtr<TestAutomation> object = TestAutomation::Create();
};

TEST_F(DispTest, MethodCallsPassArgumentsLastFirst) {
  TfsOLEHelper add("Add");
  AddArgs(add, {Variant(4), Variant(2)});
  Bind(add);
  EXPECT_EQ(add.ReadValue(), Variant(42));
  EXPECT_EQ(object->lastFlags, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
  EXPECT_TRUE(object->lastHadResult);
  ASSERT_EQ(object->lastArgs.size(), 2u);
  // For Add(4, 2) the object receives 2 in slot 0, since IDispatch expects its arguments in
  // reverse.
  EXPECT_EQ(object->lastArgs[0], Variant(2));

  // Arguments and binding stay as they were; only the wish for a result changes, which drops
  // DISPATCH_PROPERTYGET from the flags.
  add.SetNeedResult(false);  // a call statement: no result wanted
  EXPECT_TRUE(add.ReadValue().IsEmpty());
  EXPECT_EQ(object->lastFlags, DISPATCH_METHOD);
  EXPECT_FALSE(object->lastHadResult);
}

TEST_F(DispTest, PropertyPutsNameTheirValue) {
  TfsOLEHelper name("Name");
  Bind(name);
  EXPECT_EQ(name.ReadValue(), Variant("initial"));
  name.WriteValue(Variant("changed"));
  EXPECT_EQ(object->lastFlags, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(object->lastNamed, DISPID_PROPERTYPUT);
  EXPECT_EQ(object->name, "changed");
}

TEST_F(DispTest, FailuresRaiseTheOleErrorText) {
  struct Case {
    const char* member;
    const char* message;
  } cases[] = {
      {"Fail",
       "OLE error 80020009: Fail: Exception occurred\r\nSource        ::  TestServer"
       "\r\nDescription ::  it broke"},
      {"Missing", "OLE error 80020006: Missing: Unknown name"},
      {"Add", "OLE error 8002000E: Add: Invalid number of parameters"},
  };
  // "Add" fails here because no arguments are appended. ADD_FAILURE, unlike FAIL, lets the loop
  // reach the remaining members.
  for (const Case& c : cases) {
    TfsOLEHelper h(c.member);
    Bind(h);
    try {
      h.ReadValue();
      ADD_FAILURE() << c.member << " did not fail";
    } catch (const EOleError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // A text value instead of a dispatch object must raise an error when read.
  TfsOLEHelper notAnObject("Add");
  notAnObject.Bind(nullptr, Variant("text"), &script);
  EXPECT_THROW(notAnObject.ReadValue(), Exception);
}

}  // namespace
}  // namespace kx
