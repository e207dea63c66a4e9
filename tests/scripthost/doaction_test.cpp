#include "scripthost/CDoAction.h"

#include <gtest/gtest.h>

#include "platform/com/com_ptr.h"
#include "platform/variant/variant.h"
#include "platform/locale/format_settings.h"
#include "tests/scripthost/test_support.h"

namespace kx::tambrel {
namespace {

using test::FakeHost;

class TKXTest : public ::testing::Test {
 protected:
  TKXTest() : host_(new FakeHost("/plugins/")), kx_(new TKX(context_)) { context_.Host = host_.Get(); }

  HRESULT Lookup(std::initializer_list<const char16_t*> names, std::vector<DISPID>& ids) {
    std::vector<const OLECHAR*> list(names.begin(), names.end());
    ids.assign(list.size() + 1, 777);  // one more than asked: must stay untouched
    return kx_->GetIDsOfNames(IID_NULL, list.data(), static_cast<std::uint32_t>(list.size()), 0, ids.data());
  }

  // Arguments in script order; Invoke gets them reversed.
  HRESULT Call(std::vector<Variant> args, Variant* result, std::uint16_t flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET,
               DISPID member = TKX::kDoActionId) {
    std::vector<Variant> reversed(args.rbegin(), args.rend());
    DISPPARAMS params;
    params.rgvarg = reversed.data();
    params.cArgs = static_cast<std::uint32_t>(reversed.size());
    return kx_->Invoke(member, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
  }

  TPluginContext context_;
  ComPtr<FakeHost> host_;
  ComPtr<TKX> kx_;
};

TEST_F(TKXTest, NamesResolveIgnoringAsciiCaseOnly) {
  struct Case {
    const char16_t* name;
    HRESULT hr;
    DISPID id;
  } const cases[] = {
      {u"DoAction", S_OK, 1},           {u"doaction", S_OK, 1},           {u"DOACTION", S_OK, 1},
      {u"dOaCtIoN", S_OK, 1},           {u"DoActions", DISP_E_UNKNOWNNAME, -1},
      {u"DoActio", DISP_E_UNKNOWNNAME, -1}, {u"", DISP_E_UNKNOWNNAME, -1},
      {u"DoAction ", DISP_E_UNKNOWNNAME, -1}, {u"DоAction", DISP_E_UNKNOWNNAME, -1},  // Cyrillic о
  };
  for (const Case& c : cases) {
    std::vector<DISPID> ids;
    EXPECT_EQ(Lookup({c.name}, ids), c.hr);
    EXPECT_EQ(ids[0], c.id);
    EXPECT_EQ(ids[1], 777);
  }
}

TEST_F(TKXTest, SeveralNamesOrNoneAreRefused) {
  std::vector<DISPID> ids;
  EXPECT_EQ(Lookup({u"DoAction", u"action"}, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids, (std::vector<DISPID>{-1, -1, 777}));
  DISPID id = 777;
  const OLECHAR* name = u"DoAction";
  EXPECT_EQ(kx_->GetIDsOfNames(IID_NULL, &name, 0, 0, &id), E_INVALIDARG);
  EXPECT_EQ(id, 777);
}

TEST_F(TKXTest, TypeInformationIsAbsent) {
  std::uint32_t count = 9;
  EXPECT_EQ(kx_->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&count);
  EXPECT_EQ(kx_->GetTypeInfo(0, 0, &info), E_NOTIMPL);
  EXPECT_EQ(info, nullptr);
  EXPECT_EQ(kx_.As<IDispatch>(IID_IDispatch).Get(), static_cast<IDispatch*>(kx_.Get()));
}

TEST_F(TKXTest, InvokeRefusesOtherMembersFlagsAndCounts) {
  struct Case {
    DISPID member;
    std::uint16_t flags;
    std::size_t args;
    HRESULT hr;
  } const cases[] = {
      {1, DISPATCH_METHOD, 2, DISP_E_MEMBERNOTFOUND},
      {1, DISPATCH_PROPERTYGET, 2, DISP_E_MEMBERNOTFOUND},
      {1, DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, 2, DISP_E_MEMBERNOTFOUND},
      {0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 2, DISP_E_MEMBERNOTFOUND},
      {2, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 2, DISP_E_MEMBERNOTFOUND},
      {1, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 0, DISP_E_BADPARAMCOUNT},
      {1, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 1, DISP_E_BADPARAMCOUNT},
      {1, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 3, DISP_E_BADPARAMCOUNT},
  };
  for (const Case& c : cases) {
    Variant result = Variant(7);
    EXPECT_EQ(Call(std::vector<Variant>(c.args, Variant(u"x")), &result, c.flags, c.member), c.hr);
    EXPECT_EQ(result, Variant(7));
  }
  EXPECT_EQ(kx_->Invoke(1, IID_NULL, 0, 3, nullptr, nullptr, nullptr, nullptr), DISP_E_BADPARAMCOUNT);
  EXPECT_TRUE(host_->calls.empty());
}

TEST_F(TKXTest, ArgumentsReachTheHostAsTextInScriptOrder) {
  struct Case {
    Variant action, parameters;
    const char* hostAction;
    const char* hostParameters;
  } const cases[] = {
      {Variant(u"AddUrl"), Variant(u"http://x/ y"), "AddUrl", "http://x/ y"},
      {Variant(5), Variant(2.5), "5", "2.5"},
      {Variant(true), Variant(false), "True", "False"},
      {Variant(), Variant(u""), "", ""},
      {Variant(u"тест"), Variant(u"日本"), "тест", "日本"},
      {Variant::FromInt64(-9000000000LL), Variant("ansi"), "-9000000000", "ansi"},
      // Numbers in the system's form, as an automation call receives them.
      {Variant(1e21), Variant(1e-7), "1E+21", "1E-07"},
      {Variant(0.1f), Variant(123456789012345.0), "0.1", "123456789012345"},
      // UTF-8 keeps every character but a lone surrogate.
      {Variant(u"a\U0001F600b"), Variant(std::u16string_view(u"x\xD800y\xDC00", 4)), "a\xF0\x9F\x98\x80" "b",
       "x\xEF\xBF\xBDy\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    host_->calls.clear();
    Variant result;
    ASSERT_EQ(Call({c.action, c.parameters}, &result), S_OK);
    ASSERT_EQ(host_->calls.size(), 1u);
    EXPECT_EQ(host_->calls[0].first, c.hostAction);
    EXPECT_EQ(host_->calls[0].second, c.hostParameters);
  }
}

TEST_F(TKXTest, OnlyTheParametersUseTheLocaleBooleanWords) {
  FormatSettings& settings = DefaultFormatSettings();
  const FormatSettings saved = settings;
  settings.TrueBoolStr = "Wahr";
  settings.FalseBoolStr = "Falsch";
  Variant result;
  HRESULT hr = Call({Variant(true), Variant(true)}, &result);
  HRESULT hr2 = Call({Variant(false), Variant(false)}, &result);
  settings = saved;
  ASSERT_EQ(hr, S_OK);
  ASSERT_EQ(hr2, S_OK);
  ASSERT_EQ(host_->calls.size(), 2u);
  EXPECT_EQ(host_->calls[0], std::make_pair(std::string("True"), std::string("Wahr")));
  EXPECT_EQ(host_->calls[1], std::make_pair(std::string("False"), std::string("Falsch")));
}

TEST_F(TKXTest, ByReferenceArgumentsAreRead) {
  Variant target(u"Target");
  Variant result;
  ASSERT_EQ(Call({Variant::ByRef(&target), Variant(u"p")}, &result), S_OK);
  ASSERT_EQ(host_->calls.size(), 1u);
  EXPECT_EQ(host_->calls[0].first, "Target");
}

TEST_F(TKXTest, ArgumentsWithoutTextFailWithTheConversionCode) {
  const Variant array = Variant::ArrayOf({Variant(1)});
  struct Case {
    Variant action, parameters;
  } const cases[] = {
      {Variant::Null(), Variant(u"p")},
      {Variant(u"a"), Variant::Null()},
      {array, Variant(u"p")},
      {Variant(u"a"), Variant::FromError(5)},
  };
  for (const Case& c : cases) {
    Variant result;
    EXPECT_EQ(Call({c.action, c.parameters}, &result), DISP_E_TYPEMISMATCH) << DebugString(c.action);
  }
  EXPECT_TRUE(host_->calls.empty());
}

TEST_F(TKXTest, AnswerComesBackAsAStringOrIsDropped) {
  host_->answers["Ask"] = "ответ 42";
  Variant result = Variant(1);
  ASSERT_EQ(Call({Variant(u"Ask"), Variant(u"")}, &result), S_OK);
  EXPECT_EQ(result.Type(), varOleStr);
  EXPECT_EQ(result.ToOleStr(), u"ответ 42");
  EXPECT_EQ(Call({Variant(u"Ask"), Variant(u"")}, nullptr), S_OK);
  EXPECT_EQ(host_->calls.size(), 2u);
}

TEST_F(TKXTest, TextOutsideTheCodePagePassesAsQuestionMarks) {
  SetActiveCodePage("CP1251");
  host_->answers["Ask"] = "ok ü\U0001F600";
  Variant result;
  const HRESULT hr = Call({Variant(u"Ask"), Variant(u"Привет ü 日\U0001F600")}, &result);
  SetActiveCodePage("UTF-8");
  ASSERT_EQ(hr, S_OK);
  ASSERT_EQ(host_->calls.size(), 1u);
  EXPECT_EQ(host_->calls[0].second, "Привет ? ??");
  EXPECT_EQ(result.ToOleStr(), u"ok ??");
}

}  // namespace
}  // namespace kx::tambrel
