/*
 * Parses one script file and writes its syntax tree as XML. The file name supplies the text and
 * the first include folder, the parser host carries settings in and error details out, and the
 * finished tree passes through a memory stream to the output. Exceptions derived from
 * std::exception end as a message and status 1.
 */
#include "tools/kxscript/kxscript_tree.h"

#include <filesystem>
#include <ostream>

#include "engine/compiler/fs_icompile_script.h"
#include "engine/front/fs_iilparser.h"
#include "engine/front/fs_ipascal.h"
#include "platform/classes/stream.h"
#include "platform/exceptions.h"
#include "tools/kxscript/kxscript_messages.h"

namespace kx::kxscript {
namespace {

void ReportSyntaxError(const std::string& file_name, const TfsParserHost& host, std::ostream& err) {
  err << (host.ErrorUnitName.empty() ? file_name : host.ErrorUnitName) << ':';
  if (!host.ErrorLocation.empty()) err << host.ErrorLocation << ':';
  err << ' ' << (host.ErrorText.empty() ? std::string(msg::kSyntaxError) : host.ErrorText) << '\n';
}

}  // namespace

int PrintSyntaxTree(const std::string& file_name, std::ostream& out, std::ostream& err) {
  try {
    const std::string text = ReadScriptFile(file_name);
    TfsParserHost host;
    // Units are looked for next to the script first, then in the current
    // directory.
    const std::string folder = std::filesystem::path(file_name).parent_path().string();
    if (!folder.empty()) host.IncludePaths.insert(host.IncludePaths.begin(), folder);
    TfsILParser parser(host);
    parser.LoadGrammar(kPascalScriptLanguage);
    if (!parser.BuildSyntaxTree(text)) {
      ReportSyntaxError(file_name, host, err);
      return 1;
    }
    TMemoryStream stream;
    parser.SyntaxTree().SaveToStream(stream);
    out << stream.Bytes() << '\n';
    out.flush();
    // A failed write or flush shows only in the stream's state, so it is turned into status 1
    // here.
    return out ? 0 : 1;
  } catch (const std::exception& error) {
    err << msg::kToolName << ": " << error.what() << '\n';
    return 1;
  }
}

}  // namespace kx::kxscript
