// What the runner reads from a conformance file's text without running it:
// the lines of its check call sites, and its top-level statements.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx::conformance {

// The 1-based line of every `ok(` / `todo_wine_ok(` call site, one entry
// per site (a line with two sites appears twice). A site is the name not
// preceded by a name character or a dot, outside comments and strings.
std::vector<int> CheckSiteLines(std::string_view text);

// One top-level statement (or a run of them that cannot be told apart)
// with the line it starts on.
struct Statement {
  int firstLine = 1;  // 1-based
  std::string text;
};

// Cuts the text into top-level statements: a cut falls at a line end
// outside brackets, strings and comments, after a ';' or a '}', when the
// next line does not continue the statement (else, catch, finally, an
// operator, ...). The pieces together are the whole text.
std::vector<Statement> TopLevelStatements(std::string_view text);

// Whether the statement is a function declaration ("function name(").
bool IsFunctionDeclaration(std::string_view statement);

// "var a, b, c;" for the variables that top-level statements starting
// with "var" declare first (the names right after "var"); empty for none.
std::string VariableDeclarations(const std::vector<Statement>& statements);

// How many of `sites` lie in [first, last].
int SitesBetween(const std::vector<int>& sites, int first, int last);

}  // namespace kx::conformance
