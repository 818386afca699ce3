#include "heap_probe.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MURMEX_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MURMEX_SANITIZER_HEAP 1
#endif
#endif

#if defined(MURMEX_SANITIZER_HEAP)
// The sanitizer runtimes provide it; the compiler does not always ship their headers.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace murmex::testing {

std::size_t HeapBytesInUse() {
#if defined(MURMEX_SANITIZER_HEAP)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
  return mallinfo2().uordblks;
#else
  return 0;
#endif
}

}  // namespace murmex::testing
