// How the compiler reads syntax-tree elements. It looks at every element
// of the tree, so it neither lower-cases names nor copies attribute
// values: an element's name becomes a kind to switch on, and an attribute
// value is a view into the element's raw attribute text (decoded into a
// scratch string only when it holds a character reference).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/front/fs_xml.h"

namespace kx {

// The element names the compiler acts on, compared without regard to case;
// every other name is kOther.
enum class TfsElement : std::uint8_t {
  kOther,
  kAddr, kArray, kAssignStmt, kBreak, kCallStmt, kCaseSelector, kCaseStmt,
  kCompoundStmt, kConst, kContinue, kDim, kDownto, kDsgn, kExceptStmt, kExit,
  kExpr, kFinallyStmt, kForStmt, kFunction, kIdent, kIfStmt, kInit, kName,
  kNode, kNumber, kOp, kParameters, kProcedure, kRange, kRepeatStmt, kSet,
  kString, kTryStmt, kType, kTypes, kUses, kVar, kVarParams, kWhileStmt, kWith,
};

TfsElement ElementOf(const TfsXMLItem& e);
TfsElement ElementOfName(std::string_view name);

// The value of attribute `name` exactly as TfsXMLItem::Prop decodes it ("" when
// absent). The view points into e.Text, or into `scratch` when the value
// had to be decoded; it lives as long as both stay unchanged.
std::string_view AttrOf(const TfsXMLItem& e, std::string_view name, std::string& scratch);

// AttrOf(e, "pos", scratch), the attribute read most.
std::string_view PosOf(const TfsXMLItem& e, std::string& scratch);

struct TfsTwoAttrs {
  std::string_view first;
  std::string_view second;
};
// An expression's span: its "pos" and "pos1", read in one pass.
TfsTwoAttrs PosSpanOf(const TfsXMLItem& e, std::string& posScratch, std::string& pos1Scratch);

// An element's position and text, read in one pass over its attributes:
// the compiler wants both of most elements it looks at.
struct TfsPosText {
  std::string_view pos;
  std::string_view text;
};
TfsPosText PosAndTextOf(const TfsXMLItem& e, std::string& posScratch, std::string& textScratch);

}  // namespace kx
