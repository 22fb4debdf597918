#pragma once
#include <functional>
#include <string>

#include "textio/status.h"

namespace textio {
class ByteSink;
}

namespace tessaline {

// Writes path through a temporary file in the same folder that is renamed
// over path only once it is complete and closed. On any failure the
// temporary is removed and an existing file at path is left as it was.
// A device or pipe at path (/dev/stdout, /dev/null) is written in place:
// renaming over it would replace the device itself.
// The writer's own result is not needed: the stream's state is the judge.
tessaline::Status WriteOutputFile(const std::string& path, const std::function<void(textio::ByteSink&)>& write);

}  // namespace tessaline
