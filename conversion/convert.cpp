#include "conversion/convert.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>

#include "conversion/gzip_source.h"
#include "conversion/input_kind.h"
#include "conversion/input_warnings.h"
#include "conversion/measured_output.h"
#include "conversion/mmcif_to_pdb.h"
#include "conversion/output_file.h"
#include "conversion/utf8_path.h"
#include "conversion/viewer_output.h"
#include "formats/format_list.h"
#include "scene/scene.h"
#include "textio/byte_source.h"
#include "textio/line_reader.h"

namespace tessaline {

PdbReadOptions ReadOptionsFor(const ConversionSettings& o) {
  BondRules bonds;
  bonds.useConect = o.useConect;
  if (o.useMaxBondLength) bonds.maxBondLength = o.maxBondLength;
  return o.readLimits == ReadLimits::kDialog ? PdbReadOptions::Dialog(bonds) : PdbReadOptions::AnySize(bonds);
}

SceneOptions SceneOptionsFor(const ConversionSettings& o, const OutputPaths& paths) {
  SceneOptions scene;
  scene.style = o.style;
  scene.hideHydrogens = o.hideHydrogens;
  scene.anchorAtoms = o.anchorAtoms;
  scene.anchorBonds = o.anchorBonds;
  if (o.linkToHtml) scene.reportLink = FileNameOf(paths.of(kHtmlReportId));
  return scene;
}

namespace {

// The system's reason, as errno holds it after a failed open.
Status CannotOpen() {
  return Status::Error(errno != 0 ? std::string("cannot open: ") + std::strerror(errno) : "cannot open");
}

}  // namespace

Status CheckInputFile(const std::string& input) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  const auto status = fs::status(PathOf(input), ignored);
  if (fs::is_directory(status)) return Status::Error("is a folder, not a PDB file");
  // Devices and pipes could feed the reader for ever.
  if (fs::exists(status) && !fs::is_regular_file(status)) return Status::Error("is not a regular file");
#ifndef _WIN32
  // The system's own files there claim to be regular and can be endless
  // (/proc/self/pagemap holds 256 GiB of nothing to read).
  if (fs::exists(status)) {
    const std::string real = fs::canonical(PathOf(input), ignored).string();
    if (real.rfind("/proc/", 0) == 0 || real.rfind("/sys/", 0) == 0)
      return Status::Error("is a file of the system (" + real.substr(0, real.find('/', 1) + 1) + "), not a structure file");
  }
#endif
  if (fs::exists(status)) return {};
  errno = 0;
  std::FILE* file = std::fopen(input.c_str(), "rb");
  if (file == nullptr) return CannotOpen();
  std::fclose(file);
  return {};
}

namespace {

// "line N: " for the line that the text read so far ends on.
std::string LineOfEnd(const std::string& text) {
  const auto newlines = std::count(text.begin(), text.end(), '\n');
  return "line " + std::to_string(newlines + 1) + ": ";
}

// Nothing could be read, for this reason.
InputRead NothingRead(Status why) {
  InputRead read;
  read.read.stop = PdbReadResult::Stop::kCannotOpen;
  read.read.status = std::move(why);
  return read;
}

// The molecule of an mmCIF file, read from source, by way of its PDB text.
InputRead ReadMmcif(std::unique_ptr<textio::ByteSource> source, const std::string& input,
                    const PdbReadOptions& options) {
  textio::AllBytes mmcif = textio::ReadAll(*source);
  source.reset();
  if (!mmcif.failure.empty()) return NothingRead(Status::Error(LineOfEnd(mmcif.bytes) + mmcif.failure));
  std::string pdb;
  std::vector<ExactPosition> exact;
  const Status converted = MmcifToPdb(std::move(mmcif.bytes), FileNameOf(input), pdb, exact);
  if (!converted.ok()) return NothingRead(converted);
  textio::LineReader reader;
  (void)reader.open(std::make_unique<textio::MemorySource>(std::move(pdb)));
  PdbReadOptions withExact = options;
  withExact.exactPositions = &exact;
  InputRead read{ReadPdb(reader, withExact), ""};
  if (read.read.complete()) read.warning = ConversionWarning("", reader, read.read);
  return read;
}

InputRead ReadOpenedInput(const std::string& input, const PdbReadOptions& options) {
  const InputKind kind = KindOfInput(FileNameOf(input));
  errno = 0;
  std::unique_ptr<textio::ByteSource> source = textio::FileSource::Open(input);
  if (source == nullptr) return NothingRead(CannotOpen());
  if (kind.gzip) source = GzipSource(std::move(source));
  if (source == nullptr) return NothingRead(Status::Error("out of memory"));
  if (kind.mmcif) return ReadMmcif(std::move(source), input, options);

  textio::LineReader reader;
  errno = 0;
  if (!reader.open(std::move(source))) {
    if (kind.gzip && !reader.failure().empty()) return NothingRead(Status::Error("line 1: " + reader.failure()));
    return NothingRead(CannotOpen());
  }
  const std::string firstBytes = ProblemInFirstBytes(reader.buffered());
  InputRead read{ReadPdb(reader, options), ""};
  if (read.read.complete()) read.warning = ConversionWarning(firstBytes, reader, read.read);
  return read;
}

}  // namespace

