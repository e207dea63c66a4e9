// Native helpers about the engine itself.
#pragma once

#include "duktape.h"

namespace kx::jscript {

// The release of the engine that users' scripts target: what
// ScriptEngineMajorVersion() and its siblings answer, and the values of
// @_jscript_version (5.8) and @_jscript_build.
inline constexpr int kEngineMajorVersion = 5;
inline constexpr int kEngineMinorVersion = 8;
inline constexpr int kEngineBuildVersion = 16384;

// engineVersion(): [major, minor, build].
duk_ret_t EngineVersion(duk_context* ctx);

// collectGarbage(): runs a full collection now (CollectGarbage()).
duk_ret_t CollectGarbage(duk_context* ctx);

}  // namespace kx::jscript
