#include "scripthost/CDoAction.h"

#include <cstdint>
#include <cstring>

#include "platform/exceptions.h"
#include "platform/locale/format_settings.h"
#include "platform/locale/number_text.h"
#include "platform/text/ascii.h"
#include "platform/text/codepage.h"
#include "platform/text/widecase.h"
#include "platform/variant/variant.h"
#include "scripthost/BoolText.h"

namespace kx::tambrel {

namespace {

constexpr std::u16string_view kMemberName = u"DoAction";
constexpr std::uint16_t kMethodCall = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
constexpr int kDoubleDigits = 15;
constexpr int kSingleDigits = 7;

// The text of one argument by the system's conversion of a Variant to a
// string: Booleans in the given words, an object by its default value,
// and DISP_E_TYPEMISMATCH for what has no text (Null, arrays, errors).
// A string argument is not copied: `text` then views the Variant's own.
HRESULT ArgumentText(const Variant& argument, BoolWords words, std::u16string& buffer,
                     std::u16string_view& text, int depth = 0) {
  const Variant& value = argument.Deref();
  if (value.Type() == varOleStr) {
    text = value.AsOleStr();
    return S_OK;
  }
  if (value.IsBoolean()) {
    buffer = BoolText(value.AsBoolean(), words);
  } else if (value.IsDispatch()) {
    IDispatch* object = value.AsDispatch();
    if (!object || depth > 0) return DISP_E_TYPEMISMATCH;
    DISPPARAMS none;
    Variant inner;
    const HRESULT hr = object->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &inner,
                                      nullptr, nullptr);
    if (Failed(hr)) return hr;
    if (const HRESULT innerHr = ArgumentText(inner, words, buffer, text, depth + 1); Failed(innerHr))
      return innerHr;
    buffer = std::u16string(text);  // `inner` goes now
  } else if (value.IsNull() || value.IsArray() || value.Type() == varError || value.Type() == varUnknown) {
    return DISP_E_TYPEMISMATCH;
  } else if (value.Type() == varDouble || value.Type() == varSingle) {
    // The system's form of a number ("1E+21"), not the Pascal library's.
    const int digits = value.Type() == varSingle ? kSingleDigits : kDoubleDigits;
    buffer = AnsiToWide(VariantFloatToStr(value.ToDouble(), DefaultFormatSettings(), digits));
  } else {
    try {
      buffer = value.ToOleStr();
    } catch (const EOverflow&) {
      return DISP_E_OVERFLOW;
    } catch (const Exception&) {
      return DISP_E_TYPEMISMATCH;
    }
  }
  text = buffer;
  return S_OK;
}

// "DoAction" in any mix of ASCII letter case. The same as upper-casing the
// ASCII letters of the name's ANSI form and comparing with "DOACTION":
// every code page here maps only ASCII characters to ASCII bytes.
bool IsMemberName(std::u16string_view name) { return WideSameTextAscii(name, kMemberName); }

// Text on its way to or from the host passes through the ANSI code page:
// characters the code page lacks do not survive. `buffer` holds the text
// when anything changes.
std::u16string_view ThroughCodePage(std::u16string_view text, std::u16string& buffer) {
  if (IsAscii(text)) return text;
  if (buffer.data() != text.data()) buffer = std::u16string(text);
  ActiveCodePage().RoundTrip(buffer);
  return buffer;
}

}  // namespace

void* TKX::FindInterface(REFIID iid) {
  return iid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
}

HRESULT TKX::GetTypeInfoCount(std::uint32_t* count) {
  if (count) *count = 0;
  return S_OK;
}

HRESULT TKX::GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT TKX::GetIDsOfNames(REFIID, const OLECHAR* const* names, std::uint32_t count, LCID,
                           DISPID* ids) {
  const HRESULT preset = count > 1 ? DISP_E_UNKNOWNNAME : count == 1 ? S_OK : E_INVALIDARG;
  if (count > 0 && !ids) return E_POINTER;
  for (std::uint32_t i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  // Named arguments are not supported: only a lone member name resolves.
  if (count != 1) return preset;
  if (!names || !names[0]) return DISP_E_UNKNOWNNAME;
  if (!IsMemberName(names[0])) return DISP_E_UNKNOWNNAME;
  ids[0] = kDoActionId;
  return S_OK;
}

HRESULT TKX::Invoke(DISPID member, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params,
                    Variant* result, EXCEPINFO*, std::uint32_t*) {
  if (member != kDoActionId || flags != kMethodCall) return DISP_E_MEMBERNOTFOUND;
  if (!params || params->cArgs != 2 || !params->rgvarg) return DISP_E_BADPARAMCOUNT;
  // The caller fills the arguments in reverse order.
  std::u16string actionBuffer, parametersBuffer;
  std::u16string_view action, parameters;
  if (const HRESULT hr = ArgumentText(params->rgvarg[1], BoolWords::English, actionBuffer, action); Failed(hr))
    return hr;
  if (const HRESULT hr = ArgumentText(params->rgvarg[0], BoolWords::Locale, parametersBuffer, parameters);
      Failed(hr))
    return hr;
  const BStr answer = context_->DoActionWide(ThroughCodePage(action, actionBuffer),
                                             ThroughCodePage(parameters, parametersBuffer));
  if (!result) return S_OK;
  std::u16string answerBuffer;
  *result = Variant(ThroughCodePage(answer.View(), answerBuffer));
  return S_OK;
}

}  // namespace kx::tambrel
