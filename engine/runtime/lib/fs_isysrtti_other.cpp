// Miscellaneous routines: counters, exceptions, messages, random numbers,
// validity tests, automation objects and Variant arrays.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/lib/fs_isysrtti_groups.h"
#include "engine/runtime/lib/fs_isysrtti_messages.h"
#include "platform/automation/ole_registry.h"
#include "platform/dialogs/message_box.h"
#include "platform/exceptions.h"
#include "platform/locale/date_text.h"
#include "platform/locale/number_text.h"
#include "platform/variant/var_errors.h"

namespace kx::sysrtti {
namespace {

// One generator for the whole process, 0 at load so that a run without
// Randomize repeats its sequence. Relaxed atomics: concurrent scripts may
// interleave draws, but no draw is torn.
std::atomic<std::uint32_t> randSeed{0};

// One step of a linear congruential generator: unsigned arithmetic wraps modulo 2^32, and dividing
// by 2^32 puts the result in [0, 1). From seed 0 the first draw stores 1 and returns 1/4294967296;
// the second stores 134775814.
Variant Random() {
  std::uint32_t next = randSeed.load(std::memory_order_relaxed) * 134775813u + 1u;
  randSeed.store(next, std::memory_order_relaxed);
  return Variant::FromDouble(static_cast<double>(next) / 4294967296.0);
}

void Randomize() {
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  // The cast keeps the low 32 bits of the tick count, the ones that change fastest.
  randSeed.store(static_cast<std::uint32_t>(ticks), std::memory_order_relaxed);
}

// The answer is whether StrToInt raises, so the accepted forms stay those of StrToInt, hexadecimal
// such as $1F included.
bool ValidInt(const std::string& text) {
  try {
    StrToInt(text);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool ValidDate(const Variant& value) {
  const FormatSettings& settings = DefaultFormatSettings();
  // A date value is written out with the same settings that read it back below; anything else is
  // judged by its text.
  std::string text =
      value.Type() == varDate ? DateToStr(value.AsDate(), settings) : value.ToString();
  double date = 0;
  return TryStrToDate(text, date, settings);
}

// Bounds holds (low, high) pairs, one per dimension, from index 0 on.
Variant VarArrayCreate(const Variant& bounds, const Variant& typ) {
  const Variant& list = bounds.Deref();
  std::int32_t low = list.LowBound(1);
  std::int32_t high = list.HighBound(1);
  // Bounds must pair up: indexes 0..3 hold four values and give two dimensions, while 0..2 hold
  // three and raise.
  if ((high - low + 1) % 2 != 0) throw EVariantArrayCreateError(variant::msg::kArrayCreate);
  std::vector<std::pair<std::int32_t, std::int32_t>> dims;
  // Starts at the list's own low bound; stopping before high keeps i + 1 inside the list. For
  // 0..3, i is 0 and then 2.
  for (std::int32_t i = low; i < high; i += 2)
    dims.emplace_back(list.GetElement({i}).ToInteger(), list.GetElement({i + 1}).ToInteger());
  return Variant::CreateArray(dims, static_cast<VarType>(typ.ToInteger()));
}

}  // namespace

Variant CallInc(TfsMethodHelper& m) {
  // The sum is written back through argument 0, so the script's variable changes; the routine
  // itself returns an empty Variant.
  m.SetArgument(0, m.GetArgument(0) + m.GetArgument(1));
  return {};
}

Variant CallDec(TfsMethodHelper& m) {
  m.SetArgument(0, m.GetArgument(0) - m.GetArgument(1));
  return {};
}

Variant CallRaiseException(TfsMethodHelper& m) { throw Exception(m.GetArgument(0).ToString()); }

Variant CallShowMessage(TfsMethodHelper& m) {
  // VarToStr turns Null into empty text, so a Null message can still be shown.
  ShowMessage(VarToStr(m.GetArgument(0)));
  return {};
}

Variant CallRandomize(TfsMethodHelper&) {
  Randomize();
  return {};
}

Variant CallRandom(TfsMethodHelper&) { return Random(); }

Variant CallValidInt(TfsMethodHelper& m) {
  return Variant::FromBoolean(ValidInt(m.GetArgument(0).ToString()));
}

Variant CallValidFloat(TfsMethodHelper& m) {
  // Receives the parsed number, which is dropped; only success matters.
  double value = 0;
  return Variant::FromBoolean(
      TryStrToFloat(m.GetArgument(0).ToString(), value, DefaultFormatSettings()));
}

Variant CallValidDate(TfsMethodHelper& m) { return Variant::FromBoolean(ValidDate(m.GetArgument(0))); }

Variant CallCreateOleObject(TfsMethodHelper& m) {
  ComPtr<IDispatch> object = CreateOleObject(m.GetArgument(0).ToString());
  return Variant::FromDispatch(object.Get());
}

Variant CallVarArrayCreate(TfsMethodHelper& m) {
  return VarArrayCreate(m.GetArgument(0), m.GetArgument(1));
}

Variant CallVarToStr(TfsMethodHelper& m) { return Variant(VarToStr(m.GetArgument(0))); }
Variant CallVarType(TfsMethodHelper& m) { return Variant::FromWord(m.GetArgument(0).Type()); }

}  // namespace kx::sysrtti