InputRead ReadInput(const std::string& input, const PdbReadOptions& options) {
  const Status checked = CheckInputFile(input);
  if (!checked.ok()) return NothingRead(checked);
  try {
    return ReadOpenedInput(input, options);
  } catch (const std::bad_alloc&) {
    return NothingRead(Status::Error("out of memory while reading"));
  }
}

OutputsWritten WriteOutputs(const Molecule& m, const OutputPaths& paths, const ConversionSettings& o,
                            const std::string& input, std::mutex& scriptLock) {
  const Scene scene = BuildScene(m, SceneOptionsFor(o, paths), SceneBudget{RibbonTestBudget(o.maxOutputSize)});
  const std::string worldName = FileNameOf(paths.of(kWorldId));
  const std::string reportName = FileNameOf(paths.of(kHtmlReportId));
  std::optional<std::string_view> report;
  if (o.writes(kHtmlReportId)) report = reportName;
  OutputShare share;
  OutputContext context{m, scene, worldName, report};
  context.share = &share;

  OutputsWritten result;
  bool reportWritten = false;
  auto fail = [&](const std::string& subject, const std::string& reason) {
    result.errors.push_back(subject + ": " + reason);
    result.reasons.push_back(reason);
  };
  // A size known before writing is checked before a byte is written: a few
  // atoms at one place can imply more rows than a disk holds. An output
  // sized by writing it goes no further than the limit.
  auto fits = [&](const OutputFormat& format, const std::string& path, std::uint64_t size) {
    if (size > format.mostBytes) {
      fail(input, std::string(format.what) + " " + path + " would be about " + textio::SizeText(size) +
                      ", more than the format can hold (" + textio::SizeText(format.mostBytes) + "); not written");
      result.refused = true;
      return false;
    }
    if (size <= o.maxOutputSize) return true;
    const std::string limit = textio::SizeText(o.maxOutputSize, true);
    std::string about = textio::SizeText(size);
    if (about == limit) about = textio::SizeText(size, true);
    fail(input, std::string(format.what) + " " + path + " would be about " + about + ", above the limit of " +
                    limit + " (--max-output-size raises it); not written");
    result.refused = true;
    return false;
  };
  const FormatList list = OutputFormats();
  for (std::size_t i = 0; i < list.size; ++i) {
    if (!o.formats[i]) continue;
    const OutputFormat& format = list[i];
    const std::string& path = paths.byFormat[i];
    // The report comes before the page in the list: a page never points at a
    // report that this run did not write (missing, or an older one).
    if (&format == &list[FormatIndex(kViewerPageId)] && context.reportName && !reportWritten) {
      context.reportName.reset();
      fail(input, "the viewer page " + path + " is written without its report pane: the report " +
                      paths.of(kHtmlReportId) + " was not written");
    }
    const OutputName name = paths.worldNamed && i == FormatIndex(kWorldId) ? OutputName::kNamed : OutputName::kPlanned;
    OutputWithin written;
    if (format.sizeBound == nullptr && !WritesInPlace(path, name)) {
      // Sized by writing it: once, straight into its temporary.
      written = WriteOutputFileWithin(
          path, [&](textio::ByteSink& sink) { (void)format.write(context, sink); },
          std::min(o.maxOutputSize, format.mostBytes), name);
      if (written.over) {
        (void)fits(format, path, written.size);
        continue;
      }
    } else {
      const MeasuredOutput measured = Measure(format, context);
      if (!fits(format, path, measured.size)) continue;
      written = WriteOutputFileWithin(
          path, [&](textio::ByteSink& sink) { WriteMeasured(format, context, measured, sink); }, UINT64_MAX, name);
    }
    const std::uint64_t size = written.size;
    if (written.status.ok()) {
      result.written.push_back({i, path, size});
    } else {
      fail(path, written.status.reason());
      result.failed = true;
    }
    if (&format == &list[FormatIndex(kHtmlReportId)]) reportWritten = written.status.ok();
    if (&format == &list[FormatIndex(kViewerPageId)]) {
      const std::string error = WriteViewerRuntimeBeside(path, scriptLock);
      if (!error.empty()) {
        const std::string runtime = ViewerRuntimePath(path) + ": ";
        result.errors.push_back(error);
        result.reasons.push_back(error.compare(0, runtime.size(), runtime) == 0 ? error.substr(runtime.size()) : error);
        result.failed = true;
      }
    }
  }
  return result;
}

}  // namespace tessaline
