// What the script object needs of the syntax-tree compiler. The compiler is
// built on top of the runtime (it makes program objects), so the runtime
// knows it only through this interface: a script's global scope holds the
// compiler it was given; LoadSyntaxTree compiles through it and a
// late-bound designator is completed through it.
#pragma once

#include <memory>

namespace kx {

class TfsDesignator;
class TfsILParser;
class TfsScript;
class TfsXMLItem;

class TfsTreeCompiler {
 public:
  virtual ~TfsTreeCompiler() = default;

  // Compiles the parser's syntax tree into `script`; the outcome is in the
  // script's error fields (ErrorText empty on success). The tree is
  // consumed on the way (the routines' elements are destroyed once
  // compiled); a parser's tree is compiled once.
  virtual void CompileSyntaxTree(TfsILParser& parser, TfsScript& script) const = 0;

  // Builds a designator from the kept syntax of a path that could not be
  // resolved at compile time, in `program` (the scope it was compiled in).
  // A failure is an exception with the compile message.
  virtual std::unique_ptr<TfsDesignator> BindLate(const TfsXMLItem& syntax,
                                                  TfsScript& program) const = 0;

  // Builds the rest of a path from syntax child `from` on, after `head`,
  // the path up to there, whose value has just been stored in it. A
  // further late tail shares `syntax` instead of copying it.
  virtual std::unique_ptr<TfsDesignator> BindLateTail(
      const std::shared_ptr<TfsXMLItem>& syntax, TfsScript& program, int from,
      TfsDesignator& head) const = 0;
};

}  // namespace kx
