#include "formats/format_list.h"

#include "formats/gltf/gltf_format.h"
#include "formats/report/report_formats.h"
#include "formats/tables/deviations.h"
#include "formats/tables/measure_tables.h"
#include "formats/tables/residue_torsions.h"
#include "formats/viewer/viewer_format.h"
#include "formats/vrml/vrml_format.h"

namespace tessaline {

namespace {

constexpr const OutputFormat* kFormats[] = {&kVrmlFormat,          &kHtmlReportFormat,      &kTextReportFormat,
                                            &kViewerPageFormat,    &kGlbFormat,             &kBondsTableFormat,
                                            &kAnglesTableFormat,   &kTorsionsTableFormat,   &kResidueTorsionsFormat,
                                            &kDeviationsFormat,    &kRmszFormat};

}  // namespace

FormatList OutputFormats() { return {kFormats, sizeof kFormats / sizeof kFormats[0]}; }

std::size_t FormatIndex(std::string_view id) {
  const FormatList list = OutputFormats();
  for (std::size_t i = 0; i < list.size; ++i)
    if (list[i].id == id) return i;
  return list.size;
}

}  // namespace tessaline
