// TScript: one configured user script. It loads the file into its own
// script control, lets the script reach the host as the object "KX", hands
// the plug-in's events to the script's function EventRaised(type, data),
// and records, logs and counts the script's errors: a script that reaches
// its limit of errors is stopped.
//
// States and what reaches the script's EventRaised:
//
//   ssRunning     every event
//   ssStopped     only "PluginInit" and "BeforeUnload"
//   ssErrors      only "PluginInit" and "BeforeUnload"
//   ssNotStarted  nothing
//
// Load -> ssRunning on success, ssNotStarted on failure (or ssErrors when
// that failure reaches the limit); Stop: ssRunning -> ssStopped; Start:
// ssStopped -> ssRunning, ssErrors -> ssRunning with the errors emptied.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scripthost/CError.h"
#include "scripthost/CScriptControl.h"
#include "scripthost/Files.h"
#include "scripthost/PluginContext.h"

namespace kx {
class IniSection;  // platform/ini/ini_file.h
}

namespace kx::tambrel {

enum class TScriptState : std::uint8_t {
  ssRunning = 0,
  ssNotStarted = 1,
  ssStopped = 2,
  ssErrors = 3,
};

// The state's caption in the manager window (8-bit, active code page).
std::string StateText(TScriptState state);

class TScript;
// Called after every state change and every recorded error; may be empty.
using TScriptNotify = std::function<void(TScript& sender)>;
// Names a script's per-script error log; the registry gives one that keeps
// the logs of scripts with the same file stem apart. May be empty.
using TErrorLogNamer = std::function<std::string(const TScript& script)>;

class TScript {
 public:
  static constexpr std::int32_t kDefaultAmountErrorsToStop = 25;

  explicit TScript(const TPluginContext& context);
  ~TScript();
  TScript(const TScript&) = delete;
  TScript& operator=(const TScript&) = delete;

  // Takes the keys of one configuration section and loads the script.
  void LoadSettings(const IniSection& settings);

  // Resolves the configured file name: "($PluginDir)/" and bare file names
  // are taken relative to the plug-in folder, any other path as it is.
  void SetFileName(std::string_view text);
  // FileName with the plug-in folder written as "($PluginDir)/".
  std::string StoredFileName() const;
  // FileName with its extension replaced by ".error.log", unless the
  // registry's namer gives another name because an earlier script of the
  // list uses that one (x.js and x.vbs in one folder, or one file twice).
  std::string ErrorLogFileName() const;
  // The name before any registry decides: FileName with ".error.log".
  std::string OwnErrorLogFileName() const;
  void SetErrorLogNamer(TErrorLogNamer namer) { errorLogNamer_ = std::move(namer); }

  // (Re)loads the script into a fresh script control; failures are
  // recorded, never thrown.
  void Load();
  void Start();
  void Stop();
  // "BeforeUnload"/"reload" to a loaded script, Load, then
  // "PluginInit"/"reload".
  void Reload();
  // Delivers one event as the state allows; failures are recorded.
  void EventRaised(std::u16string_view eventType, std::u16string_view eventData);
  // The same with the arguments already built by EventArguments, so that
  // one event to many scripts builds them once.
  void EventRaised(std::u16string_view eventType, std::u16string_view eventData, std::span<const Variant> args);
  // The arguments of EventRaised in the script: the two texts.
  static std::array<Variant, 2> EventArguments(std::u16string_view eventType, std::u16string_view eventData);

  void SetState(TScriptState state);
  void AddError(std::unique_ptr<TError> error);

  // The full path, in the file system's encoding (UTF-8).
  const std::string& FileName() const { return fileName_; }
  TScriptState State() const { return state_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Language() const { return language_; }
  void SetLanguage(std::string language) { language_ = std::move(language); }
  bool LogErr() const { return logErr_; }
  void SetLogErr(bool value) { logErr_ = value; }
  std::int32_t AmountErrorsToStop() const { return amountErrorsToStop_; }
  // A value below 1 becomes the default of 25.
  void SetAmountErrorsToStop(std::int32_t value);
  const std::vector<std::unique_ptr<TError>>& Errors() const { return errors_; }
  void SetOnChange(TScriptNotify onChange) { onChange_ = std::move(onChange); }

 private:
  void LoadSteps();
  void RecordLoadFailure(const std::exception& failure);
  void RecordRunFailure(std::u16string_view eventType, std::u16string_view eventData);
  void LogError(const TError& error);
  void WriteErrorLog(const TError& error);
  void CloseErrorLog() { errorLog_.reset(); }
  void Changed();

  const TPluginContext& context_;
  std::unique_ptr<TScriptControl> control_;
  std::unique_ptr<TextFile> errorLog_;  // open from the first error after a load
  std::string fileName_;
  TScriptState state_ = TScriptState::ssNotStarted;
  std::string name_;
  std::string language_;
  bool logErr_ = false;
  std::int32_t amountErrorsToStop_ = kDefaultAmountErrorsToStop;
  std::vector<std::unique_ptr<TError>> errors_;
  TScriptNotify onChange_;
  TErrorLogNamer errorLogNamer_;
  // The last Load went through all its steps.
  bool loaded_ = false;
};

}  // namespace kx::tambrel
