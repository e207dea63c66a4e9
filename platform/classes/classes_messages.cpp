#include "platform/classes/classes_messages.h"

namespace kx::classes_msg {

std::string WithIndex(std::string_view pattern, int index) {
  std::string text(pattern);
  const std::size_t slot = text.find("%d");
  if (slot != std::string::npos) text.replace(slot, 2, std::to_string(index));
  return text;
}

}  // namespace kx::classes_msg
