// Skipping the alternatives that cannot begin with the token at hand must
// not change anything a parse reports: the tree, the error, its position,
// the unit it lies in, an exception. Checked by parsing with and without
// prediction, on the PascalScript grammar with broken scripts and on random
// grammars with random texts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/front/fs_iilparser.h"
#include "engine/front/fs_ipascal.h"
#include "engine/front/fs_languages.h"
#include "tests/engine/front/parser_test_support.h"
#include "platform/classes/stream.h"

namespace kx {
namespace {

using test::TreeText;

struct Outcome {
  bool ok = false;
  std::string error, location, unit, tree, exception;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "ok=" << o.ok << " error=[" << o.error << "] at [" << o.location << "] unit=[" << o.unit
             << "] exception=[" << o.exception << "] tree=" << o.tree;
}

Outcome ParseOnce(const std::string& language, const std::string& text, bool predictive, TfsParserHost& host) {
  host.ErrorText.clear();
  host.ErrorLocation.clear();
  host.ErrorUnitName.clear();
  TfsILParser parser(host);
  parser.SetPredictive(predictive);
  Outcome outcome;
  try {
    parser.LoadGrammar(language);
    outcome.ok = parser.BuildSyntaxTree(text);
  } catch (const std::exception& error) {
    outcome.exception = error.what();
  }
  outcome.error = host.ErrorText;
  outcome.location = host.ErrorLocation;
  outcome.unit = host.ErrorUnitName;
  if (outcome.ok) outcome.tree = TreeText(parser.SyntaxTree());
  return outcome;
}

// Parses both ways; returns the outcome with prediction.
Outcome ExpectSameBothWays(const std::string& language, const std::string& text, TfsParserHost& host) {
  const Outcome plain = ParseOnce(language, text, false, host);
  const Outcome predicted = ParseOnce(language, text, true, host);
  EXPECT_EQ(predicted, plain) << "text: [" << text << "]";
  return predicted;
}

// The tree is built without writing text; reading its written text back
// must give the same elements.
void ExpectTreeSurvivesRoundTrip(const std::string& tree_text) {
  TfsXMLDocument again;
  TMemoryStream stream("<?xml version=\"1.0\"?>" + tree_text);
  again.LoadFromStream(stream);
  EXPECT_EQ(TreeText(again), tree_text);
}

TEST(ParserPrediction, BrokenPascalScriptsReportTheSameErrors) {
  // Each text is wrong at one point, at the first token of a construct or
  // behind tokens that commit it; the error and its position are fixed.
  struct Case {
    const char* text;
    const char* error;
    const char* location;
  };
  const Case cases[] = {
      {"begin x = 1 end.", "';' expected", "1:9"},
      {"begin x := ; end.", "Expression expected", "1:12"},
      {"begin if then x; end.", "Expression expected", "1:10"},
      {"begin if a x; end.", "'THEN' expected", "1:12"},
      {"begin while a x; end.", "'DO' expected", "1:15"},
      {"begin for := 1 to 2 do; end.", "Identifier expected", "1:11"},
      {"begin for i := 1 2 do; end.", "'TO' or 'DOWNTO' expected", "1:18"},
      {"begin repeat x until ; end.", "Expression expected", "1:22"},
      {"begin try x; end; end.", "'FINALLY' or 'EXCEPT' expected", "1:14"},
      {"begin case x of 1: ; 2 end.", "'END' expected", "1:22"},
      {"begin x := (1 + 2; end.", "')' expected", "1:18"},
      {"begin x := a[1; end.", "']' expected", "1:15"},
      {"begin x := not ; end.", "Expression expected", "1:16"},
      {"begin x := <abc; end.", "'>' expected", "1:22"},
      {"const ; begin end.", "Identifier expected", "1:7"},
      {"const a 1; begin end.", "'=' expected", "1:9"},
      {"var a Integer; begin end.", "':' expected", "1:7"},
      {"var a: Integer begin end.", "';' expected", "1:16"},
      {"procedure ; begin end; begin end.", "Identifier expected", "1:11"},
      {"function f: ; begin end; begin end.", "Identifier expected", "1:13"},
      {"x := 1.", "'BEGIN' expected", "1:1"},
      {"begin end", "'.' expected", "1:10"},
      {"begin with do x; end.", "Expression expected", "1:12"},
      {"begin x := a.; end.", "Identifier expected", "1:14"},
  };
  TfsParserHost host;
  for (const Case& c : cases) {
    const Outcome outcome = ExpectSameBothWays(std::string(kPascalScriptLanguage), c.text, host);
    EXPECT_FALSE(outcome.ok) << c.text;
    EXPECT_EQ(outcome.error, c.error) << c.text;
    EXPECT_EQ(outcome.location, c.location) << c.text;
  }
}

// Every way of cutting a script short or dropping one of its tokens.
TEST(ParserPrediction, EveryCutAndEveryDroppedTokenOfAScript) {
  const std::string script =
      "program p;\r\n"
      "const k = -$1F + 2 * (3 - 1);\r\n"
      "var a, b: Integer; s: string = 'it''s'#13#10; v: array[1..3, 4] of Integer;\r\n"
      "function f(x: Integer; var y: string): Integer;\r\n"
      "begin Result := x shl 1 end;\r\n"
      "begin\r\n"
      "  a := f(1, s) div 2; b := not a; a[1] := <raw [x] 'y'>;\r\n"
      "  if (a >= 1) and (b <> 2) or (s in [1, 2..3]) then a := @f else ;\r\n"
      "  case a of 1, 2: b := 1; 3..4: ; else b := 2 end;\r\n"
      "  for a := 10 downto 1 do begin continue; break end;\r\n"
      "  while a < 3 do repeat a := a + 1 until a > b;\r\n"
      "  try with s, t do x.y.z(); except exit end; try finally end\r\n"
      "end.\r\n";
  TfsParserHost host;
  const Outcome whole = ExpectSameBothWays(std::string(kPascalScriptLanguage), script, host);
  ASSERT_TRUE(whole.ok) << whole;
  ExpectTreeSurvivesRoundTrip(whole.tree);
  std::vector<std::size_t> token_starts;
  for (std::size_t i = 0; i < script.size(); ++i) {
    ExpectSameBothWays(std::string(kPascalScriptLanguage), script.substr(0, i), host);
    if (script[i] > ' ' && (i == 0 || script[i - 1] <= ' ')) token_starts.push_back(i);
  }
  for (const std::size_t start : token_starts) {
    std::size_t end = start;
    while (end < script.size() && script[end] > ' ') ++end;
    ExpectSameBothWays(std::string(kPascalScriptLanguage), script.substr(0, start) + script.substr(end), host);
  }
}

// Grammar shapes where a careless prediction goes wrong: a reference whose
// rule matches empty but whose own children do not, a loop that goes on at
// its separator after an empty body, an error recorded inside an optional
// part, a rule that calls itself before reading anything.
TEST(ParserPrediction, ShapesThatMustBeTriedInFull) {
  struct Case {
    const char* rules;
    const char* text;
    const char* expected;  // Outcome printed: ok, error, location, tree body
  };
  const Case cases[] = {
      {"<program><switch><r1><char text=\";\"/></r1><ident add=\"i\"/></switch></program>"
       "<r1><optional><char text=\"y\"/></optional></r1>",
       "x", "1||<i text=\"x\" pos=\"1:2\"/>"},
      {"<program><loop text=\",\"><optional><ident add=\"i\"/></optional></loop></program>", ", x",
       "1||<i text=\"x\" pos=\"1:4\"/>"},
      {"<program><sequence><optional><ident err=\"err1\"/></optional><char text=\";\"/></sequence></program>",
       ";", "0|one 1:1|"},
      {"<program><switch><r1/><ident add=\"i\"/></switch></program><r1><r1/></r1>", "x",
       "0|Nesting too deep 1:1|"},
      // Prediction settles each element behind what it tries first: rules
      // named before they are defined, in a chain the wrong way round, and
      // a cycle that goes through a rule defined last.
      {"<program><loop><c1/></loop></program><c3><switch><c4/><char text=\";\"/></switch></c3>"
       "<c2><optional><char text=\"(\"/></optional><c3/></c2><c1><c2/></c1>"
       "<c4><keyword text=\"end\" add=\"e\"/></c4>",
       "end ; ( end", "1||<e text=\"end\" pos=\"1:4\"/><e text=\"end\" pos=\"1:12\"/>"},
      {"<program><switch><d1/><number add=\"n\"/></switch></program>"
       "<d1><optional><char text=\"-\"/></optional><d2/></d1><d2><switch><ident add=\"i\"/><d1/></switch></d2>",
       "-x", "1||<i text=\"x\" pos=\"1:3\"/>"},
      {"<program><switch><d1/><number add=\"n\"/></switch></program>"
       "<d1><optional><char text=\"-\"/></optional><d2/></d1><d2><switch><ident add=\"i\"/><d1/></switch></d2>",
       "5", "0|Nesting too deep 1:1|"},
  };
  TfsParserHost host;
  for (const Case& c : cases) {
    RegisterLanguage("Shape", "<?xml version=\"1.0\"?><language text=\"Shape\"><parser><errors><err1 text=\"one\"/>"
                              "</errors></parser><types/>" + std::string(c.rules) + "</language>");
    const Outcome o = ExpectSameBothWays("Shape", c.text, host);
    std::string body = o.tree;
    const std::size_t from = body.find("<program>");
    const std::size_t to = body.find("<types/>");
    if (from != std::string::npos && to != std::string::npos) body = body.substr(from + 9, to - from - 9);
    const std::string error = o.error.empty() ? "" : o.error + " " + o.location;
    EXPECT_EQ(std::to_string(o.ok) + "|" + error + "|" + body, c.expected) << c.rules;
  }
}

// Random grammars: every element kind and attribute, references to missing
// rules and references with children, rules that call themselves first
// (reaching the nesting limit),
// loops with separators, term and skip; random texts over the grammar's
// words and characters.
class GrammarMaker {
 public:
  explicit GrammarMaker(unsigned seed) : random_(seed) {}

