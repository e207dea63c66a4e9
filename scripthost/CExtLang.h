// TExtLang: the map from script file extensions to script-language names.
// The entry dialog presets a script's language from it and builds the file
// filter of its open dialog from it. The map comes from the section "@" of
// Tambrel.ini, or is the built-in js/vbs pair when that file is missing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/ini_file.h"

namespace kx::tambrel {

class TExtLang {
 public:
  // The built-in map: "js" = "JScript", "vbs" = "VBScript".
  TExtLang();
  // The key-value pairs of a section, in order: key = extension without the
  // dot, value = language name.
  explicit TExtLang(const IniSection& pairs);

  const std::vector<std::string>& Extensions() const { return extensions_; }
  const std::vector<std::string>& Languages() const { return languages_; }
  // "JScript, VBScript|*.js; *.vbs|JScript|*.js|VBScript|*.vbs|" + all files.
  const std::string& Filter() const { return filter_; }

  // The language of the first entry whose extension, with a dot in front,
  // equals `dottedExtension` ignoring letter case; empty when none does.
  std::string GetLanguage(std::string_view dottedExtension) const;

 private:
  void Add(std::string extension, std::string language);
  void BuildFilter();

  std::vector<std::string> extensions_;
  std::vector<std::string> languages_;
  std::string filter_;
};

// The map at plug-in start: from `iniPath` when that file exists, else the
// built-in one.
std::unique_ptr<TExtLang> LoadExtLang(const std::string& iniPath);
// At plug-in stop: writes the built-in map to `iniPath` only when no such
// file exists, so the user's own map is never rewritten.
void CreateDefaultExtLangFile(const std::string& iniPath);

}  // namespace kx::tambrel
