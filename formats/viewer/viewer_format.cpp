#include "formats/viewer/viewer_format.h"

#include "formats/viewer/viewer_page.h"
#include "textio/text_writer.h"

namespace tessaline {

namespace {

Status Write(const OutputContext& c, textio::ByteSink& sink) {
  // A ribbon search refused by its budget has nothing to show, as the world.
  if (!c.scene.stripsFound)
    return Status::Error("the ribbons were not searched: more links to test than the size limit allows");
  textio::TextWriter out(sink);
  WriteViewerPage(c.scene, c.worldName, c.reportName, out);
  return out.status();
}

}  // namespace

const OutputFormat kViewerPageFormat{"viewer", "view.html", "the viewer page", false, false, false, nullptr, Write};

}  // namespace tessaline
