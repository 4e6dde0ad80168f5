// Included by one file of each executable. Under AddressSanitizer every allocation
// records its whole call stack, also through libraries built without frame pointers
// (fontconfig), so that a leak suppression names the library function that made a
// one-off allocation rather than the whole library.
#pragma once

// GCC says so with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TARVENTO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVENTO_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(TARVENTO_ADDRESS_SANITIZER)
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}
#endif
