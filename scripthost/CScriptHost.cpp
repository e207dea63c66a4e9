#include "scripthost/CScriptHost.h"

#include <array>
#include <unordered_set>

#include "platform/ini/ini_file.h"
#include "platform/variant/variant.h"
#include "scripthost/CLog.h"
#include "scripthost/ExceptNotify.h"
#include "scripthost/Messages.h"

namespace kx::tambrel {

TScriptHost::TScriptHost(const TPluginContext& context, std::string configPath)
    : context_(context), configPath_(std::move(configPath)) {
  ReadList();
}

TScriptHost::~TScriptHost() {
  try {
    SaveList();
  } catch (const std::exception&) {
    // Already logged where it was raised; the old list stays on disk.
  }
}

// Sections are taken by position, so two sections that share a name still
// give two scripts, each with its own keys.
void TScriptHost::ReadList() {
  TLog* log = context_.Log;
  if (log) log->WriteFmt(kLevelLoading, Ansi(msg::kLogLoadingFrom), {PathToAnsi(configPath_)});
  IniReadStatus status = IniReadStatus::kRead;
  const IniFile file = IniFile::Load(configPath_, &status);
  configEncoding_ = file.Encoding();
  configUnreadable_ = status == IniReadStatus::kUnreadable;
  // Logged as an exception would be, but nothing is thrown: the plug-in
  // goes on with an empty list and keeps the user's file.
  if (configUnreadable_ && ExceptNotifyWanted())
    ExceptNotify(EFOpenError(FormatMessage(Ansi(msg::kCannotOpenFile), {PathToAnsi(configPath_)})), CaptureStack());
  if (log) log->WriteFmt(kLevelLoading, Ansi(msg::kLogSections), {static_cast<long long>(file.SectionCount())});
  for (std::size_t i = 0; i < file.SectionCount(); ++i) {
    const IniSection& section = file.Section(i);
    if (log) log->WriteFmt(kLevelLoading, Ansi(msg::kLogSectionStart), {section.Name()});
    // In the list before it loads, so a load error already goes to the
    // error log the registry names for it.
    AddScript(std::make_unique<TScript>(context_));
    scripts_.back()->LoadSettings(section);
    if (log) log->WriteFmt(kLevelLoading, Ansi(msg::kLogSectionDone), {section.Name()});
  }
}

void TScriptHost::SaveList() const {
  if (configUnreadable_) return;
  IniFile file;
  file.SetEncoding(configEncoding_);
  for (std::size_t i = 0; i < scripts_.size(); ++i) {
    const TScript& script = *scripts_[i];
    const std::string section = std::to_string(i);
    file.WriteString(section, "Name", script.Name());
    file.WriteString(section, "Language", script.Language());
    file.WriteString(section, "FileName", script.StoredFileName());
    file.WriteString(section, "LogErr", script.LogErr() ? "1" : "0");
    file.WriteString(section, "AmountErrorsToStop", std::to_string(script.AmountErrorsToStop()));
  }
  try {
    file.Save(configPath_);
  } catch (const EFCreateError& error) {
    Raise(EFCreateError(PathToAnsi(error.what())));
  }
}

namespace {

// The first name for `script` that no earlier script has taken.
std::string FreeErrorLogName(const TScript& script, const std::unordered_set<std::string>& taken) {
  std::string name = script.OwnErrorLogFileName();
  if (!taken.contains(name)) return name;
  name = script.FileName() + std::string(msg::kErrorLogExtension);
  for (int n = 2; taken.contains(name); ++n)
    name = ChangeFileExt(script.FileName(), "." + std::to_string(n) + std::string(msg::kErrorLogExtension));
  return name;
}

}  // namespace

std::string TScriptHost::ErrorLogFileNameOf(const TScript& script) const {
  std::unordered_set<std::string> taken;
  for (const auto& earlier : scripts_) {
    if (earlier.get() == &script) return FreeErrorLogName(script, taken);
    taken.insert(FreeErrorLogName(*earlier, taken));
  }
  return script.OwnErrorLogFileName();
}

void TScriptHost::AddScript(std::unique_ptr<TScript> script) {
  script->SetOnChange(onChange_);
  script->SetErrorLogNamer([this](const TScript& named) { return ErrorLogFileNameOf(named); });
  scripts_.push_back(std::move(script));
}

void TScriptHost::DeleteScript(std::size_t index) {
  if (index < scripts_.size()) scripts_.erase(scripts_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TScriptHost::SetOnChange(TScriptNotify onChange) {
  onChange_ = std::move(onChange);
  for (const auto& script : scripts_) script->SetOnChange(onChange_);
}

void TScriptHost::EventRaised(std::u16string_view eventType, std::u16string_view eventData) {
  if (TLog* log = context_.Log; log && log->Admits(kLevelEvent))
    log->WriteFmt(kLevelEvent, Ansi(msg::kLogRegistryEvent), {eventType, eventData});
  const std::array<Variant, 2> args = TScript::EventArguments(eventType, eventData);
  for (const auto& script : scripts_) script->EventRaised(eventType, eventData, args);
}

}  // namespace kx::tambrel
