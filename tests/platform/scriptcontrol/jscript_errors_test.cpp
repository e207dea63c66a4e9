// JScript's numbers and texts for failed automation calls, including the
// forms of EXCEPINFO an object may fill.
#include <gtest/gtest.h>

#include "platform/scriptcontrol/jscript_errors.h"

namespace kx {
namespace {

TEST(JScriptErrors, FailedCallsTranslateToJScriptNumbersAndTexts) {
  struct Case {
    HRESULT hr;
    std::u16string_view description;  // EXCEPINFO
    HRESULT scode;
    std::uint16_t wCode;
    HRESULT number;
    std::u16string_view text;
  };
  const Case cases[] = {
      {DISP_E_UNKNOWNNAME, u"", 0, 0, static_cast<HRESULT>(0x800A01B6u), u"Object doesn't support this property or method"},
      {DISP_E_BADPARAMCOUNT, u"", 0, 0, static_cast<HRESULT>(0x800A01C2u), u"Wrong number of arguments or invalid property assignment"},
      {DISP_E_PARAMNOTOPTIONAL, u"", 0, 0, static_cast<HRESULT>(0x800A01C1u), u"Argument not optional"},
      {DISP_E_OVERFLOW, u"", 0, 0, static_cast<HRESULT>(0x800A0006u), u"Overflow"},
      {E_INVALIDARG, u"", 0, 0, E_INVALIDARG, u"The parameter is incorrect."},
      {static_cast<HRESULT>(0x8badf00du), u"", 0, 0, static_cast<HRESULT>(0x8badf00du), u"Automation error"},
      // The object's own words and code win.
      {DISP_E_EXCEPTION, u"disk full", static_cast<HRESULT>(0x80070070u), 0, static_cast<HRESULT>(0x80070070u), u"disk full"},
      // A wCode instead of an scode is a number in JScript's range.
      {DISP_E_EXCEPTION, u"custom", 0, 1234, static_cast<HRESULT>(0x800A04D2u), u"custom"},
      // Nothing filled in: a plain failure with its text.
      {DISP_E_EXCEPTION, u"", 0, 0, E_FAIL, u"Unspecified error"},
      {DISP_E_EXCEPTION, u"", E_INVALIDARG, 0, E_INVALIDARG, u"The parameter is incorrect."},
  };
  for (const Case& c : cases) {
    EXCEPINFO info;
    if (!c.description.empty()) info.bstrDescription = SysAllocString(c.description);
    info.scode = c.scode;
    info.wCode = c.wCode;
    InvokeFailure failure = TranslateInvokeFailure(c.hr, info);
    ClearExcepInfo(info);
    EXPECT_EQ(failure.number, c.number) << std::hex << c.hr;
    EXPECT_EQ(failure.description, c.text) << std::hex << c.hr;
  }
}

}  // namespace
}  // namespace kx
