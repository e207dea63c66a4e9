// kx_scriptrun LANGUAGE FILE: runs a script file through the script
// control, with a host object `Host` whose `Echo(text)` prints a line.
// Used to time VBScript against JScript in the same run (bench/) and to
// try scripts by hand. Exit status 1 and the error on standard error when
// the script fails.
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/scriptcontrol/script_control.h"
#include "platform/text/codepage.h"
#include "tools/vbscript/function_object.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kx_scriptrun LANGUAGE FILE\n";
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << argv[2] << "\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  kx::ScriptControl control;
  auto host = kx::tools::FunctionObject::Create();
  host->Add(u"Echo", [](std::span<kx::Variant> args, std::uint16_t) {
    for (std::size_t i = 0; i < args.size(); ++i) std::cout << (i ? " " : "") << kx::VarToStr(args[i].Deref());
    std::cout << "\n";
    return kx::Variant();
  });
  try {
    control.SetLanguage(kx::Utf8ToWide(argv[1]));
    control.SetTimeout(kx::ScriptControl::kNoTimeout);
    control.AddObject(u"Host", host.Get(), false);
    control.AddCode(kx::Utf8ToWide(text.str()));
  } catch (const kx::EScriptControlError& e) {
    const kx::ScriptError& error = control.Error();
    std::cerr << kx::WideToUtf8(error.Source()) << " " << error.Number() << " at " << error.Line() << ":"
              << error.Column() << ": " << kx::WideToUtf8(error.Description()) << "\n";
    return 1;
  }
  return 0;
}
