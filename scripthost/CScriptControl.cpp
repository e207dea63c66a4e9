/*
 * Wraps the platform's script control for callers with 8-bit text. The calls made here run as
 * lambdas through Guarded, which turns the control's own exception into an EOleException and
 * raises it through the notifier. Text is widened on the way in, except in Call, whose name is
 * UTF-16 already. The two default limits are shared by the whole process and copied into a control
 * when it is created, so a later change leaves existing controls as they are.
 */
#include "scripthost/CScriptControl.h"

#include "platform/text/codepage.h"
#include "platform/variant/variant.h"
#include "scripthost/ExceptNotify.h"

namespace kx::tambrel {

namespace {
std::int32_t defaultTimeout = ScriptControl::kDefaultTimeout;
std::size_t defaultMemoryLimit = ScriptControl::kDefaultMemoryLimit;
}  // namespace

void TScriptControl::SetDefaultTimeout(std::int32_t ms) { defaultTimeout = ms; }
std::int32_t TScriptControl::DefaultTimeout() { return defaultTimeout; }
void TScriptControl::SetDefaultMemoryLimit(std::size_t bytes) { defaultMemoryLimit = bytes; }
std::size_t TScriptControl::DefaultMemoryLimit() { return defaultMemoryLimit; }

TScriptControl::TScriptControl() : control_(std::make_unique<ScriptControl>()) {
  control_->SetTimeout(defaultTimeout);
  control_->SetMemoryLimit(defaultMemoryLimit);
}

TScriptControl::~TScriptControl() = default;

// Runs one member of the control; its failure is raised again as Tambrel's
// own exception, in the active code page, through the notifier.
template <class Body>
decltype(auto) TScriptControl::Guarded(Body body) {
  try {
    // Only EScriptControlError is translated; an exception of another type passes through
    // unchanged.
    return body();
  } catch (const EScriptControlError& error) {
    // The message arrives as UTF-8 and reaches the active code page by way of UTF-16; the result
    // code is kept.
    Raise(EOleException(error.Code(), WideToAnsi(Utf8ToWide(error.what()))));
  }
}

void TScriptControl::SetLanguage(std::string_view language) {
  Guarded([&] { control_->SetLanguage(AnsiToWide(language)); });
}

void TScriptControl::AddObject(std::string_view name, IDispatch* object, bool addMembers) {
  Guarded([&] { control_->AddObject(AnsiToWide(name), object, addMembers); });
}

void TScriptControl::AddCode(std::string_view code) {
  Guarded([&] { control_->AddCode(AnsiToWide(code)); });
}

std::int32_t TScriptControl::ProcedureCount() {
  return Guarded([&] { return control_->Procedures().Count(); });
}

ScriptProcedure TScriptControl::Procedure(std::int32_t index1) {
  return Guarded([&] { return control_->Procedures().Item(index1); });
}

Variant TScriptControl::Run(std::string_view name, const Variant& args) {
  return Guarded([&] { return control_->Run(AnsiToWide(name), args); });
}

void TScriptControl::Call(std::u16string_view name, std::span<const Variant> args) {
  Guarded([&] { control_->Call(name, args); });
}

}  // namespace kx::tambrel
