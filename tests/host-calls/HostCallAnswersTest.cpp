// The built module's answers to the calls of a careless host: class indices,
// null pointers, arrangements it cannot take, bus directions that do not
// exist, state streams in pieces or broken, parameter indices, sample sizes
// and block sizes it was not set up for, and bus arrays it cannot use. Each
// row runs in a process of its own on a fresh load (tovalen-host-call), so a
// row that crashes, trips a sanitizer or hangs fails alone.

#include "ChildProgram.h"

namespace
{
const char* const rows[] = {
    "class-index",
    "create-instance-nulls",
    "arrangement-counts",
    "arrangement-null-arrays",
    "bus-direction",
    "state-in-pieces",
    "state-over-reported",
    "state-negative-count",
    "state-endless",
    "state-garbage",
    "parameter-index",
    "process-sample-size",
    "setup-block-size",
    "process-null-bus-arrays",
    "process-negative-channels",
};

struct HostCalls : ::testing::TestWithParam<const char*> {};
} // namespace

TEST_P (HostCalls, GetSafeAnswers)
{
    EXPECT_TRUE (ranToItsEnd ({ TOVALEN_HOST_CALL, TOVALEN_BUILT_BUNDLE, GetParam() }, "SAFE ANSWERS"));
}

INSTANTIATE_TEST_SUITE_P (Rows, HostCalls, ::testing::ValuesIn (rows),
                          [] (const auto& row) { return juce::String (row.param).replaceCharacter ('-', '_').toStdString(); });
