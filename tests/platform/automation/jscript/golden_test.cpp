// Golden JScript files of the automation objects, each run through the
// script control as a user script. A script prints with Host.Echo(text)
// and says in its comments what it must print and how it must fail:
//   // expect: TEXT            one printed line, in order
//   // expect error: NUMBER    the control's Error.Number AddCode ends with
// A script without an error expectation must run to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scriptcontrol/script_control.h"
#include "platform/text/codepage.h"
#include "tools/vbscript/function_object.h"

namespace kx {
namespace {

std::filesystem::path GoldenDir() { return KX_JS_GOLDEN_DIR; }

std::vector<std::string> GoldenFiles() {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(GoldenDir()))
    if (entry.path().extension() == ".js") out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class JScriptGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(JScriptGolden, RunsAsItsCommentsSay) {
  std::ifstream in(GoldenDir() / GetParam(), std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::vector<std::string> expected;
  std::string expectedError;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (auto at = line.find("// expect: "); at != std::string::npos) expected.push_back(line.substr(at + 11));
    if (auto at = line.find("// expect error: "); at != std::string::npos) expectedError = line.substr(at + 17);
  }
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

INSTANTIATE_TEST_SUITE_P(Scripts, JScriptGolden, ::testing::ValuesIn(GoldenFiles()), [](const auto& info) {
  std::string name = info.param.substr(0, info.param.size() - 3);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
}  // namespace kx
