/*
 * Keeps the extension map as two parallel lists, where one index pairs an extension with its
 * language. Both constructors add all pairs first and then build the filter text once, so Filter()
 * only returns a stored string. Lookups scan the lists in order.
 */
#include "scripthost/CExtLang.h"

#include <sys/stat.h>

#include "platform/text/ansi.h"
#include "scripthost/Files.h"
#include "scripthost/Messages.h"

namespace kx::tambrel {

namespace {

constexpr const char* kMapSection = "@";

struct BuiltIn {
  const char* extension;
  const char* language;
} const kBuiltIn[] = {{"js", "JScript"}, {"vbs", "VBScript"}};

}  // namespace

TExtLang::TExtLang() {
  for (const BuiltIn& entry : kBuiltIn) Add(entry.extension, entry.language);
  BuildFilter();
}

TExtLang::TExtLang(const IniSection& pairs) {
  for (const auto& [extension, language] : pairs.Pairs()) Add(extension, language);
  BuildFilter();
}

void TExtLang::Add(std::string extension, std::string language) {
  extensions_.push_back(std::move(extension));
  languages_.push_back(std::move(language));
}

// names "|" masks "|" { language "|*." extension "|" } all-files
// where names and masks are the lists "L1, L2" and "*.e1; *.e2".
void TExtLang::BuildFilter() {
  std::string masks, names, pairs;
  for (std::size_t i = 0; i < extensions_.size(); ++i) {
    // Each item brings its own two-character separator, so "*.js; *.vbs; " has to lose its last
    // two characters below.
    masks += "*." + extensions_[i] + "; ";
    names += languages_[i] + ", ";
    pairs += languages_[i] + "|*." + extensions_[i] + "|";
  }
  // Cutting two characters off an empty list leaves it empty.
  masks.resize(masks.size() >= 2 ? masks.size() - 2 : 0);
  names.resize(names.size() >= 2 ? names.size() - 2 : 0);
  filter_ = names + "|" + masks + "|" + pairs + Ansi(msg::kAllFiles);
}

std::string TExtLang::GetLanguage(std::string_view dottedExtension) const {
  const std::string wanted = AnsiUpperCase(dottedExtension);
  // Duplicate extensions stay in the lists, and the earliest one wins. ".JS" finds "js", but "JS"
  // without the dot finds nothing.
  for (std::size_t i = 0; i < extensions_.size(); ++i)
    if (AnsiUpperCase("." + extensions_[i]) == wanted) return languages_[i];
  return {};
}

std::unique_ptr<TExtLang> LoadExtLang(const std::string& iniPath) {
  if (!FileExists(iniPath)) return std::make_unique<TExtLang>();
  const IniFile file = IniFile::Load(iniPath);
  const IniSection* section = file.FindSection(kMapSection);
  // A file without the section gives an empty map, not the built-in pair; the filter is then "||"
  // and the all-files text.
  return std::make_unique<TExtLang>(section ? *section : IniSection(kMapSection));
}

void CreateDefaultExtLangFile(const std::string& iniPath) {
  // Any existing file stops the write, even one that lacks the section.
  if (FileExists(iniPath)) return;
  IniFile file;
  for (const BuiltIn& entry : kBuiltIn) file.WriteString(kMapSection, entry.extension, entry.language);
  file.Save(iniPath);
}

}  // namespace kx::tambrel
