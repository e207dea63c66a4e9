// The Variant's storage: size, sharing of text, reference counting of
// interfaces, by-reference Variants and value semantics.
#include <gtest/gtest.h>

#include "platform/com/object_base.h"
#include "platform/variant/variant.h"
#include "tests/platform/variant/var_test_util.h"

namespace kx {
namespace {

// An IDispatch that counts its references and answers nothing else.
class CountingDispatch : public IDispatch {
 public:
  // With every query refused, the conversion to varUnknown below can succeed only by reusing the
  // pointer the Variant already holds.
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++refs; }
  // Never deletes, so the object can live on the stack and its count can be read after the last
  // Variant is gone.
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, const OLECHAR* const*, std::uint32_t, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, std::uint16_t, DISPPARAMS*, Variant*, EXCEPINFO*,
                 std::uint32_t*) override {
    return E_NOTIMPL;
  }
  // Starts at 0 rather than the usual 1, so the count equals the references held by Variants.
  ULONG refs = 0;
};

TEST(VariantStorage, SixteenBytes) { EXPECT_EQ(sizeof(Variant), 16u); }

TEST(VariantStorage, CopiesShareTheCharacters) {
  // Comparing data() pointers proves sharing, which equal text would not. A thousand characters
  // are also too many for a string's inline buffer.
  const Variant a(std::string(1000, 'x'));
  const Variant b = a;
  Variant c;
  c = b;
  EXPECT_EQ(a.AsString().data(), b.AsString().data());
  EXPECT_EQ(a.AsString().data(), c.AsString().data());
  const Variant w(std::u16string(100, u'y'));
  const Variant w2 = w;
  EXPECT_EQ(w.AsOleStr().data(), w2.AsOleStr().data());
}

TEST(VariantStorage, DispatchHoldsOneReferencePerVariant) {
  CountingDispatch object;
  {
    // The inner scope destroys all the Variants before the final check for 0, while the object
    // outlives them.
    Variant a = Variant::FromDispatch(&object);
    EXPECT_EQ(object.refs, 1u);
    Variant b = a;
    EXPECT_EQ(object.refs, 2u);
    // A move hands the reference over: the count stays at 2 and the source is left Empty.
    Variant c = std::move(b);
    EXPECT_EQ(object.refs, 2u);
    EXPECT_TRUE(b.IsEmpty());
    c = Variant(1);
    EXPECT_EQ(object.refs, 1u);
    // The temporary list has released its copies by the next line, leaving a and two elements: 3.
    Variant arr = Variant::ArrayOf({a, a});
    EXPECT_EQ(object.refs, 3u);
    Variant arrCopy = arr;
    // The 4 are a, two elements in arr and one left in arrCopy. Had the arrays shared elements,
    // the count would drop to 2.
    arrCopy.SetElement({0}, Variant());  // the copy's own elements
    EXPECT_EQ(object.refs, 4u);
    EXPECT_EQ(a.ToDispatch(), &object);
    Variant u = VarAsType(a, varUnknown);
    EXPECT_EQ(object.refs, 5u);
  }
  EXPECT_EQ(object.refs, 0u);
}

TEST(VariantStorage, ByReferenceReadsAndWritesTheTarget) {
  Variant target(41);
  // Holds the target's address, so the target must outlive the reference.
  Variant ref = Variant::ByRef(&target);
  EXPECT_TRUE(ref.IsByRef());
  EXPECT_EQ(ref.ToInteger(), 41);
  EXPECT_EQ(test::Describe(ref + Variant(1)), "Integer 42");
  // Writing through the reference may change the target's kind, here from Integer to String.
  ref.SetByRef(Variant("set"));
  EXPECT_EQ(test::Describe(target), "String set");
  EXPECT_EQ(DebugString(ref), "Ref to String 'set'");
  ref.ChangeType(varString);  // the reference becomes a value
  EXPECT_FALSE(ref.IsByRef());
  EXPECT_EQ(test::Describe(ref), "String set");
}

TEST(VariantStorage, AssignmentAndSwap) {
  Variant a("text");
  Variant b(2.5);
  a.Swap(b);
  EXPECT_EQ(test::Describe(a), "Double 2.5");
  EXPECT_EQ(test::Describe(b), "String text");
  a = a;  // self-assignment keeps the value
  EXPECT_EQ(test::Describe(a), "Double 2.5");
  // A move assignment that cleared its destination first would lose the text here.
  b = std::move(b);
  EXPECT_EQ(test::Describe(b), "String text");
  b.Clear();
  EXPECT_TRUE(b.IsEmpty());
}

TEST(VariantStorage, ConstructorsPickTheKinds) {
  // std::data yields a non-const char*. A pointer also converts to bool, so the row for it checks
  // that text is chosen instead.
  char mutableText[] = "abc";
  // A null const char* still gives the String kind, not Null or Empty, and 1L is Int64 whatever
  // the platform's width of long.
  const std::pair<Variant, VarType> table[] = {
      {Variant(), varEmpty},
      {Variant::Null(), varNull},
      {Variant(true), varBoolean},
      {Variant(1), varInteger},
      {Variant(1L), varInt64},
      {Variant(1LL), varInt64},
      {Variant(1u), varLongWord},
      {Variant(1.0), varDouble},
      {Variant(1.0f), varSingle},
      {Variant("a"), varString},
      {Variant(std::string("a")), varString},
      {Variant(std::string_view("a")), varString},
      {Variant(u"a"), varOleStr},
      {Variant(static_cast<const char*>(nullptr)), varString},
      {Variant(std::data(mutableText)), varString},
      {Variant::FromSmallint(1), varSmallint},
      {Variant::FromByte(1), varByte},
      {Variant::FromWord(1), varWord},
      {Variant::FromShortInt(1), varShortInt},
      {Variant::FromLongWord(1), varLongWord},
      {Variant::FromCurrency(1), varCurrency},
      {Variant::FromDate(1), varDate},
      {Variant::FromError(1), varError},
      {Variant::FromDispatch(nullptr), varDispatch},
  };
  for (const auto& [v, type] : table) EXPECT_EQ(v.Type(), type) << DebugString(v);
  // The kind alone would not reveal a lost sign or a wrong width, such as Word 65535 coming back
  // as -1.
  EXPECT_EQ(Variant::FromError(-5).AsError(), -5);
  EXPECT_EQ(Variant::FromShortInt(-5).AsShortInt(), -5);
  EXPECT_EQ(Variant::FromWord(65535).AsWord(), 65535);
  EXPECT_EQ(Variant(std::data(mutableText)).AsString(), "abc");
}

}  // namespace
}  // namespace kx
