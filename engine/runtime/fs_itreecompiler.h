// What the script object needs of the syntax-tree compiler. The compiler is
// built on top of the runtime (it makes program objects), so the runtime
// knows it only through this interface: a script's global scope holds the
// compiler it was given, and LoadSyntaxTree compiles through it.
#pragma once

namespace kx {

class TfsILParser;
class TfsScript;

class TfsTreeCompiler {
 public:
  virtual ~TfsTreeCompiler() = default;

  // Compiles the parser's syntax tree into `script`; the outcome is in the
  // script's error fields (ErrorText empty on success).
  virtual void CompileSyntaxTree(TfsILParser& parser, TfsScript& script) const = 0;
};

}  // namespace kx
