// The languages the script control knows, by every name it accepts for
// them. The first name of a row is the one Language() reports.
#include <array>

#include "platform/scriptcontrol/jscript_engine.h"
#include "platform/scriptcontrol/script_engine.h"
#include "platform/scriptcontrol/vbscript/vbs_engine.h"
#include "platform/text/widecase.h"

namespace kx {

namespace {

struct LanguageRow {
  std::array<std::u16string_view, 3> names;  // unused slots are empty
  std::unique_ptr<ScriptEngine> (*create)();
};

constexpr std::array<LanguageRow, 2> kLanguages{{
    {{u"JScript", u"JavaScript", u"ECMAScript"}, CreateJScriptEngine},
    {{u"VBScript"}, CreateVBScriptEngine},
}};


}  // namespace

std::unique_ptr<ScriptEngine> CreateScriptEngine(std::u16string_view language,
                                                 std::u16string& canonical) {
  for (const LanguageRow& row : kLanguages) {
    for (std::u16string_view name : row.names) {
      if (name.empty() || !WideSameTextAscii(name, language)) continue;
      canonical = std::u16string(row.names[0]);
      return row.create();
    }
  }
  return nullptr;
}

}  // namespace kx
