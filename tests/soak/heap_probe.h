#pragma once

#include <cstddef>

namespace murmex::testing {

// Bytes of heap in use now: the sanitizer allocator's count in sanitizer builds, else what the C
// library reports for its main arena (the thread that runs the controller's passes in a harness).
std::size_t HeapBytesInUse();

}  // namespace murmex::testing
