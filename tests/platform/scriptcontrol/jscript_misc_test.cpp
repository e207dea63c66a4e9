// Global functions as JScript has them: eval reached any way from script
// code runs in the caller's scope with the caller's this.
#include <gtest/gtest.h>

#include <string>

#include "platform/scriptcontrol/script_control.h"
#include "tests/platform/scriptcontrol/jscript_rows.h"

namespace kx {
namespace {

using test_rows::ExpectJScriptRows;

TEST(JScriptEval, EveryCallFromScriptIsDirect) {
  ExpectJScriptRows({
      {u"var o = {}; (function () { (0, eval)('this.v = 5'); }).call(o); return o.v + ',' + typeof v;", u"5,undefined"},
      {u"var o = {}; (function () { var f = eval; f('this.v = 6'); }).call(o); return o.v;", u"6"},
      {u"var o = {}; (function () { eval.call(this, 'this.v = 7'); }).call(o); return o.v;", u"7"},
      {u"var o = {}; (function () { [eval][0]('this.v = 8'); }).call(o); return o.v;", u"8"},
      // The caller's variables are seen when the caller also calls eval by
      // name (only then does the compiler keep them by name).
      {u"var x = 'outer'; function g() { var x = 'inner'; if (!x) eval(''); return (0, eval)('x'); } return g();",
       u"inner"},
      {u"(0, eval)('var declared = 3'); return declared + ',' + typeof this.declared;", u"3,undefined"},
      // A direct call stays as it was.
      {u"var o = {}; (function () { eval('this.v = 9'); }).call(o); return o.v;", u"9"},
  });
}

}  // namespace
}  // namespace kx
