// Used units: every name of a uses clause is parsed by a nested parser for
// the same host and language, and its tree is spliced in place of the
// clause (TfsILParser::Run).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/front/fs_iilparser_messages.h"
#include "engine/front/fs_iilparser_run.h"
#include "platform/classes/stream.h"
#include "platform/exceptions.h"

namespace kx {
namespace {

// What a nested parse costs on the stack besides its elements (the run,
// the calls around it), counted against the nesting limit.
constexpr int kUnitNestingCost = 50;

// The unit name that a clause line names: the value of its text attribute
// (a string token) without its quotes.
std::string UnitNameOf(const std::string& line) {
  static constexpr std::string_view kText = " text=\"";
  const std::size_t from = line.find(kText);
  if (from == std::string::npos) return std::string();
  const std::size_t begin = from + kText.size();
  const std::size_t end = line.find('"', begin);
  if (end == std::string::npos || end - begin < 2) return std::string();
  return UnescapeXmlText(std::string_view(line).substr(begin + 1, end - begin - 2));
}

bool IsFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// A unit is read whole; no script's unit comes near this size.
constexpr std::int64_t kMaxUnitBytes = std::int64_t{64} << 20;

// A folder or a missing file is refused by the file stream itself ("Cannot
// open file"); a device, a pipe or anything else that is no regular file
// (which could be read forever: /dev/zero) and an oversized file are
// refused before anything is read.
std::string ReadTextFile(const std::string& path) {
  TFileStream file(path, fmOpenRead | fmShareDenyWrite);
  if (!IsFile(path)) throw EInOutError(front::msg::UnitMessage(front::msg::kUnitNotAFile, path));
  if (file.Size() > kMaxUnitBytes) {
    throw EInOutError(front::msg::UnitMessage(front::msg::kUnitTooLarge, path));
  }
  return file.ReadToEnd();
}

}  // namespace

// The clause's tags name the units; they are replaced by one block per
// unit, handled from the last name to the first, so the blocks stand in the
// reverse order of the clause.
void TfsILParser::Run::LoadUsedUnits(std::size_t start_line) {
  std::vector<std::string> names;
  for (std::size_t i = start_line; i < out_.size(); ++i) names.push_back(UnitNameOf(TagText(out_[i])));
  out_.resize(start_line);
  for (auto name = names.rbegin(); name != names.rend(); ++name) LoadUnit(*name);
}

// A unit is included once per main text, at its first use; a unit that
// uses itself or an including unit finds its name in the uses list.
void TfsILParser::Run::LoadUnit(const std::string& name) {
  if (parser_.InUsesList(name)) return;
  parser_.uses_.push_back(name);
  const std::string source = UnitSource(name);
  std::string tree;
  if (!source.empty()) {
    // On the heap: a chain of units nests parsers inside one another.
    auto nested = std::make_unique<TfsILParser>(parser_.host_);
    nested->unit_name_ = name;
    nested->nesting_base_ = depth_ + kUnitNestingCost;
    nested->predictive_ = parser_.predictive_;
    nested->LoadGrammar(parser_.language_name_);
    nested->uses_ = parser_.uses_;
    if (nested->BuildSyntaxTree(source)) {
      parser_.uses_ = nested->uses_;
      TMemoryStream stream;
      nested->SyntaxTree().SaveToStream(stream);
      const std::string& written = stream.Bytes();
      const std::size_t header_end = written.find("?>");
      tree = header_end == std::string::npos ? written : written.substr(header_end + 2);
    } else {
      message_ = parser_.host_.ErrorText;
      position_ = parser_.host_.ErrorLocation;
      error_unit_ = nested->failed_unit_.empty() ? name : nested->failed_unit_;
      term_ = false;
      too_deep_ = nested->failed_too_deep_;
    }
  }
  const auto line = [this](std::string text) {
    Entry& entry = out_.emplace_back();
    entry.kind = Entry::Kind::kLine;
    entry.set_value(Keep(std::move(text)));
  };
  line("<uses unit=\"" + EscapeXmlText(name) + "\">");
  if (!tree.empty()) line(std::move(tree));
  line("</uses>");
}

// The unit's text: from the host's OnGetUnit when it has one, else from the
// first include folder that holds a file of that name.
std::string TfsILParser::Run::UnitSource(const std::string& name) {
  TfsParserHost& host = parser_.host_;
  if (host.OnGetUnit) {
    std::string text;
    host.OnGetUnit(host, name, text);
    return text;
  }
  std::string path = name;
  for (const std::string& folder : host.IncludePaths) {
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\') prefix += '/';
    path = prefix + name;
    if (IsFile(path)) break;
  }
  return ReadTextFile(path);
}

}  // namespace kx
