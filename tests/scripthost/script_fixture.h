// A plug-in folder with a host, a main log (window 0 1000) and the
// exception notifier on it, for the tests of scripts and the registry.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ini/ini_file.h"
#include "platform/locale/format_settings.h"
#include "scripthost/CLog.h"
#include "scripthost/CScript.h"
#include "scripthost/ExceptNotify.h"
#include "tests/scripthost/test_support.h"

namespace kx::tambrel::test {

class ScriptFixture : public ::testing::Test {
 protected:
  ScriptFixture() : host_(new FakeHost(dir_.Slashed())), savedSettings_(DefaultFormatSettings()) {
    // A date-time text with one blank, so entries split easily.
    DefaultFormatSettings().ShortDateFormat = "yyyy-mm-dd";
    DefaultFormatSettings().LongTimeFormat = "hh:nn:ss";
    WriteFile(dir_.File("Tambrel.log"), "0 1000\r\n");
    log_ = std::make_unique<TLog>(dir_.File("Tambrel.log"));
    context_.Host = host_.Get();
    context_.Log = log_.get();
    SetExceptionLog(log_.get());
  }
  ~ScriptFixture() override {
    SetExceptionLog(nullptr);
    DefaultFormatSettings() = savedSettings_;
  }

  // A script file in the plug-in folder.
  void Script(const std::string& name, const std::string& code) { WriteFile(dir_.File(name), code); }

  // A TScript loaded from the keys of one section ("Name=...\n...").
  std::unique_ptr<TScript> Load(const std::string& keys) {
    const IniFile file = IniFile::Parse("[s]\n" + keys);
    auto script = std::make_unique<TScript>(context_);
    script->LoadSettings(file.Section(0));
    return script;
  }

  // Closes the log and gives its entries as "level text" (the first line,
  // the window, left out). Later entries go to a fresh log.
  std::vector<std::string> Entries() {
    SetExceptionLog(nullptr);
    log_.reset();
    const auto lines = CrLfLines(ReadFile(dir_.File("Tambrel.log")));
    std::vector<std::string> entries;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::size_t dateEnd = lines[i].find(' ');
      const std::size_t timeEnd = lines[i].find(' ', dateEnd + 1);
      entries.push_back(timeEnd == std::string::npos ? lines[i] : lines[i].substr(timeEnd + 1));
    }
    log_ = std::make_unique<TLog>(dir_.File("Tambrel.log"));
    context_.Log = log_.get();
    SetExceptionLog(log_.get());
    return entries;
  }

  // The entries at `level`, in order.
  std::vector<std::string> EntriesAt(int level) {
    std::vector<std::string> out;
    const std::string prefix = std::to_string(level) + " ";
    for (const std::string& entry : Entries())
      if (entry.rfind(prefix, 0) == 0) out.push_back(entry.substr(prefix.size()));
    return out;
  }

  // The DoAction calls the scripts made, as "action|parameters".
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const auto& [action, parameters] : host_->calls) out.push_back(action + "|" + parameters);
    host_->calls.clear();
    return out;
  }

  TempDir dir_;
  ComPtr<FakeHost> host_;
  std::unique_ptr<TLog> log_;
  TPluginContext context_;
  FormatSettings savedSettings_;
};

// A script that reports every event to the host, counts them in a global,
// and fails on the event type "Fail" and on the data "fail".
inline constexpr const char* kEchoScript =
    "var count = 0;\n"
    "function EventRaised(type, data) {\n"
    "  count++;\n"
    "  if (type == 'Fail' || data == 'fail') undefinedThing.call();\n"
    "  KX.DoAction(type, data + '#' + count);\n"
    "  return 0;\n"
    "}\n";

}  // namespace kx::tambrel::test
