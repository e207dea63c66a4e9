// Golden scripts of Tambrel: every file in golden/ is a script (.js JScript,
// .vbs VBScript) with its expectations beside the code, run by kxhost with
// libtambrel.so on a plug-in folder of its own that holds just that script:
//
//   // event: TYPE<TAB>DATA           a host event, in order (kxhost --event)
//   // answer: ACTION=TEXT            what the host answers to ACTION
//   // expect DoAction: ACTION<TAB>PARAMS
//                                     the script's host calls, all of them, in
//                                     order, as kxhost prints them (escaped)
//   // expect log: LEVEL TEXT         an entry of Tambrel.log (without the
//                                     time), in order among the others
//
// The log expectations name the entries a script causes; the lifecycle
// entries between them are not repeated, but every entry of level 1 (an
// exception) must be expected; the stack lines that follow it change
// with every build and are not compared. VBScript files use ' in
// place of //.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scripthost/test_support.h"
#include "tests/support/run_process.h"

namespace kx::tambrel {
namespace {

namespace fs = std::filesystem;

fs::path GoldenDir() { return fs::path(__FILE__).parent_path() / "golden"; }

// The script languages by file extension, as Tambrel's default map has them.
struct LanguageOfExtension {
  const char* extension;
  const char* language;
  const char* comment;  // how an expectation line begins
};
constexpr LanguageOfExtension kLanguages[] = {
    {".js", "JScript", "//"},
    {".vbs", "VBScript", "'"},
};

const LanguageOfExtension* LanguageOf(const fs::path& file) {
  for (const LanguageOfExtension& l : kLanguages)
    if (file.extension() == l.extension) return &l;
  return nullptr;
}

struct Golden {
  std::vector<std::pair<std::string, std::string>> events;
  std::vector<std::string> answers;
  std::vector<std::string> doActions;
  std::vector<std::string> log;
};

Golden ReadGolden(const std::string& text, const std::string& comment) {
  Golden g;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t at = line.find(comment + " ");
    if (at == std::string::npos) continue;
    const std::string rest = line.substr(at + comment.size() + 1);
    auto value = [&rest](const std::string& marker, std::string& into) {
      if (!rest.starts_with(marker)) return false;
      into = rest.substr(marker.size());
      return true;
    };
    std::string v;
    if (value("event: ", v)) {
      const std::size_t tab = v.find('\t');
      g.events.emplace_back(v.substr(0, tab), tab == std::string::npos ? "" : v.substr(tab + 1));
    } else if (value("answer: ", v)) {
      g.answers.push_back(v);
    } else if (value("expect DoAction: ", v)) {
      g.doActions.push_back(v);
    } else if (value("expect log: ", v)) {
      g.log.push_back(v);
    }
  }
  return g;
}

// The entries of Tambrel.log as "LEVEL TEXT".
std::vector<std::string> LogEntries(const std::string& text) {
  std::vector<std::string> entries;
  const std::vector<std::string> lines = test::CrLfLines(text);
  const std::regex entry(R"(\S+ \S+( [AP]M)? (-?\d+ .*))");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::smatch match;
    entries.push_back(std::regex_match(lines[i], match, entry) ? match[2].str() : "(malformed) " + lines[i]);
  }
  return entries;
}

class GoldenScript : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenScript, RunsAsItsCommentsSay) {
  const fs::path script = GoldenDir() / GetParam();
  const LanguageOfExtension* language = LanguageOf(script);
  ASSERT_NE(language, nullptr);
  const Golden expect = ReadGolden(test::ReadFile(script.string()), language->comment);

  test::TempDir dir;
  fs::copy_file(script, dir.Path() / script.filename());
  test::WriteFile(dir.File("Tambrel.config"), "[0]\r\nName=" + script.stem().string() + "\r\nLanguage=" +
                                                  language->language + "\r\nFileName=" +
                                                  script.filename().string() + "\r\n");
  test::WriteFile(dir.File("Tambrel.log"), "0 1000\r\n");

  std::vector<std::string> argv{KX_KXHOST, "-q", "--plugin-dir", dir.Slashed()};
  for (const std::string& answer : expect.answers) argv.insert(argv.end(), {"--answer", answer});
  for (const auto& [type, data] : expect.events) argv.insert(argv.end(), {"--event", type, data});
  argv.push_back(KX_TAMBREL_SO);
  const kx::test::ProcessResult run = kx::test::RunProcess(argv);
  EXPECT_EQ(run.exitCode, 0) << run.err;

  std::vector<std::string> doActions;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) {
    if (!line.starts_with("DoAction\t")) continue;
    line = line.substr(9);
    if (!line.starts_with("GetPluginDir\t")) doActions.push_back(line);
  }
  EXPECT_EQ(doActions, expect.doActions);

  const std::vector<std::string> log = LogEntries(test::ReadFile(dir.File("Tambrel.log")));
  auto next = log.begin();
  for (const std::string& wanted : expect.log) {
    next = std::find(next, log.end(), wanted);
    if (next == log.end()) {
      ADD_FAILURE() << "log entry missing or out of order: " << wanted;
      break;
    }
    ++next;
  }
  // An exception notice is its message, its stack lines and an empty
  // entry; only the message is compared.
  bool inNotice = false;
  for (const std::string& entry : log) {
    if (!entry.starts_with("1 ")) continue;
    if (inNotice) {
      inNotice = entry != "1 ";
      continue;
    }
    inNotice = true;
    EXPECT_NE(std::find(expect.log.begin(), expect.log.end(), entry), expect.log.end())
        << "unexpected exception entry: " << entry;
  }
  if (HasFailure()) {
    std::string all;
    for (const std::string& entry : log) all += "  " + entry + "\n";
    ADD_FAILURE() << "Tambrel.log entries:\n" << all;
  }
}

std::vector<std::string> GoldenScripts() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(GoldenDir()))
    if (LanguageOf(entry.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenScript, ::testing::ValuesIn(GoldenScripts()), TestName);

}  // namespace
}  // namespace kx::tambrel
