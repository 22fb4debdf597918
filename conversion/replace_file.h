// How the dialog writes an output, with names in the system's code page
// (tessaline-batch's names are UTF-8: conversion/output_file.h): into a new temporary file in the
// target's folder, renamed over the target only once it is complete and
// closed. Any failure, an exception from the writer included, removes the
// temporary and leaves an existing file at the target as it was.
#pragma once
#include <functional>
#include <string>

#include "textio/status.h"

namespace textio {
class ByteSink;
}

namespace tessaline {

// Ok, or one line: "cannot create a file beside it: REASON",
// "cannot write: REASON" or "cannot replace it: REASON".
tessaline::Status ReplaceFile(const std::string& path, const std::function<void(textio::ByteSink&)>& write);

}  // namespace tessaline
