#include "cli/batch.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "cli/convert.h"
#include "cli/file_identity.h"
#include "cli/output_names.h"
#include "cli/platform.h"
#include "cli/progress.h"
#include "cli/utf8_path.h"
#include "cli/viewer_output.h"
#include "cli/viewer_page.h"
#include "molecule/molecule.h"
#include "textio/output_names.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& path) {
  std::error_code ignored;
  return fs::is_directory(PathOf(path), ignored);
}

// The outputs of one input that this run will write, with what each is called.
std::vector<std::pair<const char*, std::string>> Chosen(const tessaline::OutputPaths& paths, const BatchOptions& o) {
  std::vector<std::pair<const char*, std::string>> chosen;
  if (o.writeVrml) chosen.emplace_back("the world", paths.vrml);
  if (o.writeHtml) chosen.emplace_back("the HTML report", paths.html);
  if (o.writeText) chosen.emplace_back("the text report", paths.text);
  if (o.writeViewer) chosen.emplace_back("the viewer page", ViewerPagePath(paths));
  return chosen;
}

// The outputs of input. A world written to a device names no reports: the
// options allow none then.
std::optional<OutputPaths> OutputsFor(const std::string& input, const BatchOptions& o) {
  if (o.vrmlOut.empty()) return OutputsForInput(input, o.outDir);
  if (IsDeviceOrPipe(o.vrmlOut)) return OutputPaths{o.vrmlOut, "", ""};
  return OutputsForWorld(o.vrmlOut);
}

class Batch {
 public:
  Batch(const BatchOptions& o, Progress& progress) : o_(o), progress_(progress) {
    for (const std::string& input : o.inputs) inputs_.emplace(IdentityOf(input), input);
  }

  // True when every chosen output of input was written.
  bool Convert(const std::string& input) {
    // What the input is comes first: "sub/" is a folder, not a short name.
    const tessaline::Status file = CheckInputFile(input);
    if (!file.ok()) return Fail(input + ": " + file.reason());
    const auto paths = OutputsFor(input, o_);
    if (!paths) return Fail(input + ": the file name is too short to name the outputs (three characters at least)");
    const auto chosen = Chosen(*paths, o_);
    const FileIdentity self = IdentityOf(input);
    for (const auto& [what, path] : chosen) {
      const FileIdentity target = IdentityOf(path);
      auto input_hit = inputs_.find(target);
      if (input_hit != inputs_.end()) {
        return Fail(input + ": " + what + " " + path + " would overwrite " +
                    (target == self ? std::string("the input itself") : "the input " + input_hit->second));
      }
      auto written_hit = written_.find(target);
      if (written_hit != written_.end() && written_hit->second.first != self) {
        return Fail(input + ": " + what + " " + path + " would overwrite the output of " +
                    written_hit->second.second);
      }
    }

    if (o_.writeViewer) {
      const std::string runtime = ViewerRuntimePath(ViewerPagePath(*paths));
      if (inputs_.count(IdentityOf(runtime)))
        return Fail(input + ": the viewer's script " + runtime + " would overwrite an input of the run");
    }

    tessaline::Molecule molecule;
    const InputRead read = ReadInput(input, o_, molecule);
    if (!read.status.ok()) return Fail(input + ": " + read.status.reason());
    if (!read.warning.empty()) progress_.Warning(input + ": warning: " + read.warning);

    const std::vector<std::string> errors = WriteOutputs(molecule, *paths, o_, input);
    // Known once written: a file replaced is a new file.
    for (const auto& output : chosen) written_[IdentityOf(output.second)] = {self, input};
    for (const std::string& error : errors) progress_.Error(error);
    return errors.empty();
  }

 private:
  bool Fail(const std::string& message) {
    progress_.Error(message);
    return false;
  }

  const BatchOptions& o_;
  Progress& progress_;
  std::map<FileIdentity, std::string> inputs_;  // identity -> as given
  // identity of an output -> identity and name of the input that made it
  std::map<FileIdentity, std::pair<FileIdentity, std::string>> written_;
};

// A world named *.htm or *.txt would share its name with a report (in any
// letter case, as some file systems compare names).
std::string ReportNamedLikeWorld(const BatchOptions& o) {
  std::string ending = o.vrmlOut.substr(o.vrmlOut.size() - 3);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (o.writeVrml && o.writeHtml && ending == "htm") return "the HTML report";
  if (o.writeVrml && o.writeText && ending == "txt") return "the text report";
  return "";
}

}  // namespace

tessaline::Status CheckOutputPlaces(const BatchOptions& o) {
  using tessaline::Status;
  if (!o.outDir.empty() && !IsFolder(o.outDir)) return Status::Error("--out-dir: '" + o.outDir + "' is not a folder");
  if (!o.vrmlOut.empty() && IsDeviceOrPipe(o.vrmlOut)) {
    if (o.writeHtml || o.writeText)
      return Status::Error("--vrml-out: '" + o.vrmlOut + "' is a device, so the reports have no names to take (add --only vrml)");
    if (o.linkToHtml)
      return Status::Error("--link-html: the world goes to the device '" + o.vrmlOut + "', beside no report to link to");
    if (o.writeViewer)
      return Status::Error("--viewer: the world goes to the device '" + o.vrmlOut + "', so the page has no name to take");
    return {};
  }
  if (!o.vrmlOut.empty()) {
    if (!OutputsForWorld(o.vrmlOut))
      return Status::Error("--vrml-out: the file name of '" + o.vrmlOut + "' is too short (three characters at least)");
    if (IsFolder(o.vrmlOut)) return Status::Error("--vrml-out: '" + o.vrmlOut + "' is a folder");
    if (o.writeViewer && TextOf(PathOf(o.vrmlOut).filename()) == kViewerRuntimeName)
      return Status::Error("--vrml-out: '" + o.vrmlOut + "' is the name of the viewer's script");
    const std::string clash = ReportNamedLikeWorld(o);
    if (!clash.empty()) return Status::Error("--vrml-out: '" + o.vrmlOut + "' would also be the name of " + clash);
    const std::string folder = TextOf(PathOf(o.vrmlOut).parent_path());
    if (!folder.empty() && !IsFolder(folder)) return Status::Error("--vrml-out: '" + folder + "' is not a folder");
  }
  return {};
}

int RunBatch(const BatchOptions& options, std::ostream& err, bool terminal) {
  const auto start = std::chrono::steady_clock::now();
  Progress progress(err, options.inputs.size(), terminal, options.quiet);
  Batch batch(options, progress);

  std::size_t converted = 0;
  std::size_t failed = 0;
  for (std::size_t k = 0; k < options.inputs.size(); ++k) {
    progress.Starting(k + 1, options.inputs[k]);
    if (batch.Convert(options.inputs[k])) ++converted;
    else ++failed;
  }

  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  progress.Summary(converted, failed, elapsed.count());
  return failed == 0 ? 0 : 1;
}

}  // namespace cli
