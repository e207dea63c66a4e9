// kxscript: command-line front of the script engine.
//   kxscript --tree FILE   print FILE's syntax tree (PascalScript)
#include <cstring>
#include <iostream>

#include "tools/kxscript/kxscript_tree.h"

namespace {

constexpr const char* kUsage = "usage: kxscript --tree FILE\n";

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc == 3 && std::strcmp(argv[1], "--tree") == 0)
    return kx::kxscript::PrintSyntaxTree(argv[2], std::cout, std::cerr);
  std::cerr << kUsage;
  return 2;
}
