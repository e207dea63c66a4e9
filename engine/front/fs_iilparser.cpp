#include "engine/front/fs_iilparser.h"

#include <algorithm>

#include "engine/front/fs_iilparser_grammar.h"
#include "engine/front/fs_iilparser_messages.h"
#include "engine/front/fs_iilparser_run.h"
#include "engine/front/fs_languages.h"
#include "platform/classes/stream.h"
#include "platform/exceptions.h"
#include "platform/text/ansi.h"

namespace kx {

TfsILParser::TfsILParser(TfsParserHost& host)
    : host_(host), syntax_tree_(std::make_unique<TfsXMLDocument>()) {}

TfsILParser::~TfsILParser() = default;

// LoadGrammar: reset the tokenizer, remember the language, read its grammar
// and apply the grammar's parser section.
void TfsILParser::LoadGrammar(std::string_view language_name) {
  CompleteAll();
  tokenizer_.ResetSettings();
  language_name_ = std::string(language_name);
  const std::string text = FindLanguageGrammar(language_name);
  TMemoryStream stream(text);
  grammar_.reset();  // the document changes under it from here on
  grammar_document_.LoadFromStream(stream);
  grammar_ = std::make_unique<TfsGrammar>(*grammar_document_.Root());
  ApplyParserSettings();
}

// parser: keywords (each child's name a reserved word), errors, and one
// element per setting with its value in "text".
void TfsILParser::ApplyParserSettings() {
  TfsXMLItem* settings = grammar_document_.Root()->FindItem("parser");
  TfsXMLItem* keywords = settings->FindItem("keywords");
  for (int i = 0; i < keywords->Count(); ++i) tokenizer_.AddReservedWord(keywords->Items(i)->Name);
  for (int i = 0; i < settings->Count(); ++i) {
    const TfsXMLItem* item = settings->Items(i);
    const std::string name = LowerCase(item->Name);
    const std::string value = item->Prop("text");
    if (name == "identchars")
      tokenizer_.DefineIdentChars(value);
    else if (name == "commentline1")
      tokenizer_.commentline1 = value;
    else if (name == "commentline2")
      tokenizer_.commentline2 = value;
    else if (name == "commentblock1")
      tokenizer_.DefineCommentBlock(1, value);
    else if (name == "commentblock2")
      tokenizer_.DefineCommentBlock(2, value);
    else if (name == "stringquotes")
      tokenizer_.stringquotes = value;
    else if (name == "hexsequence")
      tokenizer_.hexsequence = value;
    else if (name == "skipchar")
      tokenizer_.skipchar = value;
    else if (name == "skipeol" && value == "0")
      tokenizer_.skipeol = false;
    else if (name == "casesensitive" && value == "1")
      tokenizer_.casesensitive = true;
    else if (name == "declarevars" && value == "0")
      need_declare_ = false;
  }
}

// A text may begin with a directive naming its language:
//   #language NAME
// The name runs to the end of the line (CR or LF); parsing starts on the
// next line, while positions stay those of the whole text.
int TfsILParser::StartOfProgram() {
  tokenizer_.SetPosition(1);
  if (tokenizer_.TakePunct() != "#") return 1;
  if (!SameText(tokenizer_.TakeIdentifier(), "language")) return 1;
  const std::string_view text = tokenizer_.Text();
  const std::size_t from = static_cast<std::size_t>(tokenizer_.Position() - 1);
  std::size_t end = text.find_first_of("\r\n", from);
  if (end == std::string_view::npos) end = text.size();
  LoadGrammar(Trim(text.substr(from, end - from)));
  std::size_t next = end;
  if (next < text.size()) next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
  return static_cast<int>(next) + 1;
}

bool TfsILParser::InUsesList(std::string_view name) const {
  return std::any_of(uses_.begin(), uses_.end(), [name](const std::string& used) { return AnsiSameText(used, name); });
}

bool TfsILParser::BuildSyntaxTree(std::string_view text) {
  CompleteAll();
  tokenizer_.LoadText(text);
  Run run(*this);
  const int start = StartOfProgram();
  if (grammar_ == nullptr || grammar_->Program() == nullptr)
    throw Exception(std::string(front::msg::kInvalidLanguageDefinition));
  grammar_->Predict(tokenizer_);
  tokenizer_.SetPosition(start);
  const bool ok = run.MatchProgram(*grammar_->Program());
  if (ok) {
    std::unique_ptr<DeferredTree> deferred;
    auto tree = run.BuildTree(deferral_, deferred);
    tree->Root()->Add()->CopyFrom(*grammar_document_.Root()->FindItem("types"));
    syntax_tree_ = std::move(tree);
    deferred_ = std::move(deferred);
  }
  failed_unit_ = ok ? std::string() : run.ErrorUnit();
  failed_too_deep_ = !ok && run.TooDeep();
  host_.ErrorText = ok ? std::string() : run.Message();
  host_.ErrorLocation = (ok || run.Message().empty()) ? std::string() : run.Position();
  if (unit_name_.empty()) host_.ErrorUnitName = failed_unit_;
  return ok;
}

}  // namespace kx
