// The words of a Boolean turned into text by the system's Variant
// conversion: the fixed English "True" / "False", or the user's locale's
// words.
#pragma once

#include <string>

namespace kx::tambrel {

enum class BoolWords { English, Locale };

std::u16string BoolText(bool value, BoolWords words);

}  // namespace kx::tambrel
