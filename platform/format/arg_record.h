// Open-array argument records: the list of typed values that Format reads.
// A record is a kind and one word; the kinds that need more than a word
// point at storage of their own, which FreeArgRecords releases.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/variant/variant.h"

namespace kx {

struct TVarRec {
  enum Kind : std::uint8_t { vtInteger, vtBoolean, vtExtended, vtString, vtVariant, vtInt64 };
  Kind VType = vtInteger;
  union {
    std::int32_t VInteger = 0;
    bool VBoolean;
    double* VExtended;       // owned by the list
    std::string* VString;    // at most 255 characters; owned by the list
    Variant* VVariant;       // owned by the list
    std::int64_t* VInt64;    // owned by the list
  };
};

using TVarRecs = std::vector<TVarRec>;

// Releases what the records point at and empties the list.
void FreeArgRecords(TVarRecs& records) noexcept;

// Holds a list of records for one call and frees them when the call ends,
// also when it ends by an exception.
class ArgRecordList {
 public:
  ArgRecordList() = default;
  explicit ArgRecordList(TVarRecs records) : records_(std::move(records)) {}
  ~ArgRecordList() { FreeArgRecords(records_); }
  ArgRecordList(ArgRecordList&& other) noexcept : records_(std::move(other.records_)) { other.records_.clear(); }
  ArgRecordList(const ArgRecordList&) = delete;
  ArgRecordList& operator=(const ArgRecordList&) = delete;
  ArgRecordList& operator=(ArgRecordList&&) = delete;

  // Takes over `record`'s storage.
  void Add(const TVarRec& record) { records_.push_back(record); }
  const TVarRecs& Records() const { return records_; }

 private:
  TVarRecs records_;
};

// Makers for each kind; the owning ones copy the value into new storage.
TVarRec IntegerRec(std::int32_t value);
TVarRec BooleanRec(bool value);
TVarRec ExtendedRec(double value);
TVarRec StringRec(std::string_view text);  // cut to its first 255 characters
TVarRec VariantRec(const Variant& value);
TVarRec Int64Rec(std::int64_t value);

}  // namespace kx
