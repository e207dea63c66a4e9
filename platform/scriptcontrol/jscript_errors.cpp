#include "platform/scriptcontrol/jscript_errors.h"

#include <array>
#include <utility>

#include "platform/scriptcontrol/script_messages.h"
#include "platform/text/codepage.h"

namespace kx {

namespace {

// Where a rule's piece of Duktape's message must stand.
enum class Where { kStart, kAnywhere, kWhole };

// One row of the mapping: an error class, a piece of Duktape's message
// and where it stands, JScript's number and its text (empty: keep
// Duktape's message).
struct ErrorRule {
  std::string_view name;
  std::u16string_view match;
  Where where;
  std::int32_t number;
  std::string_view text;  // UTF-8, as every message table
};

// Compilation errors; what no row matches is 1002 with Duktape's message.
// "expected token N" names the token Duktape's compiler wanted (our build
// words it so; N is Duktape's token number); "parse error" at the end of
// the input with a block still open is a missing '}' (see CompileFailure).
constexpr std::array<ErrorRule, 25> kCompileRules{{
    {"SyntaxError", u"expected token 1", Where::kWhole, 1010, "Expected identifier"},
    {"SyntaxError", u"expected token 27", Where::kWhole, 1024, "Expected 'while'"},
    {"SyntaxError", u"expected token 49", Where::kWhole, 1008, "Expected '{'"},
    {"SyntaxError", u"expected token 50", Where::kWhole, 1009, "Expected '}'"},
    {"SyntaxError", u"expected token 52", Where::kWhole, 1007, "Expected ']'"},
    {"SyntaxError", u"expected token 53", Where::kWhole, 1005, "Expected '('"},
    {"SyntaxError", u"expected token 54", Where::kWhole, 1006, "Expected ')'"},
    {"SyntaxError", u"expected token 56", Where::kWhole, 1004, "Expected ';'"},
    // A list of arguments cut short: JScript wants its ')'.
    {"SyntaxError", u"expected token 57", Where::kWhole, 1006, "Expected ')'"},
    {"SyntaxError", u"expected token 85", Where::kWhole, 1003, "Expected ':'"},
    {"SyntaxError", u"invalid array literal", Where::kStart, 1007, "Expected ']'"},
    {"SyntaxError", u"invalid object literal", Where::kStart, 1028, "Expected identifier, string or number"},
    {"SyntaxError", u"unterminated statement", Where::kStart, 1004, "Expected ';'"},
    {"SyntaxError", u"expected identifier", Where::kStart, 1010, "Expected identifier"},
    {"SyntaxError", u"function name required", Where::kStart, 1010, "Expected identifier"},
    {"SyntaxError", u"invalid token", Where::kStart, 1014, "Invalid character"},
    // 1a: JScript reads the number and wants the statement to end.
    {"SyntaxError", u"invalid number literal", Where::kStart, 1004, "Expected ';'"},
    {"SyntaxError", u"unterminated string", Where::kStart, 1015, "Unterminated string constant"},
    {"SyntaxError", u"unterminated comment", Where::kStart, 1016, "Unterminated comment"},
    {"SyntaxError", u"unterminated regexp", Where::kStart, 1012, "Expected '/'"},
    {"SyntaxError", u"invalid return", Where::kStart, 1018, "'return' statement outside of function"},
    {"SyntaxError", u"duplicate label", Where::kStart, 1025, "Label redefined"},
    {"SyntaxError", u"invalid break/continue label", Where::kStart, 1026, "Label not found"},
    {"SyntaxError", u"parse error", Where::kStart, 1002, "Syntax error"},
    {"SyntaxError", u"", Where::kStart, 1002, ""},
}};

// Run-time errors by class; a class without a row is 5022 with its message.
constexpr std::array<ErrorRule, 20> kRuntimeRules{{
    {"ReferenceError", u"invalid lvalue", Where::kStart, 5008, "Illegal assignment"},
    {"ReferenceError", u"", Where::kStart, 5009, ""},  // undefined identifiers: see UndefinedName
    // o.foo() where o has no foo; a foo that is there but no function is
    // "Function expected" (below).
    {"TypeError", u"undefined not callable (property ", Where::kStart, 438,
     "Object doesn't support this property or method"},
    {"TypeError", u" not constructable", Where::kAnywhere, 445, "Object doesn't support this action"},
    {"TypeError", u" not callable", Where::kAnywhere, 5002, "Function expected"},
    {"TypeError", u"invalid instanceof rval", Where::kStart, 5002, "Function expected"},
    {"TypeError", u"cannot read property", Where::kStart, 5007, "Object expected"},
    {"TypeError", u"cannot write property", Where::kStart, 5007, "Object expected"},
    {"TypeError", u"object required", Where::kStart, 5007, "Object expected"},
    {"TypeError", u"not object coercible", Where::kStart, 5007, "Object expected"},
    // "x" in 3
    {"TypeError", u"unexpected type", Where::kStart, 5007, "Object expected"},
    {"TypeError", u"number expected", Where::kStart, 5001, "Number expected"},
    {"TypeError", u"expected Date", Where::kStart, 5006, "Date object expected"},
    {"TypeError", u"", Where::kStart, 13, ""},
    {"RangeError", u"callstack limit", Where::kStart, 28, "Out of stack space"},
    {"RangeError", u"C stack depth limit", Where::kStart, 28, "Out of stack space"},
    {"RangeError", u"invalid length", Where::kStart, 5029, "Array length must be a finite positive integer"},
    {"RangeError", u"", Where::kStart, 5, ""},
    {"URIError", u"", Where::kStart, 5, ""},
    {"SyntaxError", u"", Where::kStart, 1002, ""},  // eval, RegExp, JSON
}};

constexpr std::int32_t kNotCaught = 5022;
constexpr std::string_view kNotCaughtText = "Exception thrown and not caught";
constexpr std::int32_t kOutOfMemory = 7;
constexpr std::string_view kOutOfMemoryText = "Out of memory";
constexpr std::int32_t kBreakOutsideLoop = 1019;
constexpr std::string_view kBreakOutsideLoopText = "Can't have 'break' outside of loop";
constexpr std::int32_t kContinueOutsideLoop = 1020;
constexpr std::string_view kContinueOutsideLoopText = "Can't have 'continue' outside of loop";
constexpr std::int32_t kLabelNotFound = 1026;
constexpr std::string_view kLabelNotFoundText = "Label not found";
constexpr std::int32_t kExpectedBrace = 1009;
constexpr std::string_view kExpectedBraceText = "Expected '}'";

bool Matches(const ErrorRule& rule, const DukError& error) {
  if (rule.name != error.name) return false;
  switch (rule.where) {
    case Where::kStart: return error.message.starts_with(rule.match);
    case Where::kAnywhere: return error.message.find(rule.match) != std::u16string::npos;
    case Where::kWhole: return error.message == rule.match;
  }
  return false;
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

// More '{' than '}' in the code, strings and comments left aside roughly
// (quotes and comment marks are honoured, escapes inside strings too).
bool HasOpenBlock(std::u16string_view code) {
  long depth = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char16_t c = code[i];
    if (c == u'"' || c == u'\'') {
      for (++i; i < code.size() && code[i] != c && code[i] != u'\n'; ++i)
        if (code[i] == u'\\') ++i;
    } else if (c == u'/' && i + 1 < code.size() && code[i + 1] == u'/') {
      i = code.find(u'\n', i);
      if (i == std::u16string_view::npos) break;
    } else if (c == u'/' && i + 1 < code.size() && code[i + 1] == u'*') {
      i = code.find(u"*/", i + 2);
      if (i == std::u16string_view::npos) break;
      ++i;
    } else if (c == u'{') {
      ++depth;
    } else if (c == u'}') {
      --depth;
    }
  }
  return depth > 0;
}

// Whether `code` has the label `name` ("name:") somewhere.
bool HasLabel(std::u16string_view code, std::u16string_view name) {
  for (std::size_t at = code.find(name); at != std::u16string_view::npos; at = code.find(name, at + 1)) {
    const std::size_t colon = code.find_first_not_of(u" \t", at + name.size());
    const char16_t before = at == 0 ? u' ' : code[at - 1];
    const bool wordStart = !((before >= u'a' && before <= u'z') || (before >= u'A' && before <= u'Z') ||
                             (before >= u'0' && before <= u'9') || before == u'_' || before == u'$');
    if (wordStart && colon != std::u16string_view::npos && code[colon] == u':') return true;
  }
  return false;
}

// Duktape's "invalid label" is a break or continue with no loop (or
// switch) around it, or with a label that names none: the failing line
// tells which. A continue to a label that names no loop is one outside
// of a loop. Answers JScript's number, or 0 when the line shows neither.
std::int32_t LoopJumpNumber(std::u16string_view line, std::u16string_view code) {
  for (auto [word, number] : {std::pair<std::u16string_view, std::int32_t>{u"continue", kContinueOutsideLoop},
                              {u"break", kBreakOutsideLoop}}) {
    std::size_t at = line.find(word);
    if (at == std::u16string_view::npos) continue;
    at = line.find_first_not_of(u" \t", at + word.size());
    const bool labelled = at != std::u16string_view::npos && line[at] != u';' && line[at] != u'}';
    if (!labelled) return number;
    const std::size_t end = line.find_first_of(u" \t;}", at);
    const std::u16string_view label = line.substr(at, end == std::u16string_view::npos ? end : end - at);
    return number == kContinueOutsideLoop && HasLabel(code, label) ? kContinueOutsideLoop : kLabelNotFound;
  }
  return 0;
}

std::string_view LoopJumpText(std::int32_t number) {
  if (number == kContinueOutsideLoop) return kContinueOutsideLoopText;
  if (number == kBreakOutsideLoop) return kBreakOutsideLoopText;
  return kLabelNotFoundText;
}

ScriptFailure CompileFailure(const DukError& error, std::u16string_view code) {
  DukError stripped = error;
  const std::u16string& message = error.engineMessage.empty() ? error.message : error.engineMessage;
  stripped.message = WithoutLineNote(message);
  const bool atEnd = message.find(u"end of input)") != std::u16string::npos;
  std::u16string line = SourceLine(code, error.line);
  const ErrorRule* rule = FindRule(kCompileRules, stripped);
  std::int32_t number = rule ? rule->number : 1002;
  std::u16string text = rule && !rule->text.empty() ? Utf8ToWide(rule->text) : stripped.message;
  if (const std::int32_t jump = stripped.message == u"invalid label" ? LoopJumpNumber(line, code) : 0; jump != 0) {
    number = jump;
    text = Utf8ToWide(LoopJumpText(jump));
  } else if (stripped.message == u"parse error" && atEnd && HasOpenBlock(code)) {
    number = kExpectedBrace;
    text = Utf8ToWide(kExpectedBraceText);
  }
  return MakeFailure(JScriptHResult(number), number, Utf8ToWide(scriptcontrol::msg::kJScriptCompileSource),
                     std::move(text), std::move(line), error.line);
}

ScriptFailure RuntimeFailure(const DukError& error) {
  std::int32_t number = kNotCaught;
  std::u16string text = error.message;
  HRESULT code = 0;
  if (error.outOfMemory) {
    // The heap reached its cap: whatever Duktape then threw says no more.
    number = kOutOfMemory;
    text = Utf8ToWide(kOutOfMemoryText);
  } else if (error.isError && error.number && *error.number != 0) {
    // The script, a host object's failure or the engine's wording of its
    // own error named the number.
    code = *error.number < 0 ? *error.number : JScriptHResult(*error.number);
    number = *error.number & 0xFFFF;
  } else if (!error.isError) {
    // A thrown value that is no Error: JScript says no more than this.
    text = Utf8ToWide(kNotCaughtText);
  } else if (const ErrorRule* rule = FindRule(kRuntimeRules, error)) {
    number = rule->number;
    if (!rule->text.empty()) text = Utf8ToWide(rule->text);
    else if (error.name == "ReferenceError") text = UndefinedName(error.message);
    else if (error.name == "SyntaxError") text = WithoutLineNote(error.message);
  }
  if (text.empty()) text = Utf8ToWide(kNotCaughtText);
  if (code == 0) code = JScriptHResult(number);
  return MakeFailure(code, number, Utf8ToWide(scriptcontrol::msg::kJScriptRuntimeSource), std::move(text), {}, error.line);
}

// JScript's numbers for the failures of automation calls.
struct InvokeRule {
  HRESULT hr;
  std::int32_t number;
  std::string_view text;
};
constexpr std::array<InvokeRule, 7> kInvokeRules{{
    {DISP_E_UNKNOWNNAME, 438, "Object doesn't support this property or method"},
    {DISP_E_MEMBERNOTFOUND, 438, "Object doesn't support this property or method"},
    {DISP_E_BADPARAMCOUNT, 450, "Wrong number of arguments or invalid property assignment"},
    {DISP_E_TYPEMISMATCH, 13, "Type mismatch"},
    {DISP_E_OVERFLOW, 6, "Overflow"},
    {DISP_E_PARAMNOTOPTIONAL, 449, "Argument not optional"},
    {DISP_E_NONAMEDARGS, 446, "Object doesn't support named arguments"},
}};

constexpr std::string_view kAutomationError = "Automation error";

}  // namespace

ScriptFailure TranslateScriptError(const DukError& error, std::u16string_view code) {
  return error.compile && !error.outOfMemory ? CompileFailure(error, code) : RuntimeFailure(error);
}

ScriptFailure SourceFailure(std::int32_t number, std::u16string_view description, std::u16string_view code,
                            std::int32_t line) {
  return MakeFailure(JScriptHResult(number), number, Utf8ToWide(scriptcontrol::msg::kJScriptCompileSource),
                     std::u16string(description), SourceLine(code, line), line);
}

namespace {

constexpr std::int32_t kUndefinedName = 5009;
constexpr std::int32_t kOutOfStack = 28;
constexpr std::int32_t kRegExpSyntax = 5017;
constexpr std::string_view kRegExpSyntaxText = "Syntax error in regular expression";

// The line in Duktape's compiler note " (line 3)", or 0.
std::int32_t NotedLine(std::u16string_view message) {
  const std::size_t at = message.rfind(u" (line ");
  if (at == std::u16string_view::npos) return 0;
  std::int32_t line = 0;
  for (std::size_t i = at + 7; i < message.size() && message[i] >= u'0' && message[i] <= u'9'; ++i)
    line = line * 10 + (message[i] - u'0');
  return line;
}

// Duktape's messages of a regular expression it cannot compile.
bool IsRegExpSyntaxMessage(std::u16string_view message) {
  static constexpr std::array<std::u16string_view, 12> kStarts{
      u"invalid regexp",         u"invalid quantifier",         u"quantifier without preceding atom",
      u"quantifier values invalid", u"quantifier requires too many", u"unexpected closing parenthesis",
      u"unexpected end of pattern", u"unexpected token in regexp",  u"invalid backreference",
      u"unterminated character class", u"invalid range",          u"invalid regexp"};
  for (std::u16string_view start : kStarts)
    if (message.starts_with(start)) return true;
  return false;
}

}  // namespace

EngineErrorView ViewEngineError(std::string_view name, std::u16string_view message, std::u16string_view source) {
  DukError error;
  error.isError = true;
  error.name = std::string(name);
  error.message = std::u16string(message);
  EngineErrorView view;
  if (name == "SyntaxError" && IsRegExpSyntaxMessage(message)) {
    // Still a SyntaxError: the RegExp layer (40_regexp.js) raises its
    // RegExpError from it.
    view.number = kRegExpSyntax;
    view.description = Utf8ToWide(kRegExpSyntaxText);
    return view;
  }
  const bool compiled = name == "SyntaxError" && NotedLine(message) > 0;
  if (compiled) {
    error.compile = true;
    error.line = NotedLine(message);
  }
  const ScriptFailure failure = compiled ? CompileFailure(error, source) : RuntimeFailure(error);
  view.number = failure.error.Number();
  view.description = failure.error.Description();
  if (view.number == kUndefinedName) view.className = "TypeError";
  if (view.number == kOutOfStack) view.className = "Error";
  return view;
}

ScriptFailure TimeoutFailure(std::int32_t line) {
  return MakeFailure(E_ABORT, E_ABORT & 0xFFFF, Utf8ToWide(scriptcontrol::msg::kJScriptRuntimeSource),
                     Utf8ToWide(scriptcontrol::msg::kTimeout), {}, line);
}

InvokeFailure TranslateInvokeFailure(HRESULT hr, const EXCEPINFO& info) {
  for (const InvokeRule& rule : kInvokeRules)
    if (rule.hr == hr) return {JScriptHResult(rule.number), Utf8ToWide(rule.text)};
  if (hr == DISP_E_EXCEPTION) {
    // The object described its failure itself.
    HRESULT number = Failed(info.scode) ? info.scode
                     : info.wCode != 0  ? JScriptHResult(info.wCode)
                                        : E_FAIL;
    std::u16string text(BstrView(info.bstrDescription));
    if (text.empty()) text = Utf8ToWide(scriptcontrol::msg::HResultText(number));
    if (text.empty()) text = Utf8ToWide(kAutomationError);
    return {number, std::move(text)};
  }
  std::u16string text = Utf8ToWide(scriptcontrol::msg::HResultText(hr));
  return {hr, text.empty() ? Utf8ToWide(kAutomationError) : std::move(text)};
}

}  // namespace kx