  std::string Make(const std::string& name) {
    std::string rules;
    const int count = 3 + Pick(4);
    for (int i = 0; i < count; ++i) {
      const std::string rule_name = i == 0 ? "program" : "r" + std::to_string(i);
      rules += "<" + rule_name + Attributes(true) + ">" + Children(3, count) + "</" + rule_name + ">";
    }
    std::string settings = "<keywords><begin/><end/><if/></keywords>";
    if (Pick(4) == 0) settings += "<skipeol text=\"0\"/>";
    if (Pick(6) == 0) settings += "<casesensitive text=\"1\"/>";
    if (Pick(6) == 0) settings += "<identchars text=\"abcdefgh_$\"/>";
    if (Pick(6) == 0) settings += "<hexsequence text=\"0x\"/>";
    if (Pick(6) == 0) settings += "<skipchar text=\"_\"/>";
    if (Pick(6) == 0) settings += "<stringquotes text=\"&quot;\"/>";
    return "<?xml version=\"1.0\"?><language text=\"" + name + "\"><parser>" + settings +
           "<errors><err1 text=\"one\"/><err2 text=\"two\"/><err3 text=\"three\"/></errors></parser>"
           "<types/>" +
           rules + "</language>";
  }

  std::string Text() {
    static const char* const kPieces[] = {"begin", "end", "if", "x", "y", "Begin", "12", "$1f", "1.5", "'s'",
                                          "#65",   ";",   ",",  ".", "(", ")",     "=",  ":",   "<",   ">",
                                          "[",     "]",   "{c}", "\r\n", " ", "  ", "//c\n", "@", "a_b", "$",
                                          "0x1f", "\"d\\\"q\"", "(*c*)", "END", "#", "_\r\n", "{"};
    std::string text;
    const int count = Pick(12);
    for (int i = 0; i < count; ++i) {
      text += kPieces[Pick(sizeof kPieces / sizeof kPieces[0])];
      if (Pick(2) == 0) text += ' ';
    }
    return text;
  }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

