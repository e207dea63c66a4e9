#include "platform/scriptcontrol/jscript_errors.h"

#include <array>

#include "platform/scriptcontrol/script_messages.h"
#include "platform/text/codepage.h"

namespace kx {

namespace {

// One row of the mapping: an error class, a piece of Duktape's message
// (at its start, or anywhere when `anywhere`), JScript's number and its
// text (empty: keep Duktape's message).
struct ErrorRule {
  std::string_view name;
  std::u16string_view match;
  bool anywhere;
  std::int32_t number;
  std::u16string_view text;
};

// Compilation errors; what no row matches is 1002 with Duktape's message.
constexpr std::array<ErrorRule, 10> kCompileRules{{
    {"SyntaxError", u"unterminated statement", false, 1004, u"Expected ';'"},
    {"SyntaxError", u"expected identifier", false, 1010, u"Expected identifier"},
    {"SyntaxError", u"function name required", false, 1010, u"Expected identifier"},
    {"SyntaxError", u"invalid token", false, 1014, u"Invalid character"},
    {"SyntaxError", u"unterminated string", false, 1015, u"Unterminated string constant"},
    {"SyntaxError", u"unterminated comment", false, 1016, u"Unterminated comment"},
    {"SyntaxError", u"invalid return", false, 1018, u"'return' statement outside of function"},
    {"SyntaxError", u"duplicate label", false, 1025, u"Label redefined"},
    {"SyntaxError", u"parse error", false, 1002, u"Syntax error"},
    {"SyntaxError", u"", false, 1002, u""},
}};

// Run-time errors by class; a class without a row is 5022 with its message.
constexpr std::array<ErrorRule, 13> kRuntimeRules{{
    {"ReferenceError", u"invalid lvalue", false, 5008, u"Illegal assignment"},
    {"ReferenceError", u"", false, 5009, u""},  // undefined identifiers: see UndefinedName
    {"TypeError", u" not callable", true, 5002, u"Function expected"},
    {"TypeError", u"cannot read property", false, 5007, u"Object expected"},
    {"TypeError", u"cannot write property", false, 5007, u"Object expected"},
    {"TypeError", u"object required", false, 5007, u"Object expected"},
    {"TypeError", u"", false, 13, u""},
    {"RangeError", u"callstack limit", false, 28, u"Out of stack space"},
    {"RangeError", u"C stack depth limit", false, 28, u"Out of stack space"},
    {"RangeError", u"invalid length", false, 5029, u"Array length must be a finite positive integer"},
    {"RangeError", u"", false, 5, u""},
    {"URIError", u"", false, 5, u""},
    {"SyntaxError", u"", false, 1002, u""},  // eval, RegExp, JSON
}};

constexpr std::int32_t kNotCaught = 5022;
constexpr std::u16string_view kNotCaughtText = u"Exception thrown and not caught";

bool Matches(const ErrorRule& rule, const DukError& error) {
  if (rule.name != error.name) return false;
  if (rule.anywhere) return error.message.find(rule.match) != std::u16string::npos;
  return error.message.starts_with(rule.match);
}

template <std::size_t N>
const ErrorRule* FindRule(const std::array<ErrorRule, N>& rules, const DukError& error) {
  for (const ErrorRule& rule : rules)
    if (Matches(rule, error)) return &rule;
  return nullptr;
}

// Duktape ends compiler messages with " (line 3)" or " (line 3, end of
// input)"; the line is reported on its own.
std::u16string WithoutLineNote(std::u16string message) {
  std::size_t at = message.rfind(u" (line ");
  if (at != std::u16string::npos && message.ends_with(u')')) message.erase(at);
  return message;
}

// "identifier 'x' undefined" -> "'x' is undefined", JScript's wording.
std::u16string UndefinedName(const std::u16string& message) {
  constexpr std::u16string_view kHead = u"identifier '";
  constexpr std::u16string_view kTail = u"' undefined";
  if (!message.starts_with(kHead) || !message.ends_with(kTail)) return message;
  std::u16string_view name(message);
  name = name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
  return u"'" + std::u16string(name) + u"' is undefined";
}

// Line `line` (1-based) of `code`, without its line end; lines end with CR
// LF, LF or CR.
std::u16string SourceLine(std::u16string_view code, std::int32_t line) {
  std::size_t begin = 0;
  for (std::int32_t n = 1; n < line; ++n) {
    std::size_t end = code.find_first_of(u"\r\n", begin);
    if (end == std::u16string_view::npos) return {};
    begin = end + (code.substr(end, 2) == u"\r\n" ? 2 : 1);
  }
  std::size_t end = code.find_first_of(u"\r\n", begin);
  return std::u16string(code.substr(begin, end == std::u16string_view::npos ? end : end - begin));
}

ScriptFailure MakeFailure(HRESULT code, std::int32_t number, std::u16string_view source,
                          std::u16string description, std::u16string text, std::int32_t line) {
  ScriptFailure failure;
  failure.code = code;
  failure.message = WideToUtf8(description);
  failure.error.Set(number, std::u16string(source), std::move(description), std::move(text), line, 0);
  return failure;
}

ScriptFailure CompileFailure(const DukError& error, std::u16string_view code) {
  DukError stripped = error;
  stripped.message = WithoutLineNote(error.message);
  const ErrorRule* rule = FindRule(kCompileRules, stripped);
  std::int32_t number = rule ? rule->number : 1002;
  std::u16string text = rule && !rule->text.empty() ? std::u16string(rule->text) : stripped.message;
  return MakeFailure(JScriptHResult(number), number, scriptmsg::kJScriptCompileSource,
                     std::move(text), SourceLine(code, error.line), error.line);
}

ScriptFailure RuntimeFailure(const DukError& error) {
  std::int32_t number = kNotCaught;
  std::u16string text = error.message;
  HRESULT code = 0;
  if (error.isError && error.number && *error.number != 0) {
    // The script (or a host object's failure) named its number.
    code = *error.number < 0 ? *error.number : JScriptHResult(*error.number);
    number = *error.number & 0xFFFF;
  } else if (!error.isError) {
    // A thrown value that is no Error: its string form says what it was.
  } else if (const ErrorRule* rule = FindRule(kRuntimeRules, error)) {
    number = rule->number;
    if (!rule->text.empty()) text = std::u16string(rule->text);
    else if (error.name == "ReferenceError") text = UndefinedName(error.message);
    else if (error.name == "SyntaxError") text = WithoutLineNote(error.message);
  }
  if (text.empty()) text = std::u16string(kNotCaughtText);
  if (code == 0) code = JScriptHResult(number);
  return MakeFailure(code, number, scriptmsg::kJScriptRuntimeSource, std::move(text), {}, error.line);
}

// JScript's numbers for the failures of automation calls.
struct InvokeRule {
  HRESULT hr;
  std::int32_t number;
  std::u16string_view text;
};
constexpr std::array<InvokeRule, 7> kInvokeRules{{
    {DISP_E_UNKNOWNNAME, 438, u"Object doesn't support this property or method"},
    {DISP_E_MEMBERNOTFOUND, 438, u"Object doesn't support this property or method"},
    {DISP_E_BADPARAMCOUNT, 450, u"Wrong number of arguments or invalid property assignment"},
    {DISP_E_TYPEMISMATCH, 13, u"Type mismatch"},
    {DISP_E_OVERFLOW, 6, u"Overflow"},
    {DISP_E_PARAMNOTOPTIONAL, 449, u"Argument not optional"},
    {DISP_E_NONAMEDARGS, 446, u"Object doesn't support named arguments"},
}};

constexpr std::u16string_view kAutomationError = u"Automation error";

}  // namespace

ScriptFailure TranslateScriptError(const DukError& error, std::u16string_view code) {
  return error.compile ? CompileFailure(error, code) : RuntimeFailure(error);
}

ScriptFailure TimeoutFailure(std::int32_t line) {
  return MakeFailure(E_ABORT, E_ABORT & 0xFFFF, scriptmsg::kJScriptRuntimeSource,
                     std::u16string(scriptmsg::kTimeout), {}, line);
}

InvokeFailure TranslateInvokeFailure(HRESULT hr, const EXCEPINFO& info) {
  for (const InvokeRule& rule : kInvokeRules)
    if (rule.hr == hr) return {JScriptHResult(rule.number), std::u16string(rule.text)};
  if (hr == DISP_E_EXCEPTION) {
    // The object described its failure itself.
    HRESULT number = Failed(info.scode) ? info.scode
                     : info.wCode != 0  ? JScriptHResult(info.wCode)
                                        : E_FAIL;
    std::u16string text(BstrView(info.bstrDescription));
    if (text.empty()) text = Utf8ToWide(scriptmsg::HResultText(number));
    if (text.empty()) text = kAutomationError;
    return {number, std::move(text)};
  }
  std::u16string text = Utf8ToWide(scriptmsg::HResultText(hr));
  return {hr, text.empty() ? std::u16string(kAutomationError) : std::move(text)};
}

}  // namespace kx
