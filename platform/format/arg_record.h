// Open-array argument records: the typed values a native routine such as
// Format receives for an "array of const" parameter. A record owns what it
// holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/objects/object.h"
#include "platform/variant/variant.h"

namespace kx {

struct TVarRec {
  enum Kind : std::uint8_t {
    vtInteger,
    vtBoolean,
    vtChar,
    vtExtended,
    vtString,  // short string, at most 255 characters
    vtPointer,
    vtObject,
    vtAnsiString,
    vtCurrency,
    vtVariant,
    vtInt64,
  };
  Kind kind = vtInteger;
  std::int64_t integer = 0;  // vtInteger, vtInt64, vtCurrency (scaled by 10000), vtPointer (address)
  bool boolean = false;
  char character = 0;
  long double extended = 0;
  std::string text;           // vtString, vtAnsiString
  TObject* object = nullptr;  // vtObject
  Variant variant;            // vtVariant
};

}  // namespace kx
