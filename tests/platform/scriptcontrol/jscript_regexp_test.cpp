// Regular expressions answer as JScript's: lastIndex after every match,
// the RegExp statics, "" for groups that took no part, and the String
// methods match, replace, search and split. One table per subject: a
// script body and the text JScript gives for its result.
#include <gtest/gtest.h>

#include <string>

#include "platform/scriptcontrol/script_control.h"
#include "tests/platform/scriptcontrol/jscript_rows.h"

namespace kx {
namespace {

using test_rows::ExpectJScriptRows;

TEST(JScriptRegExp, ExecAndTestSetLastIndex) {
  ExpectJScriptRows({
      // Every match leaves lastIndex at its end, global or not.
      {u"var re = /b+/; re.exec('abbc'); return re.lastIndex;", u"3"},
      {u"var re = /b+/; re.exec('abbc'); re.exec('abbc'); return re.lastIndex;", u"3"},
      {u"var re = /b+/; re.test('xbx'); return re.lastIndex;", u"2"},
      {u"var re = /b/; re.lastIndex = 3; return re.exec('bab').index + ',' + re.lastIndex;", u"0,1"},
      {u"var re = /b/; re.lastIndex = -5; return re.exec('ab').index;", u"1"},
      // A global one starts there and walks on; a miss resets it to 0.
      {u"var re = /o/g, s = 'foo o'; var r = [];\n"
       u"while (re.exec(s)) r.push(re.lastIndex); return r.join() + ';' + re.lastIndex;",
       u"2,3,5;0"},
      {u"var re = /o/g; re.lastIndex = 4; return re.exec('oxoxo').index;", u"4"},
      {u"var re = /o/g; re.lastIndex = '2'; return re.exec('oxoxo').index;", u"2"},
      {u"var re = /o/g; re.lastIndex = 1.7; return re.exec('oxoxo').index;", u"2"},
      {u"var re = /o/g; re.lastIndex = -1; return re.exec('o') + ',' + re.lastIndex;", u"null,0"},
      {u"var re = /o/g; re.lastIndex = 9; return re.exec('o') + ',' + re.lastIndex;", u"null,0"},
      // An object in lastIndex starts at 0 whatever its valueOf says or throws.
      {u"var re = /o/g; re.lastIndex = {valueOf: function () { return 2; }};\n"
       u"return re.exec('oxo').index;", u"0"},
      {u"var re = /o/g; re.lastIndex = {valueOf: function () { throw 1; }};\n"
       u"return re.exec('oxo').index;", u"0"},
      {u"var re = /o/g; re.lastIndex = 'x'; return re.exec('oxo') + ',' + re.lastIndex;", u"null,0"},
      // What a script stored there reads back unchanged until a match.
      {u"var re = /o/g; var v = {}; re.lastIndex = v; return re.lastIndex === v;", u"true"},
      // An empty match of a global expression moves lastIndex one further,
      // so a while loop over exec ends.
      {u"var re = /x*/g, n = 0; while (re.exec('ab') && n < 10) n++; return n;", u"3"},
      {u"var re = /\\b/g; re.exec('ab cd'); return re.lastIndex;", u"1"},
      // No argument matches the text "undefined".
      {u"return /fin/.test() + ',' + /x/.test();", u"true,false"},
      {u"return /n(d)/.exec()[1];", u"d"},
  });
}

TEST(JScriptRegExp, ExecResultArray) {
  ExpectJScriptRows({
      {u"var m = /b(c)?/.exec('abd'); return m.length + ':' + (m[1] === '');", u"2:true"},
      {u"var m = /(x)|(y)/.exec('y'); return typeof m[1] + ',' + m[2];", u"string,y"},
      {u"var m = /(a)?(b)?\?/.exec(''); return '[' + m[1] + '|' + m[2] + ']';", u"[|]"},
      {u"var m = /c+/g.exec('abccd'); return m.index + ',' + m.lastIndex + ',' + m.input;", u"2,4,abccd"},
      {u"var m = /c/.exec('cc'); var k = []; for (var p in m) k.push(p); return k.sort().join();",
       u"0,index,input,lastIndex"},
      {u"return /z/.exec('abc');", u"null"},
  });
}

TEST(JScriptRegExp, StaticsFollowTheLastSuccessfulMatch) {
  ExpectJScriptRows({
      {u"return '[' + RegExp.$1 + RegExp.lastMatch + RegExp.leftContext + RegExp.input + ']' +\n"
       u"  RegExp.index + ',' + RegExp.lastIndex;", u"[]-1,-1"},
      {u"/(b)(c)/.exec('abcd');\n"
       u"return [RegExp.$1, RegExp.$2, RegExp.$3, RegExp.lastMatch, RegExp.lastParen,\n"
       u"  RegExp.leftContext, RegExp.rightContext, RegExp.input, RegExp.index, RegExp.lastIndex].join('|');",
       u"b|c||bc|c|a|d|abcd|1|3"},
      {u"/(b)(c)/.exec('abcd');\n"
       u"return [RegExp['$&'], RegExp['$+'], RegExp['$`'], RegExp[\"$'\"], RegExp.$_].join('|');",
       u"bc|c|a|d|abcd"},
      // A miss keeps the last match.
      {u"/(b)/.exec('ab'); /(z)/.exec('ab'); 'q'.match(/w/); return RegExp.$1 + RegExp.leftContext;", u"ba"},
      // A group that took no part, and $9 of a pattern with more groups.
      {u"/(a)|(b)/.exec('b'); return '[' + RegExp.$1 + ']' + RegExp.$2 + RegExp.lastParen;", u"[]bb"},
      {u"/(1)(2)(3)(4)(5)(6)(7)(8)(9)(0)/.test('1234567890'); return RegExp.$9 + RegExp.lastParen;", u"90"},
      // Read-only, present for $1 to $9 only, and not enumerated.
      {u"/(b)/.exec('b'); RegExp.$1 = 'x'; RegExp.leftContext = 'y'; return RegExp.$1 + RegExp.leftContext;", u"b"},
      {u"return ('$9' in RegExp) + ',' + ('$10' in RegExp);", u"true,false"},
      {u"var k = []; for (var p in RegExp) k.push(p); return k.length;", u"0"},
      // test, match, replace, search and split set them too.
      {u"/n+/.test('inns'); return RegExp.leftContext + RegExp.rightContext;", u"is"},
      {u"'x-y-z'.match(/-/g); return RegExp.leftContext + '|' + RegExp.rightContext;", u"x-y|z"},
      {u"'x1y2'.replace(/\\d/g, '#'); return RegExp.lastMatch + RegExp.leftContext;", u"2x1y"},
      {u"'abc'.search(/b/); return RegExp.rightContext;", u"c"},
      {u"'a;b;c'.split(/;/); return RegExp.leftContext;", u"a;b"},
  });
}

TEST(JScriptRegExp, StringMatch) {
  ExpectJScriptRows({
      {u"var re = /b/; var m = 'abab'.match(re); return m.index + ',' + re.lastIndex;", u"1,2"},
      {u"var re = /(a)(x)?/; re.lastIndex = 3; var m = 'ba'.match(re);\n"
       u"return m.length + (m[2] === '' ? 'e' : 'u') + re.lastIndex;", u"3e2"},
      {u"var m = 'aXbxc'.match(/x/gi); return m.join() + ';' + m.index + ',' + m.lastIndex + ',' + m.input;",
       u"X,x;3,4,aXbxc"},
      {u"var re = /x/g; 'axbx'.match(re); return re.lastIndex;", u"4"},
      {u"return 'abc'.match(/z/g) + ',' + 'abc'.match();", u"null,null"},
      // A text is a pattern, and a second argument is no flags.
      {u"return 'a.c'.match('.').index + ',' + 'gag'.match('a', 'g').length;", u"0,1"},
      {u"return 'aaa'.match(/a*?/g).length;", u"4"},
  });
}

TEST(JScriptRegExp, StringReplace) {
  ExpectJScriptRows({
      {u"return 'a-b-c'.replace(/-/g, '+') + ' ' + 'a-b-c'.replace(/-/, '+');", u"a+b+c a+b-c"},
      {u"var re = /o/g; 'foo'.replace(re, '0'); return re.lastIndex;", u"3"},
      {u"var re = /z/g; re.lastIndex = 2; 'foo'.replace(re, '0'); return re.lastIndex;", u"0"},
      {u"return 'ab'.replace(/b/) + ',' + 'ab'.replace(/b/, null) + ',' + 'ab'.replace(/b/, 1, 2);",
       u"aundefined,anull,a1"},
      // $ patterns: $$, $&, $`, $', $n and $nn; anything else stays.
      {u"return 'x12y'.replace(/(\\d)(\\d)/, '[$2$1|$&|$`|$\\'|$$]');", u"x[21|12|x|y|$]y"},
      {u"return 'ab'.replace(/(a)/, '$0$3$a$');", u"$0$3$a$b"},
      {u"return 'ab'.replace(/(a)/, '$11') + ',' + 'ab'.replace(/(a)(b)/, '$02');", u"a1b,b"},
      {u"return 'ab'.replace(/(x)?b/, '[$1]');", u"a[]"},
      // A text pattern is replaced once and its replacement taken as it is.
      {u"return 'a.a.a'.replace('.', '$&$$');", u"a$&$$a.a"},
      {u"return 'abc'.replace('b', function (m, at, s) { return m + at + s; });", u"ab1abcc"},
      // A function gets the match, the groups ("" when absent), the offset
      // and the text; the statics still hold the previous match meanwhile.
      {u"/(q)/.exec('q');\n"
       u"return 'a1b2'.replace(/(\\d)(z)?/g, function (m, d, z, at, s) {\n"
       u"  return '<' + arguments.length + m + d + '[' + z + ']' + at + s + RegExp.$1 + '>'; }) + RegExp.$1;",
       u"a<511[]1a1b2q>b<522[]3a1b2q>2"},
      {u"return 'ab'.replace(/x*/g, '-');", u"-a-b-"},
      {u"return '  '.replace(/^\\s*|\\s*$/g, '#') + ',' + 'k'.replace(/^\\s*|\\s*$/g, '#');", u"##,#k#"},
  });
}

TEST(JScriptRegExp, StringSearch) {
  ExpectJScriptRows({
      {u"var re = /c/g; re.lastIndex = 3; return 'abcabc'.search(re) + ',' + re.lastIndex;", u"2,3"},
      {u"var re = /z/; re.lastIndex = 2; return 'abc'.search(re) + ',' + re.lastIndex;", u"-1,0"},
      {u"return 'a.b'.search('[.]') + ',' + 'undefined'.search();", u"1,null"},
  });
}

TEST(JScriptRegExp, StringSplitOnAPattern) {
  ExpectJScriptRows({
      // Every match separates, empty pieces are left out, groups are not
      // inserted.
      {u"return 'a,,b,'.split(/,/).join('|');", u"a|b"},
      {u"return ',a'.split(/,/).length + ',' + ''.split(/,/).length + ',' + ''.split(/,*/).length;", u"1,1,0"},
      {u"return 'a1b22c'.split(/(\\d)+/).join('|');", u"a|b|c"},
      {u"return 'a b  c'.split(/ +/g, 2).join('|');", u"a|b"},
      {u"return 'abc'.split(/x*/).join('|');", u"a|b|c"},
      {u"return 'a,b'.split(/,/, 0).length;", u"0"},
      // lastIndex ends after the last separator whatever it was before.
      {u"var re = /,/; re.lastIndex = 3; 'a,b,c'.split(re); return re.lastIndex;", u"4"},
      {u"var re = /,/g; 'abc'.split(re); return re.lastIndex;", u"0"},
      {u"'a,b,c'.split(/,/, 1); return RegExp.rightContext;", u"b,c"},
      // A text separator splits as ECMAScript says.
      {u"return 'a,,b'.split(',').length;", u"3"},
  });
}

TEST(JScriptRegExp, ConstructorSourceAndToString) {
  ExpectJScriptRows({
      {u"return new RegExp('a/b').source + ' ' + new RegExp('a/b', 'mgi');", u"a/b /a/b/igm"},
      {u"return '[' + new RegExp().source + '][' + new RegExp(undefined).source + ']' + new RegExp('');",
       u"[][]//"},
      {u"return new RegExp(true).source + new RegExp({toString: function () { return 'q'; }}).source;", u"trueq"},
      {u"var re = new RegExp('x', {toString: function () { return 'gm'; }}); return re.global + ',' + re.multiline;",
       u"true,true"},
      {u"return /a\\/b/.source + ' ' + /x/mg;", u"a\\/b /x/gm"},
      {u"var re = /a/g; return (RegExp(re) === re) + ',' + (new RegExp(re) === re) + ',' + new RegExp(re);",
       u"true,false,/a/g"},
      {u"return (/a/ instanceof RegExp) + ',' + (/a/.constructor === RegExp) + ',' + RegExp.length;",
       u"true,true,2"},
      {u"return '[' + RegExp.prototype.source + ']' + RegExp.prototype.lastIndex;", u"[]0"},
      {u"return Object.prototype.toString.call(new RegExp('a'));", u"[object RegExp]"},
      // compile gives the same object a new pattern.
      {u"var re = /a/g; re.lastIndex = 1; var same = re.compile('b+', 'i');\n"
       u"return (same === re) + ',' + re + ',' + re.lastIndex + ',' + re.global + ',' + re.test('aBB');",
       u"true,/b+/i,0,false,true"},
      {u"var re = /a/; re.compile(/c/m); return re + ',' + re.test('c');", u"/c/m,true"},
  });
}

TEST(JScriptRegExp, ErrorsAreJScriptErrors) {
  ExpectJScriptRows({
      {u"try { new RegExp('(?<n>a)'); } catch (e) { return e.name + ' ' + e.number + ' ' + e.description; }",
       u"RegExpError -2146823271 Syntax error in regular expression"},
      {u"try { RegExp(/a/, 'g'); } catch (e) { return (e instanceof RegExpError) + ' ' + e.number; }",
       u"true -2146823271"},
      {u"try { RegExp.prototype.toString.call({}); } catch (e) { return e.name + ' ' + e.number; }",
       u"TypeError -2146823272"},
      {u"try { RegExp.prototype.test.call(null, 'a'); } catch (e) { return e.number >>> 0; }", u"2148144024"},
      {u"try { RegExp.prototype.exec.call({lastIndex: 'x'}, 'a'); } catch (e) { return e.number; }",
       u"-2146823272"},
      {u"return RegExpError.length + ' ' + new RegExpError('m').message + ' ' + (new RegExpError() instanceof Error);",
       u"1 m true"},
  });
}

// Large subjects and many groups neither crash nor take long.
TEST(JScriptRegExp, LargeSubjectsAndManyGroups) {
  ExpectJScriptRows({
      // 1 MB of text with a separator every 64 characters.
      {u"var s = new Array(1 << 14).join(new Array(64).join('x') + ';');\n"
       u"return s.length + ',' + s.replace(/;/g, '').length + ',' + s.split(/;/).length + ',' +\n"
       u"  s.match(/;/g).length + ',' + RegExp.leftContext.length + ',' + /^(x+;){9}/.test(s);",
       u"1048512,1032129,16383,16383,1048511,true"},
      {u"var s = new Array(1 << 20).join('a'); var m = /(a+)(b)?$/.exec(s);\n"
       u"return m[1].length + ',' + m[2] + ',' + RegExp.$1.length + ',' + RegExp.lastIndex;",
       u"1048575,,1048575,1048575"},
      {u"var p = new Array(2001).join('(a)'); var m = new RegExp(p).exec(new Array(2001).join('a'));\n"
       u"return m.length + ',' + RegExp.$9 + ',' + RegExp.lastParen;", u"2001,a,a"},
      // 10,000 groups compile; matching them all is past the matcher's
      // recursion limit, which a script can catch.
      {u"var re = new RegExp(new Array(10001).join('(a)'));\n"
       u"try { re.exec(new Array(10001).join('a')); return 'matched'; } catch (e) { return e.name; }",
       u"RangeError"},
  });
}

// An unbounded repeat of a group ends at an iteration that consumed
// nothing: that iteration is dropped, the match goes on after the ones
// before it with their captures, and a group that took no part reads "".
TEST(JScriptRegExp, RepeatedGroupThatMatchesEmptyEnds) {
  ExpectJScriptRows({
      {u"var m = /()*/.exec(''); return m.length + ':' + m[0] + '|' + m[1];", u"2:|"},
      {u"var m = /()?/.exec(''); return m.length + ':' + (m[1] === '');", u"2:true"},
      {u"var m = /(a*)*/.exec('b'); return m.index + ':' + m[0] + '|' + m[1];", u"0:|"},
      {u"var m = /(a|)+/.exec('aa'); return m[0] + '|' + m[1];", u"aa|a"},
      {u"return /(?:a?)*b/.exec('aab')[0];", u"aab"},
      {u"return 'abc'.replace(/()*/g, '-');", u"-a-b-c-"},
      {u"return 'abc'.replace(/(?:x?)*/g, '-');", u"-a-b-c-"},
      {u"return /(?:)*/.test('x') + ',' + /(?:)*x/.exec('x')[0] + ',' + /(?:)+$/.exec('ab').index;",
       u"true,x,2"},
      // The iterations a quantifier demands still match empty.
      {u"var m = /(a*)+b/.exec('b'); return m[0] + '|' + m[1];", u"b|"},
      {u"var m = /(a*)+b/.exec('aab'); return m[0] + '|' + m[1];", u"aab|aa"},
      {u"var m = /(a*){2,}b/.exec('ab'); return m[0] + '|' + m[1];", u"ab|"},
      {u"var m = /(a|b|){3,}c/.exec('abc'); return m[0] + '|' + m[1];", u"abc|"},
      {u"var m = /((a)|b)+/.exec('ab'); return m[0] + '|' + m[1] + '|' + m[2];", u"ab|b|"},
      {u"return /(a|)+?b/.exec('aab')[0] + ',' + /^(?:a|())+$/.test('aa');", u"aab,true"},
      // Twenty nested groups each repeated with + compile to one copy of
      // each, not two to the twentieth.
      {u"var p = new Array(21).join('(') + 'a?' + new Array(21).join(')+');\n"
       u"var m = new RegExp('^' + p + 'b').exec('aab'); return m[0] + ',' + m.length;", u"aab,21"},
      // Lazy and nested repeats, and backtracking into an earlier iteration.
      {u"return /(a|)*?b/.exec('aab')[0];", u"aab"},
      {u"var m = /((a*)*)*c/.exec('aac'); return m[0] + '|' + m[1] + '|' + m[2];", u"aac|aa|aa"},
      {u"return /(?:a|ab)*c/.exec('abc')[0] + ',' + /^(?:a|ab|)*c$/.test('aababc');", u"abc,true"},
      {u"return /(?:(?=a)|b)*a/.exec('bba')[0];", u"bba"},
      {u"var m = /(?=(a*)*)a/.exec('aa'); return m[0] + '|' + m[1] + ',' + /(?!(?:x?)*y)a/.test('a');",
       u"a|aa,true"},
      // A thousand iterations of a capturing group match; ten thousand are
      // past the matcher's recursion limit, which a script can catch. A
      // group of fixed length without captures repeats without recursion.
      {u"var s = new Array(1001).join('ab'); var m = /^(ab|c)*$/.exec(s);\n"
       u"return m[0].length + ',' + m[1];", u"2000,ab"},
      {u"var s = new Array(10001).join('ab'); var r = /^(?:ab)*$/.test(s);\n"
       u"try { /^(ab)*$/.test(s); return r + ' matched'; } catch (e) { return r + ' ' + e.name; }",
       u"true RangeError"},
  });
}

// A pattern that backtracks without end stops at the script timeout, as
// a runaway loop does, even inside try.
TEST(JScriptRegExp, CatastrophicPatternEndsAtTheTimeout) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.SetTimeout(200);
  EXPECT_THROW(control.AddCode(u"var s = new Array(41).join('a');\n"
                               u"try { /(a+)+b/.test(s); } catch (e) {}\n"
                               u"var after = 1;"),
               EScriptControlError);
  EXPECT_EQ(control.Error().Number(), 0x4004);  // the timeout's (low word of E_ABORT)
  control.SetTimeout(10000);
  control.AddCode(u"function usable() { return /b/.test('abc'); }");
  EXPECT_TRUE(control.Run(u"usable", Variant()).ToBoolean());
}

}  // namespace
}  // namespace kx
