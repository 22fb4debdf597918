#include "formats/report/report_formats.h"

#include "formats/report/html_report.h"
#include "formats/report/report_size.h"
#include "formats/report/text_report.h"
#include "textio/text_writer.h"

namespace tessaline {

namespace {

// The reports' rows are counted by formula: a few atoms at one place can
// imply more rows than a disk holds.
std::uint64_t HtmlSize(const OutputContext& c) { return HtmlReportSize(c.molecule); }
std::uint64_t TextSize(const OutputContext& c) { return TextReportSize(c.molecule); }

Status WriteHtml(const OutputContext& c, textio::ByteSink& sink) {
  textio::TextWriter out(sink);
  return c.reportMeasures ? WriteHtmlReport(c.molecule, out, *c.reportMeasures) : WriteHtmlReport(c.molecule, out);
}

Status WriteText(const OutputContext& c, textio::ByteSink& sink) {
  textio::TextWriter out(sink);
  return c.reportMeasures ? WriteTextReport(c.molecule, out, *c.reportMeasures) : WriteTextReport(c.molecule, out);
}

}  // namespace

const OutputFormat kHtmlReportFormat{"html", "htm", "the HTML report", false, true, true, HtmlSize, WriteHtml};
const OutputFormat kTextReportFormat{"text", "txt", "the text report", false, true, true, TextSize, WriteText};

}  // namespace tessaline
