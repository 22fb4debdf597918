#include "formats/vrml/vrml_format.h"

#include "formats/vrml/vrml_world.h"
#include "textio/text_writer.h"

namespace tessaline {

namespace {

Status Write(const OutputContext& c, textio::ByteSink& sink) {
  textio::TextWriter out(sink);
  return WriteVrml(c.scene, out);
}

}  // namespace

const OutputFormat kVrmlFormat{"vrml", "wrl", "the world", false, true, true, nullptr, Write};

}  // namespace tessaline
