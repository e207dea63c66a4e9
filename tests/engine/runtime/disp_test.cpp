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

namespace kx {
namespace {

// An automation object with a method Add, a property Name and a member
// Fail that reports an exception; it records how it was called.
class TestAutomation final : public ComObject<IDispatch> {
 public:
  static ComPtr<TestAutomation> Create() { return ComPtr<TestAutomation>(new TestAutomation()); }

  HRESULT GetTypeInfoCount(std::uint32_t* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t, LCID,
                        DISPID* ids) override {
    std::string name = WideToAnsi(std::u16string_view(names[0]));
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (name == kNames[i]) {
        ids[0] = static_cast<DISPID>(i + 1);
        return S_OK;
      }
    }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params,
                 Variant* result, EXCEPINFO* info, std::uint32_t*) override {
    lastFlags = flags;
    lastHadResult = result != nullptr;
    lastArgs.assign(params->rgvarg, params->rgvarg + params->cArgs);
    lastNamed = params->cNamedArgs == 1 ? params->rgdispidNamedArgs[0] : 0;
    switch (member) {
      case 1:  // Add(a, b) = a * 10 + b: the order of the arguments shows
        if (params->cArgs != 2) return DISP_E_BADPARAMCOUNT;
        if (result) *result = Variant(params->rgvarg[1].ToInteger() * 10 + params->rgvarg[0].ToInteger());
        return S_OK;
      case 2:  // Name
        if (flags & DISPATCH_PROPERTYPUT) {
          name = params->rgvarg[0].ToString();
        } else if (result) {
          *result = Variant(name);
        }
        return S_OK;
      default:  // Fail
        info->bstrSource = SysAllocString(u"TestServer");
        info->bstrDescription = SysAllocString(u"it broke");
        return DISP_E_EXCEPTION;
    }
  }

  std::uint16_t lastFlags = 0;
  bool lastHadResult = false;
  std::vector<Variant> lastArgs;
  DISPID lastNamed = 0;
  std::string name = "initial";

 private:
  TestAutomation() = default;
  void* FindInterface(REFIID iid) override {
    return iid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
  }
  static constexpr const char* kNames[] = {"Add", "Name", "Fail"};
};

class DispTest : public ::testing::Test {
 protected:
  void Bind(TfsOLEHelper& h) { h.Bind(nullptr, Variant::FromDispatch(object.Get()), &script); }
  static void AddArgs(TfsOLEHelper& h, std::initializer_list<Variant> values) {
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
  EXPECT_EQ(object->lastArgs[0], Variant(2));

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
  TfsOLEHelper notAnObject("Add");
  notAnObject.Bind(nullptr, Variant("text"), &script);
  EXPECT_THROW(notAnObject.ReadValue(), Exception);
}

}  // namespace
}  // namespace kx
