// Golden JScript files of the automation objects, each run through the
// script control as a user script. A script prints with Host.Echo(text)
// and says in its comments what it must print and how it must fail:
//   // expect: TEXT            one printed line, in order
//   // expect error: NUMBER    the control's Error.Number AddCode ends with
// A script without an error expectation must run to its end.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/scriptcontrol/script_control.h"
#include "platform/text/codepage.h"
#include "tests/support/files.h"
#include "tests/support/golden_files.h"
#include "tools/vbscript/function_object.h"

namespace kx {
namespace {

std::filesystem::path GoldenDir() { return KX_JS_GOLDEN_DIR; }


class JScriptGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(JScriptGolden, RunsAsItsCommentsSay) {
  const std::string text = test::ReadFile(GoldenDir() / GetParam());
  const auto [expected, expectedError] = test::ReadExpectations(text, "// ");
  ASSERT_FALSE(expected.empty()) << "the script expects nothing";
  std::vector<std::string> printed;
  auto host = tools::FunctionObject::Create();
  host->Add(u"Echo", [&](std::span<Variant> args, std::uint16_t) {
    printed.push_back(args.empty() ? std::string() : WideToUtf8(args[0].Deref().ToOleStr()));
    return Variant();
  });
  ScriptControl control;
  control.SetLanguage(u"JScript");
  control.SetTimeout(20000);
  control.AddObject(u"Host", host.Get(), false);
  std::string error;
  try {
    control.AddCode(Utf8ToWide(text));
  } catch (const EScriptControlError&) {
    const ScriptError& e = control.Error();
    error = std::to_string(e.Number());
    if (expectedError.empty())
      ADD_FAILURE() << "failed: " << error << " line " << e.Line() << ": " << WideToUtf8(e.Description());
  }
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(error, expectedError);
}

INSTANTIATE_TEST_SUITE_P(Scripts, JScriptGolden, ::testing::ValuesIn(test::FilesWithExtension(GoldenDir(), ".js")),
                         [](const auto& info) { return test::GoldenTestName(info.param); });

}  // namespace
}  // namespace kx
