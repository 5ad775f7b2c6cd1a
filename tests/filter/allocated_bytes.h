#pragma once
// The bytes this test program has asked the free store for so far, so that a test can tell
// work that grows with its input from work that grows with its square without timing it.

#include <cstddef>

namespace quarvel::testing {

std::size_t AllocatedBytes();

}  // namespace quarvel::testing
