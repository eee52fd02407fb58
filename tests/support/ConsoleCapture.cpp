// Both streams through GoogleTest's capture, which redirects the file
// descriptors, so C stdio and iostreams are caught alike.
#include "tests/support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>

ConsoleOutput ConsoleOutputOf(const std::function<void()>& fn)
{
    fflush(stdout);
    fflush(stderr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    fn();
    fflush(stdout);
    fflush(stderr);
    ConsoleOutput output;
    output.err = testing::internal::GetCapturedStderr();
    output.out = testing::internal::GetCapturedStdout();
    return output;
}

int CountOccurrences(const std::string& text, const std::string& needle)
{
    int count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size())) {
        count++;
    }
    return count;
}
