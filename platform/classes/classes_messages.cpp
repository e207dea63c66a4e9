/*
 * Checks an int index against its limit before the cast to size_t, where a negative one would
 * become huge.
 */
#include "platform/classes/classes_messages.h"

#include "platform/exceptions.h"
#include "platform/text/message_format.h"

namespace kx::classes::msg {

std::size_t CheckedListIndex(int index, int limit) {
  if (index < 0 || index >= limit) throw EListError(FormatMessage(kListIndex, {index}));
  return static_cast<std::size_t>(index);
}

}  // namespace kx::classes::msg
