// TScriptHost: the registry of every configured script. It reads the list
// from Tambrel.config (one section per script, taken in file order) when
// it is created, hands each event to every script in list order, and
// writes the list back, normalised, when it goes:
//
//   [0]
//   Name=...
//   Language=JScript
//   FileName=($PluginDir)/scan.js
//   LogErr=1
//   AmountErrorsToStop=25
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/ini_file.h"
#include "scripthost/CScript.h"
#include "scripthost/PluginContext.h"

namespace kx::tambrel {

class TScriptHost {
 public:
  // Reads `configPath` and loads every script it lists.
  TScriptHost(const TPluginContext& context, std::string configPath);
  // Writes the list back and frees every script.
  ~TScriptHost();
  TScriptHost(const TScriptHost&) = delete;
  TScriptHost& operator=(const TScriptHost&) = delete;

  // The per-script error log of `script`: its own name unless an earlier
  // script of the list has taken that, then the file name with
  // ".error.log" appended, then ".2.error.log", ".3.error.log", ... in
  // place of the extension.
  std::string ErrorLogFileNameOf(const TScript& script) const;

  // Gives the script the current OnChange and the error-log namer, and
  // appends it.
  void AddScript(std::unique_ptr<TScript> script);
  // Removes and frees the script at `index` (no event is sent).
  void DeleteScript(std::size_t index);
  // Stores the callback here and in every script; empty switches it off.
  void SetOnChange(TScriptNotify onChange);
  // Delivers one event to every script in list order.
  void EventRaised(std::u16string_view eventType, std::u16string_view eventData);

  const std::vector<std::unique_ptr<TScript>>& Scripts() const { return scripts_; }
  const std::string& ConfigPath() const { return configPath_; }

  // Writes the list to the configuration file, replacing it whole (a
  // temporary file renamed over it), in the encoding the file was read in.
  // Raises on failure; the old file is then left as it was. A file that
  // could not be read at the start is left untouched.
  void SaveList() const;

 private:
  void ReadList();

  const TPluginContext& context_;
  std::string configPath_;
  // How the file was read: written back the same way; a file that was
  // there but could not be read is never replaced.
  TextEncoding configEncoding_ = TextEncoding::kAnsi;
  bool configUnreadable_ = false;
  TScriptNotify onChange_;
  std::vector<std::unique_ptr<TScript>> scripts_;
};

}  // namespace kx::tambrel
