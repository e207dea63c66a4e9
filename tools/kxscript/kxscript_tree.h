// kxscript --tree: parse a file as PascalScript and print its syntax tree.
#pragma once

#include <iosfwd>
#include <string>

namespace kx::kxscript {

// Prints the syntax-tree document (one line of XML) to out and returns 0.
// A syntax error prints "FILE:LINE:COL: MESSAGE" to err (the unit's name in
// place of FILE for an error inside a used unit); an unreadable file or any
// other failure prints a message to err; both return 1.
int PrintSyntaxTree(const std::string& file_name, std::ostream& out, std::ostream& err);

}  // namespace kx::kxscript
