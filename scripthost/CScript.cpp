/*
 * Carries one configured script from its settings to its recorded errors. LoadSettings fills the
 * fields and ends in Load, which builds a new control through LoadSteps and either sets ssRunning
 * or hands the exception to RecordLoadFailure. EventRaised checks the state, calls the script and
 * gives a failure to RecordRunFailure. Both failure paths end in AddError, which counts the error,
 * may set ssErrors, writes the report and calls the change callback. state_ and loaded_ together
 * decide which events get through.
 */
#include "scripthost/CScript.h"

#include <charconv>

#include "platform/com/com_ptr.h"
#include "platform/ini/ini_file.h"
#include "platform/text/ascii.h"
#include "platform/text/codepage.h"
#include "platform/text/message_format.h"
#include "platform/variant/variant.h"
#include "scripthost/CDoAction.h"
#include "scripthost/CLog.h"
#include "scripthost/ExceptNotify.h"
#include "scripthost/Messages.h"

namespace kx::tambrel {

namespace {

constexpr std::size_t kPrefixLength = msg::kPluginDirPrefix.size();
// Compared and passed on every event: made once, at compile time.
constexpr std::u16string_view kEventRaised = WideAscii<msg::kEventRaised>();
constexpr std::u16string_view kPluginInit = WideAscii<msg::kPluginInitEvent>();
constexpr std::u16string_view kBeforeUnload = WideAscii<msg::kBeforeUnloadEvent>();
constexpr std::u16string_view kDataReload = WideAscii<msg::kDataReload>();

// "AmountErrorsToStop": a decimal number; anything else reads as 0.
std::int32_t ParseCount(std::string_view text) {
  std::int32_t value = 0;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text: "25x" gives 0, and so does a value too large for 32
  // bits. SetAmountErrorsToStop then turns 0 into the default.
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// An empty prefix matches nothing here; otherwise StoredFileName would put "($PluginDir)/" before
// every path when the folder is empty.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string StateText(TScriptState state) {
  switch (state) {
    case TScriptState::ssRunning: return Ansi(msg::kStateRunning);
    case TScriptState::ssNotStarted: return Ansi(msg::kStateNotStarted);
    case TScriptState::ssStopped: return Ansi(msg::kStateStopped);
    case TScriptState::ssErrors: return Ansi(msg::kStateErrors);
  }
  return {};
}

TScript::TScript(const TPluginContext& context) : context_(context) {}

// Members go in reverse order: errors, then the error log, then the control
// and with it the host object it holds.
TScript::~TScript() = default;

// Load comes last because it needs the language and file name, and because a failure in it is
// already counted against the error limit and reported as logErr_ says.
void TScript::LoadSettings(const IniSection& settings) {
  name_ = settings.Value("Name");
  language_ = settings.Value("Language");
  SetFileName(settings.Value("FileName"));
  logErr_ = settings.Value("LogErr") == "1";
  SetAmountErrorsToStop(ParseCount(settings.Value("AmountErrorsToStop")));
  Load();
}

void TScript::SetAmountErrorsToStop(std::int32_t value) {
  amountErrorsToStop_ = value > 0 ? value : kDefaultAmountErrorsToStop;
}

void TScript::SetFileName(std::string_view text) {
  // Folder and name are joined with nothing between them, so PluginDir() has to end in a
  // separator: "/p/" and "($PluginDir)/scan.js" give "/p/scan.js".
  if (text.substr(0, kPrefixLength) == msg::kPluginDirPrefix)
    fileName_ = context_.PluginDir() + PathFromAnsi(text.substr(kPrefixLength));
  else if (HasFolderPart(text))
    fileName_ = PathFromAnsi(text);
  else
    fileName_ = context_.PluginDir() + PathFromAnsi(text);
}

std::string TScript::StoredFileName() const {
  const std::string folder = context_.PluginDir();
  if (StartsWith(fileName_, folder)) return std::string(msg::kPluginDirPrefix) + PathToAnsi(fileName_.substr(folder.size()));
  return PathToAnsi(fileName_);
}

std::string TScript::OwnErrorLogFileName() const { return ChangeFileExt(fileName_, msg::kErrorLogExtension); }

std::string TScript::ErrorLogFileName() const {
  return errorLogNamer_ ? errorLogNamer_(*this) : OwnErrorLogFileName();
}

void TScript::Load() {
  CloseErrorLog();
  errors_.clear();
  loaded_ = false;
  try {
    LoadSteps();
  } catch (const std::exception& failure) {
    RecordLoadFailure(failure);
    return;
  }
  loaded_ = true;
  // SetState is silent when the state stays the same, so a good reload of a running script calls
  // no change callback here.
  SetState(TScriptState::ssRunning);
}

// The steps that may fail; each failure is raised, and Load records it.
void TScript::LoadSteps() {
  // The old control goes before the new one is made. If making it fails, control_ stays null,
  // which RecordLoadFailure and EventRaised check for.
  control_.reset();
  control_ = std::make_unique<TScriptControl>();
  control_->SetLanguage(language_);
  if (!FileExists(fileName_)) Raise(Exception(FormatMessage(Ansi(msg::kFileNotFound), {StoredFileName()})));
  const auto lines = ReadLines(fileName_);
  if (!lines) Raise(EFOpenError(FormatMessage(Ansi(msg::kCannotOpenFile), {PathToAnsi(fileName_)})));
  const ComPtr<IDispatch> kx(new TKX(context_));
  control_->AddObject(msg::kHostObjectName, kx.Get(), false);
  control_->AddCode(JoinLines(*lines));
  const std::int32_t count = control_->ProcedureCount();
  for (std::int32_t i = 1; i <= count; ++i) {
    const ScriptProcedure procedure = control_->Procedure(i);
    // The first procedure with exactly this name decides: it either passes both checks and ends
    // the search, or fails the load.
    if (procedure.Name() != kEventRaised) continue;
    if (procedure.NumArgs() != 2) Raise(Exception(Ansi(msg::kEventRaisedArgs)));
    if (!procedure.HasReturnValue()) Raise(Exception(Ansi(msg::kEventRaisedNoResult)));
    return;
  }
  Raise(Exception(Ansi(msg::kNoEventRaised)));
}

void TScript::RecordLoadFailure(const std::exception& failure) {
  // Set before AddError, which may go on to ssErrors when the limit is 1; the other order would
  // overwrite that.
  SetState(TScriptState::ssNotStarted);
  TLog* log = context_.Log;
  // A number other than 0 means the control has details of its own, copied before Clear wipes
  // them. Other failures, such as a missing file, have only their message, which goes into Source.
  if (control_ && control_->Error().Number() != 0) {
    auto error = std::make_unique<TError>(control_->Error());
    control_->Error().Clear();
    LogError(*error);
    AddError(std::move(error));
    return;
  }
  auto error = std::make_unique<TError>();
  error->Source = AnsiToWide(failure.what());
  if (log) log->WriteFmt(kLevelLoading, Ansi(msg::kLogLoadFailed), {name_, failure.what()});
  AddError(std::move(error));
}

// The three detail lines that load and run errors share.
void TScript::LogError(const TError& error) {
  TLog* log = context_.Log;
  if (!log) return;
  log->WriteFmt(kLevelErrorDetail, Ansi(msg::kLogSourceNumber), {error.Source, error.Number});
  log->WriteFmt(kLevelErrorDetail, Ansi(msg::kLogDescriptionText), {error.Description, error.Text});
  log->WriteFmt(kLevelErrorDetail, Ansi(msg::kLogLineColumn), {error.Line, error.Column});
}

std::array<Variant, 2> TScript::EventArguments(std::u16string_view eventType, std::u16string_view eventData) {
  return {Variant(eventType), Variant(eventData)};
}

void TScript::EventRaised(std::u16string_view eventType, std::u16string_view eventData) {
  EventRaised(eventType, eventData, EventArguments(eventType, eventData));
}

// eventType and eventData serve the state check and the error record, while args is what the
// script receives, so all three must describe the same event.
void TScript::EventRaised(std::u16string_view eventType, std::u16string_view eventData,
                          std::span<const Variant> args) {
  if (state_ == TScriptState::ssNotStarted || !control_) return;
  // Out of ssStopped and ssErrors only the plug-in's own events pass, and
  // only to a script whose load went through: a script that failed to load
  // has no EventRaised to call.
  const bool ownEvent = eventType == kPluginInit || eventType == kBeforeUnload;
  if (state_ != TScriptState::ssRunning && !(ownEvent && loaded_)) return;
  try {
    control_->Call(kEventRaised, args);
  } catch (const std::exception&) {
    RecordRunFailure(eventType, eventData);
  }
}

void TScript::RecordRunFailure(std::u16string_view eventType, std::u16string_view eventData) {
  auto error = std::make_unique<TError>(control_->Error());
  control_->Error().Clear();
  error->EventType = std::u16string(eventType);
  error->EventData = std::u16string(eventData);
  if (error->Number == 0) error->Source = AnsiToWide(Ansi(msg::kUnknownRunError));
  if (TLog* log = context_.Log) {
    log->WriteFmt(kLevelErrorDetail, Ansi(msg::kLogScriptError), {name_});
    LogError(*error);
    log->WriteFmt(kLevelErrorDetail, Ansi(msg::kLogEventType), {error->EventType});
    log->WriteFmt(kLevelErrorDetail, Ansi(msg::kLogEventData), {error->EventData});
  }
  AddError(std::move(error));
}

void TScript::SetState(TScriptState state) {
  if (state == state_) return;
  state_ = state;
  Changed();
}

void TScript::AddError(std::unique_ptr<TError> error) {
  error->Time = Now();
  const TError& added = *errors_.emplace_back(std::move(error));
  // With a limit of 25, the 24th error changes no state and the 25th sets ssErrors. That 25th
  // error calls the change callback twice, once from SetState and once at the end.
  if (static_cast<std::int64_t>(errors_.size()) >= amountErrorsToStop_) SetState(TScriptState::ssErrors);
  if (logErr_) WriteErrorLog(added);
  Changed();
}

// The report goes to the per-script error log, created anew at the first
// error after a load; failures drop the report.
void TScript::WriteErrorLog(const TError& error) {
  if (!errorLog_) errorLog_ = std::make_unique<TextFile>(ErrorLogFileName());
  if (!errorLog_->IsOpen()) {
    errorLog_.reset();
    return;
  }
  std::vector<std::string> lines;
  error.FormatError(lines);
  lines.emplace_back();
  errorLog_->WriteLines(lines);
}

void TScript::Changed() {
  if (onChange_) onChange_(*this);
}

void TScript::Start() {
  if (state_ == TScriptState::ssErrors) {
    // Emptied first, or the next error would be the 26th against a limit of 25 and stop the script
    // at once. An open error log stays open, so later reports follow in the same file.
    errors_.clear();
    SetState(TScriptState::ssRunning);
  } else if (state_ == TScriptState::ssStopped) {
    SetState(TScriptState::ssRunning);
  }
}

void TScript::Stop() {
  if (state_ == TScriptState::ssRunning) SetState(TScriptState::ssStopped);
}

void TScript::Reload() {
  // The old script must hear this before Load discards its control. An error it causes here is
  // recorded, then emptied from the list by Load.
  if (state_ != TScriptState::ssNotStarted) EventRaised(kBeforeUnload, kDataReload);
  Load();
  // After a failed load nothing is delivered, since loaded_ is false. A stopped script comes out
  // of a good reload running.
  EventRaised(kPluginInit, kDataReload);
}

}  // namespace kx::tambrel
