// The layer's script files, embedded at build time, in the order they run.
#pragma once

#include <span>
#include <string_view>

namespace kx::jscript {

struct LayerScript {
  std::string_view fileName;  // for errors in the layer itself
  std::string_view source;    // a function body taking (native, layer)
};

std::span<const LayerScript> LayerScripts();

}  // namespace kx::jscript
