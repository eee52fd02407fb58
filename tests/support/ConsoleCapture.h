// What code under test prints on the console: both standard streams
// captured around one call, each flushed before and after, so that
// buffered output lands on the side of the call it belongs to.
#pragma once

#include <functional>
#include <string>

struct ConsoleOutput {
    std::string out;  // standard output
    std::string err;  // standard error
};

ConsoleOutput ConsoleOutputOf(const std::function<void()>& fn);

// How many times `needle` stands in `text` (printed output), not
// overlapping.
int CountOccurrences(const std::string& text, const std::string& needle);
