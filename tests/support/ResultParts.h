// A file-system result taken apart into its value and its error, for checks that look at
// each on its own line.
#pragma once

#include <memory>
#include <string>
#include <system_error>

#include "FileSystem.h"

namespace morvane {

// The text read into content (empty on failure) and the error.
inline std::error_code ReadInto(Result<std::string> result, std::string& content) {
    content = result ? std::move(*result) : std::string();
    return result.Error();
}

// The line read into line (empty on failure); the status and error stay in the result.
inline ReadLineResult ReadLineInto(ReadLineResult result, std::string& line) {
    line = result.line;
    return result;
}

// The object held, or null with error set.
template <class T>
std::unique_ptr<T> Held(Result<std::unique_ptr<T>> result, std::error_code& error) {
    error = result.Error();
    return result ? std::move(*result) : nullptr;
}

}  // namespace morvane
