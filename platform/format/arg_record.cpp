/*
 * Makes tagged argument records and frees them. Integers and booleans sit in the record itself,
 * while extended, string, variant and Int64 values go to the heap, so a list of records has to end
 * in FreeArgRecords, which picks the delete by tag.
 */
#include "platform/format/arg_record.h"

namespace kx {

namespace {
constexpr std::size_t kShortStringMax = 255;
}

void FreeArgRecords(TVarRecs& records) noexcept {
  for (TVarRec& r : records) {
    switch (r.VType) {
      case TVarRec::vtExtended: delete r.VExtended; break;
      case TVarRec::vtString: delete r.VString; break;
      case TVarRec::vtVariant: delete r.VVariant; break;
      case TVarRec::vtInt64: delete r.VInt64; break;
      case TVarRec::vtInteger:
      case TVarRec::vtBoolean: break;
    }
  }
  // Emptying the list drops the deleted pointers, so a second call finds nothing to free.
  records.clear();
}

TVarRec IntegerRec(std::int32_t value) {
  TVarRec r;
  r.VType = TVarRec::vtInteger;
  r.VInteger = value;
  return r;
}

TVarRec BooleanRec(bool value) {
  TVarRec r;
  r.VType = TVarRec::vtBoolean;
  r.VBoolean = value;
  return r;
}

TVarRec ExtendedRec(double value) {
  TVarRec r;
  r.VType = TVarRec::vtExtended;
  r.VExtended = new double(value);
  return r;
}

TVarRec StringRec(std::string_view text) {
  TVarRec r;
  r.VType = TVarRec::vtString;
  // The text is copied and cut: of 300 characters the first 255 are kept.
  r.VString = new std::string(text.substr(0, kShortStringMax));
  return r;
}

TVarRec VariantRec(const Variant& value) {
  TVarRec r;
  r.VType = TVarRec::vtVariant;
  r.VVariant = new Variant(value);
  return r;
}

TVarRec Int64Rec(std::int64_t value) {
  TVarRec r;
  r.VType = TVarRec::vtInt64;
  r.VInt64 = new std::int64_t(value);
  return r;
}

}  // namespace kx