  std::string Attributes(bool is_rule) {
    std::string a;
    static const char* const kNodes[] = {"expr", "uses", "n0", "n1", "n2", "n1", "n2"};
    if (Pick(3) == 0) a += std::string(" node=\"") + kNodes[Pick(7)] + "\"";
    if (!is_rule && Pick(4) == 0) a += " add=\"a" + std::to_string(Pick(3)) + "\"";
    if (!is_rule && Pick(8) == 0) a += " addtext=\"t&#62;\"";
    if (Pick(4) == 0) a += " err=\"err" + std::to_string(1 + Pick(3)) + "\"";
    if (Pick(6) == 0) a += " term=\"1\"";
    if (Pick(8) == 0) a += " skip=\"" + std::string(Pick(2) == 0 ? "0" : "1") + "\"";
    return a;
  }

  std::string Children(int depth, int rule_count) {
    std::string out;
    const int count = 1 + Pick(3);
    for (int i = 0; i < count; ++i) out += Element(depth, rule_count);
    return out;
  }

  std::string Element(int depth, int rule_count) {
    static const char* const kTerminals[] = {"keyword", "ident", "number", "string", "char", "eol", "frstring"};
    static const char* const kControls[] = {"sequence", "switch", "optionalswitch", "optional", "loop", "optionalloop"};
    static const char* const kTexts[] = {"begin", "end", "x", ";", ",", ".", "(", ")", "=", "&#62;", "&#60;", ":"};
    const int kind = depth <= 0 ? Pick(3) : Pick(10);
    if (kind <= 1) {
      const std::string name = kTerminals[Pick(7)];
      std::string text;
      if (Pick(2) == 0) text = std::string(" text=\"") + kTexts[Pick(12)] + "\"";
      return "<" + name + text + Attributes(false) + "/>";
    }
    if (kind == 2) {
      // A reference, now and then to a rule that does not exist.
      const std::string target = Pick(12) == 0 ? "missing" : "r" + std::to_string(1 + Pick(rule_count));
      // Children of a reference are matched behind its rule.
      if (depth > 0 && Pick(4) == 0)
        return "<" + target + Attributes(false) + ">" + Children(depth - 1, rule_count) + "</" + target + ">";
      return "<" + target + Attributes(false) + "/>";
    }
    const std::string name = kControls[Pick(6)];
    std::string separator;
    if ((name == "loop" || name == "optionalloop") && Pick(2) == 0)
      separator = std::string(" text=\"") + (Pick(2) == 0 ? "," : ";") + "\"";
    return "<" + name + separator + Attributes(false) + ">" + Children(depth - 1, rule_count) + "</" + name + ">";
  }

  std::mt19937 random_;
};

TEST(ParserPrediction, RandomGrammarsAndTexts) {
  TfsParserHost host;
  // Units come from the host: the unit 's' holds a short text, any other is
  // empty (and so included without a parse).
  host.OnGetUnit = [](TfsParserHost&, const std::string& name, std::string& text) {
    text = name == "s" ? "x end" : "";
  };
  for (unsigned seed = 1; seed <= 600; ++seed) {
    GrammarMaker maker(seed);
    const std::string language = "Random" + std::to_string(seed);
    RegisterLanguage(language, maker.Make(language));
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      const Outcome outcome = ExpectSameBothWays(language, maker.Text(), host);
      if (outcome.ok) ExpectTreeSurvivesRoundTrip(outcome.tree);
    }
  }
}

}  // namespace
}  // namespace kx
