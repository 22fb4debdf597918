#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "textio/status.h"

namespace textio {
class ByteSink;
}

namespace tessaline {

// Where an output's name comes from: named by the person (the world's path
// given or chosen), or planned by the program (beside the input, in an
// output folder, the viewer's script).
enum class OutputName { kPlanned, kNamed };

// Writes path through a temporary file in the same folder that is renamed
// over path only once it is complete and closed. On any failure the
// temporary is removed and an existing file at path is left as it was. A
// link at path is replaced, never written through.
// A named device or pipe (/dev/stdout, /dev/null, NUL) is written in place:
// renaming over it would replace the device itself. A planned name that is
// a device, pipe or socket is refused: it was met, not asked for, and
// opening a pipe could wait for ever.
// The writer's own result is not needed: the stream's state is the judge.
tessaline::Status WriteOutputFile(const std::string& path, const std::function<void(textio::ByteSink&)>& write,
                                  OutputName name = OutputName::kPlanned);

// Whether WriteOutputFile writes path in place, where nothing written can be
// taken back: a named device or pipe.
bool WritesInPlace(const std::string& path, OutputName name);

struct OutputWithin {
  tessaline::Status status;
  std::uint64_t size = 0;  // every byte the writer gave, also those not written
  bool over = false;       // more than the limit: nothing was written
};

// Writes path as WriteOutputFile does, counting the bytes, unless they pass
// limit: then the temporary is removed, a file at path is left as it was,
// and the writer runs on only to count. For an output whose size is known
// only by writing it, this writes it once. Not for a name written in place:
// such an output is measured first.
OutputWithin WriteOutputFileWithin(const std::string& path, const std::function<void(textio::ByteSink&)>& write,
                                   std::uint64_t limit, OutputName name = OutputName::kPlanned);

}  // namespace tessaline
