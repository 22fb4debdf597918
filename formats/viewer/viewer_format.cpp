#include "formats/viewer/viewer_format.h"

#include "formats/viewer/viewer_page.h"
#include "formats/vrml/vrml_world.h"
#include "textio/text_writer.h"

namespace tessaline {

namespace {

// The page holds the world itself, so it never depends on a .wrl that the
// run may not write.
Status Write(const OutputContext& c, textio::ByteSink& sink) {
  textio::StringSink world;
  {
    textio::TextWriter worldOut(world);
    const Status written = WriteVrml(c.scene, worldOut);
    if (!written.ok()) return written;
  }
  textio::TextWriter out(sink);
  WriteViewerPage(c.worldName, world.bytes(), c.reportName, out);
  return out.status();
}

}  // namespace

const OutputFormat kViewerPageFormat{"viewer", "view.html", "the viewer page", false, false, false, nullptr, Write};

}  // namespace tessaline
