/*
 * Builds file error texts by passing the path and the strerror text to FormatMessage.
 */
#include "platform/text/text_messages.h"

#include <cstring>

#include "platform/text/message_format.h"

namespace kx::text::msg {

std::string FileError(std::string_view pattern, std::string_view path, int error) {
  return FormatMessage(pattern, {path, std::strerror(error)});
}

}  // namespace kx::text::msg
