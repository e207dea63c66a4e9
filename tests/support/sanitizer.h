// Whether this test binary runs under ThreadSanitizer. Its instrumentation
// makes code several times slower, frames larger and starts a thread of its
// own, so the few tests that hold a script to a time budget, a small native
// stack or a thread count skip themselves there; the normal and the
// AddressSanitizer builds still run them.
#pragma once

namespace kx::test {

#if defined(__SANITIZE_THREAD__)
inline constexpr bool kUnderThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kUnderThreadSanitizer = true;
#else
inline constexpr bool kUnderThreadSanitizer = false;
#endif
#else
inline constexpr bool kUnderThreadSanitizer = false;
#endif

}  // namespace kx::test

// At the top of such a test: KX_SKIP_UNDER_THREAD_SANITIZER("why");
#define KX_SKIP_UNDER_THREAD_SANITIZER(reason)                      \
  do {                                                              \
    if (::kx::test::kUnderThreadSanitizer) GTEST_SKIP() << (reason); \
  } while (false)
