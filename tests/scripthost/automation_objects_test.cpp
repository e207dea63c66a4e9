// The automation objects end to end: kxhost runs libtambrel.so on a
// temporary plug-in folder whose user scripts create Scripting objects on
// host events, and the test reads what they left on disk afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scripthost/test_support.h"
#include "tests/support/run_process.h"

namespace kx::tambrel {
namespace {

using test::CrLfLines;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class AutomationEndToEnd : public ::testing::Test {
 protected:
  // Runs the folder's scripts through the host events; answers kxhost's exit code.
  int RunHost(const std::vector<std::string>& events) {
    std::vector<std::string> argv{KX_KXHOST, "-q", "--plugin-dir", dir_.Slashed()};
    argv.insert(argv.end(), events.begin(), events.end());
    argv.push_back(KX_TAMBREL_SO);
    const kx::test::ProcessResult run = kx::test::RunProcess(argv);
    err_ = run.err;
    return run.exitCode;
  }

  TempDir dir_;
  std::string err_;
};

TEST_F(AutomationEndToEnd, JScriptAndVBScriptWriteFilesThroughTheFileSystemObjectOnEvents) {
  // JScript appends each finished download to a log in the plug-in folder.
  WriteFile(dir_.File("finished.js"),
            "function EventRaised(type, data) {\n"
            "  if (type != 'DownloadFinished') return true;\n"
            "  var fso = new ActiveXObject('Scripting.FileSystemObject');\n"
            "  var name = fso.BuildPath(KX.DoAction('GetPluginDir', ''), 'finished.txt');\n"
            "  var s = fso.OpenTextFile(name, 8, true);\n"
            "  s.WriteLine(data);\n"
            "  s.Close();\n"
            "  return true;\n"
            "}\n");
  // VBScript counts the events in a Dictionary and writes the counts, in
  // the Unicode format, when the plug-in unloads.
  WriteFile(dir_.File("counts.vbs"),
            "Dim counts : Set counts = CreateObject(\"Scripting.Dictionary\")\n"
            "Function EventRaised(eventType, eventData)\n"
            "  counts(eventType) = counts(eventType) + 1\n"
            "  If eventType = \"BeforeUnload\" Then\n"
            "    Dim fso : Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
            "    Dim s : Set s = fso.CreateTextFile(fso.BuildPath(KX.DoAction(\"GetPluginDir\", \"\"), \"counts.txt\"), True, True)\n"
            "    Dim k\n"
            "    For Each k In counts.Keys : s.WriteLine k & \"=\" & counts(k) : Next\n"
            "    s.Close\n"
            "  End If\n"
            "  EventRaised = True\n"
            "End Function\n");
  WriteFile(dir_.File("Tambrel.config"),
            "[0]\r\nName=Finished\r\nLanguage=JScript\r\nFileName=finished.js\r\n"
            "[1]\r\nName=Counts\r\nLanguage=VBScript\r\nFileName=counts.vbs\r\n");
  ASSERT_EQ(RunHost({"--event", "DownloadFinished", "/tmp/a.zip", "--event", "Tick", "1", "--event",
                     "DownloadFinished", "/tmp/b.zip"}),
            0)
      << err_;
  EXPECT_EQ(ReadFile(dir_.File("finished.txt")), "/tmp/a.zip\n/tmp/b.zip\n");
  const std::string counts = "PluginInit=1\nDownloadFinished=2\nTick=1\nBeforeUnload=1\n";
  std::string utf16 = "\xFF\xFE";
  for (char c : counts) utf16 += std::string{c, '\0'};
  EXPECT_EQ(ReadFile(dir_.File("counts.txt")), utf16);
}

TEST_F(AutomationEndToEnd, FailingFileSystemCallIsTheScriptsRunTimeErrorAndTheScriptRunsOn) {
  WriteFile(dir_.File("reader.vbs"),
            "Function EventRaised(eventType, eventData)\n"
            "  Dim fso : Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
            "  If eventType = \"Read\" Then fso.OpenTextFile eventData\n"
            "  If eventType = \"Write\" Then fso.CreateTextFile(eventData).Write \"kept\"\n"
            "  EventRaised = True\n"
            "End Function\n");
  WriteFile(dir_.File("Tambrel.config"), "[0]\r\nName=Reader\r\nLanguage=VBScript\r\nFileName=reader.vbs\r\nLogErr=1\r\n");
  ASSERT_EQ(RunHost({"--event", "Read", dir_.File("missing.txt"), "--event", "Write", dir_.File("written.txt")}), 0)
      << err_;
  const std::vector<std::string> report = CrLfLines(ReadFile(dir_.File("reader.error.log")));
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(report[1], "VBScript runtime error (53)");
  EXPECT_EQ(report[2], "File not found");
  // The next event still ran; its stream was released with the script's objects.
  EXPECT_EQ(ReadFile(dir_.File("written.txt")), "kept");
}

}  // namespace
}  // namespace kx::tambrel
