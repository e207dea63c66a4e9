// The standard classes called through IDispatch the way hosts and engines
// call them, including calls no engine should make but a host might.
#include <gtest/gtest.h>

#include <vector>

#include "platform/automation/ole_registry.h"
#include "platform/exceptions.h"
#include "platform/variant/variant.h"
#include "tests/platform/automation/dispatch_call.h"

namespace kx {
namespace {

using test::Call;
using test::IdOf;
using test::kGet;
using test::Outcome;

TEST(AutomationDispatch, NamesResolveInAnyCaseAndUnknownNamesAndBadCallsAreRefused) {
  ComPtr<IDispatch> d = CreateOleObject("SCRIPTING.dictionary");
  EXPECT_EQ(IdOf(d.Get(), u"count"), IdOf(d.Get(), u"COUNT"));
  // The enumerator's name must give the fixed id DISPID_NEWENUM, which is -4, since hosts ask for
  // that number directly when they loop over a collection.
  EXPECT_EQ(IdOf(d.Get(), u"_newenum"), -4);
  std::u16string unknown = u"NoSuchMember";
  const OLECHAR* names[] = {unknown.c_str()};
  DISPID id = 0;
  EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
  // The id was 0 before the call, so this shows that a failed lookup overwrites it and leaves no
  // number that could pass for a member.
  EXPECT_EQ(id, DISPID_UNKNOWN);
  EXPECT_EQ(d->GetIDsOfNames(IID_NULL, nullptr, 1, 0, &id), E_INVALIDARG);
  // The unknown id alone decides the answer here, with parameters, result and exception info all
  // null.
  EXPECT_EQ(d->Invoke(12345, IID_NULL, 0, kGet, nullptr, nullptr, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
  // Count takes no assignment; an assignment without its named value is refused.
  EXPECT_EQ(Call(d.Get(), u"Count", {Variant(1)}, DISPATCH_PROPERTYPUT).hr, DISP_E_MEMBERNOTFOUND);
  // Unlike Call, which names its last argument DISPID_PROPERTYPUT, this passes a parameter block
  // with no named argument.
  DISPPARAMS noValue;
  EXPECT_EQ(d->Invoke(IdOf(d.Get(), u"CompareMode"), IID_NULL, 0, DISPATCH_PROPERTYPUT, &noValue, nullptr, nullptr,
                      nullptr),
            DISP_E_NONAMEDARGS);
  // Without a result or an EXCEPINFO the call still works or fails cleanly.
  EXPECT_EQ(d->Invoke(IdOf(d.Get(), u"Count"), IID_NULL, 0, kGet, nullptr, nullptr, nullptr, nullptr), S_OK);
  // Remove fails for want of its key. With no EXCEPINFO to fill, the return code is all that the
  // caller learns.
  EXPECT_EQ(d->Invoke(IdOf(d.Get(), u"Remove"), IID_NULL, 0, kGet, nullptr, nullptr, nullptr, nullptr),
            DISP_E_EXCEPTION);
}

TEST(AutomationDispatch, FailuresCarryTheRunTimeErrorAsHResultAndText) {
  ComPtr<IDispatch> d = CreateOleObject("Scripting.Dictionary");
  struct Case {
    std::u16string_view member;
    std::vector<Variant> args;
    std::uint16_t flags;
    std::uint32_t scode;
    std::u16string_view text;
  };
  const Variant array = Variant::ArrayOf({Variant(1)});
  // Each scode has 0x800A in its upper half and the run-time error number in its lower: 0x800A01C1
  // carries 0x01C1 = 449, and 0x800A000D carries 13. CompareMode refuses the value 7, and Key
  // refuses to be read instead of assigned, both with error 5.
  const std::vector<Case> cases = {
      {u"Remove", {}, kGet, 0x800A01C1u, u"Argument not optional"},
      {u"Remove", {Variant("gone")}, kGet, 0x800A802Bu, u"Element not found"},
      {u"Add", {array, Variant(1)}, kGet, 0x800A000Du, u"Type mismatch"},
      {u"CompareMode", {Variant(7)}, DISPATCH_PROPERTYPUT, 0x800A0005u, u"Invalid procedure call or argument"},
      {u"Key", {Variant("a")}, kGet, 0x800A0005u, u"Invalid procedure call or argument"},
  };
  for (const Case& c : cases) {
    Outcome out = Call(d.Get(), c.member, c.args, c.flags);
    // Invoke returns the same code for every failure in the table, so only the scode and the
    // description tell them apart.
    EXPECT_EQ(out.hr, DISP_E_EXCEPTION) << std::string(c.member.begin(), c.member.end());
    EXPECT_EQ(static_cast<std::uint32_t>(out.scode), c.scode);
    EXPECT_EQ(out.description, c.text);
  }
}

// Keys are compared by numeric value across number types. The integer 1 is added first, so adding
// 1.0 fails as a duplicate and the 64-bit 1 is found, but the text "1" is not. An empty Variant is
// a valid key too, and Item finds it again.
TEST(AutomationDispatch, NumbersOfAnyTypeAreOneKeyAndTextIsAnother) {
  ComPtr<IDispatch> d = CreateOleObject("Scripting.Dictionary");
  ASSERT_EQ(Call(d.Get(), u"Add", {Variant(1), Variant("int")}, kGet).hr, S_OK);
  EXPECT_EQ(Call(d.Get(), u"Add", {Variant(1.0), Variant("double")}, kGet).hr, DISP_E_EXCEPTION);
  EXPECT_EQ(Call(d.Get(), u"Exists", {Variant::FromInt64(1)}, kGet).result.ToBoolean(), true);
  EXPECT_EQ(Call(d.Get(), u"Exists", {Variant("1")}, kGet).result.ToBoolean(), false);
  EXPECT_EQ(Call(d.Get(), u"Add", {Variant(), Variant("empty")}, kGet).hr, S_OK);
  EXPECT_EQ(Call(d.Get(), u"Item", {Variant()}, kGet).result.ToOleStr(), u"empty");
}

TEST(AutomationDispatch, TheRegistryStartsWithTheStandardClassesAndStillTakesMore) {
  EXPECT_TRUE(CreateOleObject("Scripting.FileSystemObject"));
  EXPECT_THROW(CreateOleObject("Scripting.NoSuchThing"), Exception);
  // A registered factory puts the object in its reference parameter and returns an HRESULT. This
  // one passes the request on to a standard class, so creating an object from inside a factory has
  // to work.
  RegisterOleClass("Test.Dictionary", [](ComPtr<IDispatch>& object) {
    object = CreateOleObject("Scripting.Dictionary");
    return S_OK;
  });
  // Added classes are found without regard to case, just like the standard ones.
  EXPECT_TRUE(CreateOleObject("test.dictionary"));
  // Removing the class keeps it from later tests in the same process, and creating it must then
  // throw as for a name that was never registered.
  UnregisterOleClass("Test.Dictionary");
  EXPECT_THROW(CreateOleObject("Test.Dictionary"), Exception);
}

}  // namespace
}  // namespace kx
