// The words every part of the host tool shares: its exit statuses and the error that means bad
// input. A leaf: it includes nothing of the tool, so any file of the tool may include it.
#pragma once

#include <stdexcept>

constexpr int kExitExpectFailed = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitLeftOpen = 3;
constexpr int kExitFailure = 4;  // the library cannot be loaded, the report not written
constexpr int kExitConflict = 5; // stored, but another run had changed some of the same fields

// Bad input (a missing file, malformed JSON, a bad script): thrown before anything is written;
// the tool says what, and exits with kExitBadInput.
class BadInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
