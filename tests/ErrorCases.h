// The first open of a patch failing with each of a system's error numbers:
// the test is in FaultTest.cpp, each system's rows in its own failure test.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "Support.h"

namespace kelvra::testing {

struct ErrorCase {
    const char* name;
    int error;
    const char* text;
};

inline void PrintTo(const ErrorCase& error, std::ostream* out) {
    *out << error.name;
}

class FirstOpenFails : public ::testing::TestWithParam<ErrorCase> {
  protected:
    ScratchDirectory scratch;
};

}  // namespace kelvra::testing
