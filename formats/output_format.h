// An output format: one entry of the list in format_list.h.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "molecule/molecule.h"
#include "scene/scene.h"
#include "textio/byte_sink.h"
#include "textio/status.h"

namespace tessaline {

struct ReportMeasures;

// What a writer is given: the molecule and its scene, and the file names
// (without folders) of the outputs that an output names, such as the
// viewer page's title and report pane.
struct OutputContext {
  const Molecule& molecule;
  const Scene& scene;
  std::string_view worldName;
  std::optional<std::string_view> reportName;  // none when the report is not beside it
  // The reports' row measures, when the conversion worked them out once for
  // both reports (formats/report/report_measures.h).
  const ReportMeasures* reportMeasures = nullptr;
};

struct OutputFormat {
  // How settings and --only name it ("vrml").
  std::string_view id;
  // What replaces the last three characters of the input's name ("wrl").
  std::string_view suffix;
  // What messages call it ("the world").
  std::string_view what;
  bool binary;
  // Written when no --only list is given.
  bool byDefault;
  // Whether --only may name it; others have an option of their own (--viewer).
  bool inOnly;
  // Bytes at most, counted without writing; nullptr when the size is the
  // writer's own, run into a counter.
  std::uint64_t (*sizeBound)(const OutputContext&);
  // Writes the whole output; the result is the sink's, or why the output
  // cannot be written.
  Status (*write)(const OutputContext&, textio::ByteSink&);
  // The largest file the format can describe; a larger one is refused
  // whatever the size limit.
  std::uint64_t mostBytes = UINT64_MAX;
};

}  // namespace tessaline
