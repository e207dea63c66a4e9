// Golden VBScript files: each script prints with Host.Echo and says in
// its comments what it must print and how it must fail:
//   ' expect: TEXT                   one printed line, in order
//   ' expect error: NUMBER LINE COL  the error AddCode ends with (Line
//                                    1-based, Column 0-based)
// A script without an error expectation must run to its end.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scriptcontrol/script_control.h"
#include "platform/scriptcontrol/vbscript/vbs_value.h"
#include "platform/text/codepage.h"
#include "tests/support/files.h"
#include "tests/support/golden_files.h"
#include "tools/vbscript/function_object.h"

namespace kx {
namespace {

std::filesystem::path GoldenDir() { return KX_VBS_GOLDEN_DIR; }


class GoldenTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTest, RunsAsItsCommentsSay) {
  const std::string text = test::ReadFile(GoldenDir() / GetParam());
  const auto [expected, expectedError] = test::ReadExpectations(text, "' ");
  std::vector<std::string> printed;
  auto host = tools::FunctionObject::Create();
  host->Add(u"Echo", [&](std::span<Variant> args, std::uint16_t) {
    std::u16string line;
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (i) line += u" ";
      const Variant& v = args[i].Deref();
      line += v.IsNull() ? std::u16string(u"Null") : vbs::ToText(v);
    }
    printed.push_back(WideToUtf8(line));
    return Variant();
  });
  ScriptControl control;
  control.SetLanguage(u"VBScript");
  control.SetTimeout(2000);
  control.AddObject(u"Host", host.Get(), false);
  std::string error;
  try {
    control.AddCode(Utf8ToWide(text));
  } catch (const EScriptControlError&) {
    const ScriptError& e = control.Error();
    error = std::to_string(e.Number()) + " " + std::to_string(e.Line()) + " " + std::to_string(e.Column());
    if (expectedError.empty()) ADD_FAILURE() << "failed: " << error << " " << WideToUtf8(e.Description());
  }
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(error, expectedError);
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenTest, ::testing::ValuesIn(test::FilesWithExtension(GoldenDir(), ".vbs")),
                         [](const auto& info) { return test::GoldenTestName(info.param); });

}  // namespace
}  // namespace kx
