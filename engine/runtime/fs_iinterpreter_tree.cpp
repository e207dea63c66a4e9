// Producing a syntax tree from the script text and compiling one, the two
// halves a host may run on different threads.
#include "engine/front/fs_iilparser.h"
#include "engine/runtime/fs_iinterpreter.h"
#include "engine/runtime/fs_imessages.h"
#include "engine/runtime/fs_itreecompiler.h"
#include "platform/classes/stream.h"
#include "platform/exceptions.h"

namespace kx {

namespace {

// The text the parser reads: every line ended by CR LF, whatever line
// break the list itself uses.
std::string JoinLines(const TStrings& lines) {
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) {
    text += lines.Get(i);
    text += "\r\n";
  }
  return text;
}

}  // namespace

bool TfsScript::SaveSyntaxTree(TStream& stream) {
  ErrorText.clear();
  try {
    TfsILParser parser(*this);
    parser.LoadGrammar(SyntaxType);
    if (parser.BuildSyntaxTree(JoinLines(Lines))) {
      parser.SyntaxTree().SaveToStream(stream);
    } else if (ErrorText.empty()) {
      ErrorText = runtime::msg::kSyntaxError;  // a failed parse is never a success
    }
  } catch (const Exception& e) {
    // Grammar and unit-file failures count as errors of the text.
    ErrorText = e.what();
  }
  if (!ErrorText.empty()) return false;
  ErrorLocation.clear();
  return true;
}

bool TfsScript::LoadSyntaxTree(TStream& stream) {
  ErrorText.clear();
  try {
    const TfsTreeCompiler* compiler = TreeCompiler();
    if (!compiler) throw Exception(runtime::msg::kNoCompiler);
    TfsILParser parser(*this);
    parser.SyntaxTree().LoadFromStream(stream);
    compiler->CompileSyntaxTree(parser, *this);
  } catch (const Exception& e) {
    ErrorText = e.what();
  }
  if (!ErrorText.empty()) return false;
  ErrorLocation.clear();
  return true;
}

}  // namespace kx
