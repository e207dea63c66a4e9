// Golden VBScript files: each script prints with Host.Echo and says in
// its comments what it must print and how it must fail:
//   ' expect: TEXT                   one printed line, in order
//   ' expect error: NUMBER LINE COL  the error AddCode ends with (Line
//                                    1-based, Column 0-based)
// A script without an error expectation must run to its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scriptcontrol/script_control.h"
#include "platform/scriptcontrol/vbscript/vbs_value.h"
#include "platform/text/codepage.h"
#include "tools/vbscript/function_object.h"

namespace kx {
namespace {

std::filesystem::path GoldenDir() { return KX_VBS_GOLDEN_DIR; }

std::vector<std::string> GoldenFiles() {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(GoldenDir()))
    if (entry.path().extension() == ".vbs") out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class GoldenTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTest, RunsAsItsCommentsSay) {
  std::ifstream in(GoldenDir() / GetParam(), std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::vector<std::string> expected;
  std::string expectedError;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (auto at = line.find("' expect: "); at != std::string::npos) expected.push_back(line.substr(at + 10));
    if (auto at = line.find("' expect error: "); at != std::string::npos) expectedError = line.substr(at + 16);
  }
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

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenTest, ::testing::ValuesIn(GoldenFiles()),
                         [](const auto& info) {
                           std::string name = info.param.substr(0, info.param.size() - 4);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace kx
