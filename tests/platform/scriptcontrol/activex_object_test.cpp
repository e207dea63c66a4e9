// new ActiveXObject(progId) in JScript: objects of the class registry the
// VBScript and Pascal engines share, and error 429 for an unknown class.
#include <gtest/gtest.h>

#include "platform/scriptcontrol/script_control.h"

namespace kx {
namespace {

// Runs short JScript bodies that create objects by class name, and compares the one string each
// returns. RunJScript wraps the body in function t, adds it to a new ScriptControl and calls it,
// so a body needs its own return statement and nothing carries over between runs. Scripts catch
// expected errors themselves and return the number and text.
Variant RunJScript(std::u16string_view body) {
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.AddCode(u"function t() {\n" + std::u16string(body) + u"\n}");
  return control.Run(u"t", Variant());
}

// Member names ignore case but keys do not: 'a' is found and 'A' is not.
TEST(ActiveXObject, MakesADictionaryWhoseMembersAnswerInAnyCase) {
  EXPECT_EQ(RunJScript(u"var d = new ActiveXObject('Scripting.Dictionary');\n"
                       u"d.Add('a', 1); d.add('b', 'two'); d.ADD(3, true);\n"
                       u"return d.Count() + ':' + d.Item('b') + ':' + d.Exists('a') + ':' + d.exists('A');")
                .ToOleStr(),
            u"3:two:true:false");
}

// The mask keeps the low 16 bits of e.number, which hold the 429. Returning 'made' makes an
// unexpected success visible in the comparison.
TEST(ActiveXObject, UnknownClassRaisesError429) {
  EXPECT_EQ(RunJScript(u"try { new ActiveXObject('No.Such.Class'); return 'made'; }\n"
                       u"catch (e) { return (e.number & 0xFFFF) + ':' + e.message; }")
                .ToOleStr(),
            u"429:Automation server can't create object");
}

TEST(ActiveXObject, DictionaryErrorsReachTheScriptWithTheirNumbers) {
  EXPECT_EQ(RunJScript(u"var d = new ActiveXObject('Scripting.Dictionary'); d.Add('k', 1);\n"
                       u"try { d.Add('k', 2); } catch (e) { return (e.number & 0xFFFF) + ':' + e.description; }")
                .ToOleStr(),
            u"457:This key is already associated with an element of this collection");
}

// The stream is closed before the file is reopened for reading, and the missing file is looked up
// while its folder still exists, so 53 concerns the file alone. The last check runs after
// DeleteFolder and so confirms the cleanup.
TEST(ActiveXObject, FileSystemObjectWritesAndReadsATextFileInTheTemporaryFolder) {
  EXPECT_EQ(RunJScript(u"var fso = new ActiveXObject('Scripting.FileSystemObject');\n"
                       u"var root = fso.BuildPath(fso.GetSpecialFolder(2).Path(), 'kx_js_' + fso.GetTempName());\n"
                       u"fso.CreateFolder(root);\n"
                       u"var name = fso.BuildPath(root, 'a.txt');\n"
                       u"var s = fso.CreateTextFile(name); s.WriteLine('hello'); s.Close();\n"
                       u"s = fso.OpenTextFile(name, 1); var line = s.ReadLine(); var end = s.AtEndOfStream(); s.Close();\n"
                       u"var missing; try { fso.GetFile(fso.BuildPath(root, 'none')); } catch (e) { missing = e.number & 0xFFFF; }\n"
                       u"fso.DeleteFolder(root);\n"
                       u"return line + ':' + end + ':' + missing + ':' + fso.FolderExists(root);")
                .ToOleStr(),
            u"hello:true:53:false");
}

}  // namespace
}  // namespace kx
