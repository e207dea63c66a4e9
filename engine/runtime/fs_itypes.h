// The engine's type kinds and the forward declarations every runtime
// header shares.
#pragma once

#include <cstdint>

namespace kx {

// Kinds of script values. The numbers are stored and compared, so they
// must not change.
enum TfsVarType : std::uint8_t {
  fvtInt = 0,          // 32-bit integer; also byte, word, cardinal, colour
  fvtBool = 1,
  fvtFloat = 2,        // also date and time
  fvtChar = 3,         // held as a string
  fvtString = 4,
  fvtClass = 5,        // object of a registered class, held as its handle
  fvtArray = 6,        // Variant array
  fvtVariant = 7,
  fvtEnum = 8,         // enumeration or set; the type name tells which
  fvtConstructor = 9,  // result type of constructors
};

class TfsScript;
class TfsCustomVariable;
class TfsVariable;
class TfsStringVariable;
class TfsTypeVariable;
class TfsParamItem;
class TfsProcVariable;
class TfsCustomHelper;
class TfsPropertyHelper;
class TfsMethodHelper;
class TfsComponentHelper;
class TfsEventHelper;
class TfsArrayHelper;
class TfsStringHelper;
class TfsClassVariable;
class TfsCustomEvent;
class TfsRTTIModule;
class TfsStatement;
class TfsDesignator;
class TfsCustomExpression;
class TfsExpression;
class TfsSetExpression;

}  // namespace kx
