#pragma once

// A test program run in a process of its own, for work that may crash or
// needs a fresh load of the module.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// Passes when the program exits with 0 and lastLine is the last thing it
// printed. The line is what tells a finished run: juce::ChildProcess reports
// exit code 0 for a process that a signal ended too.
inline ::testing::AssertionResult ranToItsEnd (const juce::StringArray& command, const juce::String& lastLine)
{
    juce::ChildProcess child;

    if (! child.start (command))
        return ::testing::AssertionFailure() << "cannot start " << command[0];

    const auto output = child.readAllProcessOutput();
    const auto exitCode = child.getExitCode();

    if (exitCode != 0 || ! output.trimEnd().endsWith (lastLine))
        return ::testing::AssertionFailure() << "exit code " << exitCode << ", output:\n" << output;

    return ::testing::AssertionSuccess();
}
