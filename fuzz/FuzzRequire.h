// A fuzz entry's check of a contract: the fuzzer reports an abort with the input that caused it.
#pragma once

#include <cstdlib>

inline void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}
