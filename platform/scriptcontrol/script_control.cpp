/*
 * Passes each member call on to the engine of the selected language and turns every engine failure
 * into one exception type. Members that need an engine get it from RequireEngine, which refuses
 * while no language is set, and make the engine call inside Guarded. Whatever is thrown there ends
 * in Raise, which stores the details in error_ before it throws. Choosing a language replaces the
 * engine together with the object names and procedures that belonged to it.
 */
#include "platform/scriptcontrol/script_control.h"

#include <array>
#include <exception>
#include <span>

#include "platform/scriptcontrol/script_engine.h"
#include "platform/scriptcontrol/script_messages.h"
#include "platform/text/codepage.h"
#include "platform/text/message_format.h"
#include "platform/text/widecase.h"

namespace kx {

namespace {

// Combines to 0x800A017C for property number 380.
constexpr HRESULT kInvalidPropertyValueCode =
    static_cast<HRESULT>(0x800A0000u | scriptcontrol::msg::kInvalidPropertyNumber);

// Replaces the first "%s" of `pattern` with `arg`.
std::string FormatOne(std::string_view pattern, std::u16string_view arg) {
  return FormatMessage(pattern, {WideToUtf8(arg)});
}


// A name a script can write as an identifier: letters (any beyond ASCII),
// digits after the first character, '_' and '$'.
bool IsIdentifier(std::u16string_view name) {
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char16_t c = name[i];
    // Both halves of a surrogate pair count as letters here; the byte order mark, the two Unicode
    // line separators and the no-break space do not, since a script reads them as white space or
    // line ends.
    bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' ||
                  (c >= 0x80 && c != 0xFEFF && c != 0x2028 && c != 0x2029 && c != 0xA0);
    bool digit = c >= u'0' && c <= u'9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

// The arguments of Run: the elements of a one-dimensional array in index
// order, or none for Empty. The usual few are held inline, so an event's
// call allocates no list.
class RunArguments {
 public:
  explicit RunArguments(const Variant& input) {
    const Variant& args = input.Deref();
    if (args.IsEmpty()) return;
    if (!args.IsArray() || args.DimCount() != 1) {
      throw ScriptFailure{DISP_E_TYPEMISMATCH, {}, std::string(scriptcontrol::msg::kArgsNotArray)};
    }
    const std::int32_t low = args.LowBound(1), high = args.HighBound(1);
    // Widened to 64 bits before subtracting, so far-apart bounds cannot overflow: bounds 0 and 2
    // give 3, an empty array's 0 and -1 give 0. It must be set before Data(), which picks the
    // storage by it.
    count_ = static_cast<std::size_t>(std::int64_t{high} - low + 1);
    if (count_ > inline_.size()) heap_.resize(count_);
    Variant* out = Data();
    for (std::int32_t i = low; i <= high; ++i) *out++ = args.GetElement({i});
  }
  std::span<const Variant> View() { return {Data(), count_}; }

 private:
  Variant* Data() { return count_ > inline_.size() ? heap_.data() : inline_.data(); }

  std::array<Variant, 4> inline_;
  std::vector<Variant> heap_;
  std::size_t count_ = 0;
};

}  // namespace

const ScriptProcedure& ScriptProcedures::Item(std::int32_t index1) const {
  if (index1 < 1 || index1 > Count()) {
    // Thrown directly rather than through Fail, so the control's Error() stays as it was.
    throw EScriptControlError(DISP_E_BADINDEX, std::string(scriptcontrol::msg::HResultText(DISP_E_BADINDEX)));
  }
  return items_[static_cast<std::size_t>(index1 - 1)];
}

ScriptControl::ScriptControl() = default;
ScriptControl::~ScriptControl() = default;

void ScriptControl::Raise(const ScriptFailure& failure) {
  error_ = failure.error;
  throw EScriptControlError(failure.code, failure.message);
}

void ScriptControl::Fail(HRESULT code, std::string_view message) {
  ScriptFailure failure{code, {}, std::string(message)};
  failure.error.Set(0, {}, Utf8ToWide(message), {}, 0, 0);
  Raise(failure);
}

// A failure with an error number keeps its source, line and column; one with number 0 is rebuilt
// by Fail, so that its message also becomes the description. An EScriptControlError passes
// unchanged and keeps its code.
template <class Body>
auto ScriptControl::Guarded(Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const ScriptFailure& failure) {
    if (failure.error.Number() != 0) Raise(failure);
    Fail(failure.code, failure.message);
  } catch (const EScriptControlError&) {
    throw;
  } catch (const std::exception& e) {
    Fail(E_FAIL, e.what());
  }
}

// The limits are handed over on each use, so a changed timeout or memory limit reaches an existing
// engine with the next member that needs it.
ScriptEngine& ScriptControl::RequireEngine() {
  if (!engine_) Fail(E_UNEXPECTED, scriptcontrol::msg::kNoLanguage);
  engine_->SetTimeout(timeout_);
  engine_->SetMemoryLimit(memoryLimit_);
  return *engine_;
}

std::size_t ScriptControl::MemoryUsed() const { return engine_ ? engine_->MemoryUsed() : 0; }

void ScriptControl::SetLanguage(std::u16string_view name) {
  std::u16string canonical;
  // Held in a local until creation has succeeded, so a failure leaves the current engine and its
  // state untouched.
  std::unique_ptr<ScriptEngine> engine = Guarded([&] { return CreateScriptEngine(name, canonical); });
  // A failed property set, not a script error: Error() keeps no number.
  if (!engine) Fail(kInvalidPropertyValueCode, std::string(scriptcontrol::msg::kInvalidPropertyValue));
  // Objects go with the engine that held them.
  procedures_.Assign({});
  objectNames_.clear();
  engine_ = std::move(engine);
  language_ = std::move(canonical);
}

std::u16string ScriptControl::Language() const { return language_; }

void ScriptControl::AddObject(std::u16string_view name, IDispatch* object, bool addMembers) {
  ScriptEngine& engine = RequireEngine();
  if (!object) Fail(E_POINTER, scriptcontrol::msg::kNullObject);
  if (!IsIdentifier(name)) Fail(E_INVALIDARG, FormatOne(scriptcontrol::msg::kBadObjectName, name));
  // Letter case does not tell names apart: after "KX", "kx" is refused.
  for (const std::u16string& added : objectNames_)
    if (WideSameTextAscii(added, name)) Fail(E_INVALIDARG, FormatOne(scriptcontrol::msg::kDuplicateObject, name));
  Guarded([&] { engine.AddObject(name, object, addMembers); });
  // Recorded only once the engine has taken the object, so a failed add leaves the name free.
  objectNames_.emplace_back(name);
}

void ScriptControl::AddCode(std::u16string_view code) {
  ScriptEngine& engine = RequireEngine();
  Guarded([&] { engine.AddCode(code); });
}

const ScriptProcedures& ScriptControl::Procedures() {
  // Without a language the list is empty; this is no failure, unlike in the other members that use
  // the engine.
  if (!engine_) {
    procedures_.Assign({});
    return procedures_;
  }
  ScriptEngine& engine = RequireEngine();
  procedures_.Assign(Guarded([&] { return engine.Procedures(); }));
  return procedures_;
}

Variant ScriptControl::Run(std::u16string_view name, const Variant& args) {
  ScriptEngine& engine = RequireEngine();
  return Guarded([&] {
    // Built inside the guarded body, because its constructor throws ScriptFailure for a wrong
    // argument array.
    RunArguments list(args);
    Variant result;
    engine.Run(name, list.View(), &result);
    return result;
  });
}

void ScriptControl::Call(std::u16string_view name, std::span<const Variant> args) {
  ScriptEngine& engine = RequireEngine();
  Guarded([&] { engine.Run(name, args, nullptr); });
}

}  // namespace kx
