#include "engine/front/fs_languages.h"

#include <map>
#include <mutex>

#include "engine/front/fs_iilparser_messages.h"
#include "engine/front/fs_ipascal.h"
#include "platform/exceptions.h"
#include "platform/text/ansi.h"

namespace kx {
namespace {

struct NameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return AnsiCompareText(a, b) < 0; }
};

// The table is made on first use with the engine's own language in it, so
// "PascalScript" is there however early a parser asks, and no static
// initialiser has to survive the linker.
class LanguageTable {
 public:
  static LanguageTable& Instance() {
    static LanguageTable table;
    return table;
  }

  void Register(std::string_view name, std::string_view text) {
    std::lock_guard lock(mutex_);
    auto found = grammars_.find(name);
    if (found != grammars_.end())
      found->second = std::string(text);
    else
      grammars_.emplace(std::string(name), std::string(text));
  }

  bool Find(std::string_view name, std::string& text) const {
    std::lock_guard lock(mutex_);
    auto found = grammars_.find(name);
    if (found == grammars_.end()) return false;
    text = found->second;
    return true;
  }

 private:
  LanguageTable() { grammars_.emplace(std::string(kPascalScriptLanguage), std::string(PascalScriptGrammar())); }

  mutable std::mutex mutex_;
  std::map<std::string, std::string, NameLess> grammars_;
};

}  // namespace

void RegisterLanguage(std::string_view name, std::string_view grammar_text) {
  LanguageTable::Instance().Register(name, grammar_text);
}

std::string FindLanguageGrammar(std::string_view name) {
  std::string text;
  if (!LanguageTable::Instance().Find(name, text))
    throw Exception(front::msg::LanguageNotFound(name));
  return text;
}

}  // namespace kx
