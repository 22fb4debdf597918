// An output format: one entry of the list in format_list.h.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "molecule/molecule.h"
#include "scene/scene.h"
#include "textio/byte_sink.h"
#include "textio/status.h"

namespace tessaline {

// Work that several outputs of one molecule need (the tables' atom fields,
// say), made by the first output that needs it and kept for the others and
// for a size counted before the write. One per conversion, used by one
// thread; without one, each output makes its own.
class OutputShare {
 public:
  // The T kept here, made by make() when there is none yet.
  template <typename T, typename Make>
  std::shared_ptr<T> get(Make&& make) {
    for (const Item& item : items_)
      if (item.type == &kTag<T>) return std::static_pointer_cast<T>(item.object);
    std::shared_ptr<T> made = make();
    items_.push_back({&kTag<T>, made});
    return made;
  }
  // The T kept here, or none.
  template <typename T>
  std::shared_ptr<T> find() const {
    for (const Item& item : items_)
      if (item.type == &kTag<T>) return std::static_pointer_cast<T>(item.object);
    return nullptr;
  }

 private:
  template <typename T>
  inline static char kTag = 0;  // its address tells T apart
  struct Item {
    const char* type;
    std::shared_ptr<void> object;
  };
  std::vector<Item> items_;
};

// What a writer is given: the molecule and its scene, and the file names
// (without folders) of the outputs that an output names, such as the
// viewer page's title and report pane.
struct OutputContext {
  const Molecule& molecule;
  const Scene& scene;
  std::string_view worldName;
  std::optional<std::string_view> reportName;  // none when the report is not beside it
  OutputShare* share = nullptr;  // none: nothing is shared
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
