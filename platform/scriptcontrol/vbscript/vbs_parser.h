// The VBScript parser: tokens to the executable tree of vbs_ast.h, with
// procedures and classes collected in a CodeUnit. Syntax errors raise
// VbsError (compile) with VBScript's number and the offending token's
// position.
#pragma once

#include <memory>
#include <string_view>

#include "platform/scriptcontrol/vbscript/vbs_runtime.h"

namespace kx::vbs {

std::unique_ptr<CodeUnit> ParseCode(std::u16string_view source);

// One expression alone (Eval); trailing text is an error.
ExprPtr ParseExpression(std::u16string_view source);

}  // namespace kx::vbs
