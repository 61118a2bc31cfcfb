#pragma once

// The built bundle as the test programs that speak to it through the raw
// VST 3 interfaces meet it: loaded once for the whole program.

#include "RawVst3Module.h"

#include <gtest/gtest.h>

inline const rawvst3::Module& builtModule()
{
    static const rawvst3::Module module (TOVALEN_BUILT_BUNDLE);
    return module;
}

struct BuiltModuleTest : ::testing::Test
{
    static void SetUpTestSuite() { ASSERT_TRUE (builtModule().isLoaded()) << TOVALEN_BUILT_BUNDLE; }
};
