// Table rows of JScript behaviour: a script body and the text JScript
// gives for what it returns.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/scriptcontrol/script_control.h"

namespace kx::test_rows {

struct JScriptRow {
  std::u16string_view body;
  std::u16string_view result;
};

// Runs every row in a fresh engine (so the RegExp statics start empty)
// and compares the text of its result; a failure reads "error <text>".
inline void ExpectJScriptRows(std::initializer_list<JScriptRow> rows) {
  for (const JScriptRow& row : rows) {
    ScriptControl control;
    control.SetLanguage(u"JScript");
    std::u16string result;
    try {
      control.AddCode(u"function t() { return String((function () {\n" + std::u16string(row.body) + u"\n})()); }");
      result = control.Run(u"t", Variant()).ToOleStr();
    } catch (const EScriptControlError&) {
      result = u"error " + control.Error().Description();
    }
    EXPECT_EQ(result, row.result) << std::string(row.body.begin(), row.body.end());
  }
}

}  // namespace kx::test_rows
