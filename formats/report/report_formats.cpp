#include "formats/report/report_formats.h"

#include <memory>

#include "formats/report/html_report.h"
#include "formats/report/report_measures.h"
#include "formats/report/report_size.h"
#include "formats/report/text_report.h"
#include "textio/text_writer.h"

namespace tessaline {

namespace {

// The reports' rows are counted by formula: a few atoms at one place can
// imply more rows than a disk holds.
std::uint64_t HtmlSize(const OutputContext& c) { return HtmlReportSize(c.molecule); }
std::uint64_t TextSize(const OutputContext& c) { return TextReportSize(c.molecule); }

// Both reports print the same measures: within one conversion they are
// worked out once, for reports whose measures memory holds easily (about
// one float for every thirty bytes of report).
std::shared_ptr<ReportMeasures> SharedMeasures(const OutputContext& c) {
  constexpr std::uint64_t kMostSharedReport = std::uint64_t{256} << 20;
  if (c.share == nullptr || TextReportSize(c.molecule) > kMostSharedReport) return nullptr;
  return c.share->get<ReportMeasures>(
      [&] { return std::make_shared<ReportMeasures>(MeasureReportRows(c.molecule)); });
}

Status WriteHtml(const OutputContext& c, textio::ByteSink& sink) {
  textio::TextWriter out(sink);
  const std::shared_ptr<ReportMeasures> measures = SharedMeasures(c);
  return measures ? WriteHtmlReport(c.molecule, out, *measures) : WriteHtmlReport(c.molecule, out);
}

Status WriteText(const OutputContext& c, textio::ByteSink& sink) {
  textio::TextWriter out(sink);
  const std::shared_ptr<ReportMeasures> measures = SharedMeasures(c);
  return measures ? WriteTextReport(c.molecule, out, *measures) : WriteTextReport(c.molecule, out);
}

}  // namespace

const OutputFormat kHtmlReportFormat{"html", "htm", "the HTML report", false, true, true, HtmlSize, WriteHtml};
const OutputFormat kTextReportFormat{"text", "txt", "the text report", false, true, true, TextSize, WriteText};

}  // namespace tessaline
