#include "cli/batch.h"

#include <cctype>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <exception>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "conversion/convert.h"
#include "conversion/file_identity.h"
#include "cli/input_list.h"
#include "cli/ordered_jobs.h"
#include "conversion/output_names.h"
#include "conversion/platform.h"
#include "cli/progress.h"
#include "conversion/utf8_path.h"
#include "conversion/viewer_output.h"
#include "formats/format_list.h"
#include "formats/viewer/viewer_page.h"
#include "molecule/molecule.h"
#include "conversion/name_rules.h"

namespace cli {

using namespace tessaline;  // the conversion library, which this front end drives

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& path) {
  std::error_code ignored;
  return fs::is_directory(PathOf(path), ignored);
}

// The outputs of one input that this run will write, with what each is called.
std::vector<std::pair<std::string, std::string>> Chosen(const tessaline::OutputPaths& paths, const BatchOptions& o) {
  std::vector<std::pair<std::string, std::string>> chosen;
  const tessaline::FormatList list = tessaline::OutputFormats();
  for (std::size_t i = 0; i < list.size; ++i)
    if (o.formats[i]) chosen.emplace_back(list[i].what, paths.byFormat[i]);
  return chosen;
}

// The outputs of input. A world written to a device names no reports: the
// options allow none then.
std::optional<OutputPaths> OutputsFor(const std::string& input, const BatchOptions& o) {
  if (o.vrmlOut.empty()) return OutputsForInput(input, o.outDir);
  if (IsDeviceOrPipe(o.vrmlOut)) {
    OutputPaths device;
    device.byFormat.resize(tessaline::OutputFormats().size);
    device.byFormat[tessaline::FormatIndex(tessaline::kWorldId)] = o.vrmlOut;
    device.worldNamed = true;
    return device;
  }
  return OutputsForWorld(o.vrmlOut);
}

// What converting one input gave: its lines for the error stream in order
// (warnings marked), and whether every chosen output was written.
struct InputResult {
  std::vector<std::pair<bool, std::string>> lines;  // is a warning, message
  bool converted = false;
};

// Converts the inputs, several at once, with the same outcome as one after
// another: an input owns the names of its outputs when it reads well, and a
// later input refused for one names the earlier one. What depends on other
// inputs is known before any conversion starts (which inputs there are,
// which of them want each output name); whether an earlier input read well
// is waited for.
class Batch {
 public:
  Batch(const BatchOptions& o, const std::vector<BatchInput>& inputs)
      : o_(o), list_(inputs), plans_(inputs.size()), owns_(inputs.size(), kUndecided) {
    for (const BatchInput& input : inputs)
      if (input.error.empty()) inputs_.emplace(IdentityOf(input.path), input.path);
    for (std::size_t k = 0; k < inputs.size(); ++k) Plan(k);
  }

  // Thread-safe for distinct k; waits only for inputs before k.
  InputResult Convert(std::size_t k) {
    InputResult result;
    try {
      result.converted = Convert(k, result);
    } catch (const std::bad_alloc&) {
      result.converted = Fail(result, list_[k].path + ": not enough memory");
    } catch (const std::exception& e) {
      result.converted = Fail(result, list_[k].path + ": " + e.what());
    }
    Decide(k, false);  // no-op when its outputs became its own
    return result;
  }

 private:
  enum Ownership { kUndecided, kOwns, kOwnsNothing };

  struct Output {
    std::string what;
    std::string path;
    FileIdentity identity;
  };

  // What the input would write, known before any input is converted.
  struct InputPlan {
    std::optional<OutputPaths> paths;
    std::vector<Output> chosen;
    FileIdentity self;
  };

  void Plan(std::size_t k) {
    InputPlan& plan = plans_[k];
    if (!list_[k].error.empty()) return;
    plan.self = IdentityOf(list_[k].path);
    plan.paths = OutputsFor(list_[k].path, o_);
    if (!plan.paths) return;
    for (const auto& [what, path] : Chosen(*plan.paths, o_)) {
      plan.chosen.push_back({what, path, IdentityOf(path)});
      wanting_[plan.chosen.back().identity].push_back(k);
    }
  }

  // True when every chosen output of input was written.
  bool Convert(std::size_t k, InputResult& result) {
    const std::string& input = list_[k].path;
    const InputPlan& plan = plans_[k];
    if (!list_[k].error.empty()) return Fail(result, input + ": " + list_[k].error);
    // What the input is comes first: "sub/" is a folder, not a short name.
    const tessaline::Status file = CheckInputFile(input);
    if (!file.ok()) return Fail(result, input + ": " + file.reason());
    if (!plan.paths)
      return Fail(result, input + ": the file name is too short to name the outputs (three characters at least)");
    const FileIdentity& self = plan.self;
    for (const auto& [what, path, target] : plan.chosen) {
      auto input_hit = inputs_.find(target);
      if (input_hit != inputs_.end()) {
        return Fail(result, input + ": " + what + " " + path + " would overwrite " +
                    (target == self ? std::string("the input itself") : "the input " + input_hit->second));
      }
      const std::optional<std::size_t> owner = OwnerBefore(k, target);
      if (owner && plans_[*owner].self != self) {
        return Fail(result, input + ": " + what + " " + path + " would overwrite the output of " +
                    list_[*owner].path);
      }
    }

    if (o_.writes(tessaline::kViewerPageId)) {
      const std::string runtime = ViewerRuntimePath(plan.paths->of(tessaline::kViewerPageId));
      if (inputs_.count(IdentityOf(runtime)))
        return Fail(result, input + ": the viewer's script " + runtime + " would overwrite an input of the run");
    }

    // Any stop before the end is a failure: nothing is written for it.
    const InputRead read = ReadInput(input, ReadOptionsFor(o_));
    if (!read.read.complete()) return Fail(result, input + ": " + read.read.status.reason());
    if (!read.warning.empty()) result.lines.emplace_back(true, input + ": warning: " + read.warning);
    const tessaline::Molecule& molecule = read.read.molecule;

    Decide(k, true);
    const std::vector<std::string> errors = WriteOutputs(molecule, *plan.paths, o_, input, viewerScript_);
    for (const std::string& error : errors) result.lines.emplace_back(false, error);
    return errors.empty();
  }

  static bool Fail(InputResult& result, const std::string& message) {
    result.lines.emplace_back(false, message);
    return false;
  }

  // Records whether input k's outputs are its own (the first decision holds).
  void Decide(std::size_t k, bool owns) {
    const std::lock_guard<std::mutex> guard(lock_);
    if (owns_[k] != kUndecided) return;
    owns_[k] = owns ? kOwns : kOwnsNothing;
    decided_.notify_all();
  }

  // The last input before k that wants the output target and owns its
  // outputs: it wrote there last.
  std::optional<std::size_t> OwnerBefore(std::size_t k, const FileIdentity& target) {
    const std::vector<std::size_t>& wanting = wanting_.at(target);
    std::unique_lock<std::mutex> guard(lock_);
    for (auto j = std::lower_bound(wanting.begin(), wanting.end(), k); j != wanting.begin();) {
      --j;
      decided_.wait(guard, [&] { return owns_[*j] != kUndecided; });
      if (owns_[*j] == kOwns) return *j;
    }
    return std::nullopt;
  }

  const BatchOptions& o_;
  const std::vector<BatchInput>& list_;
  std::vector<InputPlan> plans_;
  std::map<FileIdentity, std::string> inputs_;                // identity -> as given
  std::map<FileIdentity, std::vector<std::size_t>> wanting_;  // identity of an output -> inputs wanting it, in order
  std::mutex lock_;
  std::condition_variable decided_;
  std::mutex viewerScript_;  // the viewer pages' shared script of each folder
  std::vector<Ownership> owns_;
};

// A world named like another chosen output, *.htm or *.txt, would share
// its name with it (in any letter case, as some file systems compare names).
std::string OutputNamedLikeWorld(const BatchOptions& o) {
  std::string ending = o.vrmlOut.substr(o.vrmlOut.size() - 3);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!o.writes(tessaline::kWorldId)) return "";
  for (const tessaline::OutputFormat* format : tessaline::OutputFormats())
    if (format->id != tessaline::kWorldId && o.writes(format->id) && format->suffix == ending)
      return std::string(format->what);
  return "";
}

// Whether any output but the world and the viewer page is chosen: each
// needs a name beside the world.
bool WritesReports(const BatchOptions& o) {
  for (const tessaline::OutputFormat* format : tessaline::OutputFormats())
    if (format->id != tessaline::kWorldId && format->id != tessaline::kViewerPageId && o.writes(format->id))
      return true;
  return false;
}

}  // namespace

tessaline::Status CheckOutputPlaces(const BatchOptions& o) {
  using tessaline::Status;
  if (!o.outDir.empty() && !IsFolder(o.outDir)) return Status::Error("--out-dir: '" + o.outDir + "' is not a folder");
  if (!o.vrmlOut.empty() && IsDeviceOrPipe(o.vrmlOut)) {
    if (WritesReports(o))
      return Status::Error("--vrml-out: '" + o.vrmlOut + "' is a device, so the reports have no names to take (add --only vrml)");
    if (o.linkToHtml)
      return Status::Error("--link-html: the world goes to the device '" + o.vrmlOut + "', beside no report to link to");
    if (o.writes(tessaline::kViewerPageId))
      return Status::Error("--viewer: the world goes to the device '" + o.vrmlOut + "', so the page has no name to take");
    return {};
  }
  if (!o.vrmlOut.empty()) {
    if (!OutputsForWorld(o.vrmlOut))
      return Status::Error("--vrml-out: the file name of '" + o.vrmlOut + "' is too short (three characters at least)");
    if (IsFolder(o.vrmlOut)) return Status::Error("--vrml-out: '" + o.vrmlOut + "' is a folder");
    if (o.writes(tessaline::kViewerPageId) && TextOf(PathOf(o.vrmlOut).filename()) == kViewerRuntimeName)
      return Status::Error("--vrml-out: '" + o.vrmlOut + "' is the name of the viewer's script");
    const std::string clash = OutputNamedLikeWorld(o);
    if (!clash.empty()) return Status::Error("--vrml-out: '" + o.vrmlOut + "' would also be the name of " + clash);
    const std::string folder = TextOf(PathOf(o.vrmlOut).parent_path());
    if (!folder.empty() && !IsFolder(folder)) return Status::Error("--vrml-out: '" + folder + "' is not a folder");
  }
  return {};
}

int RunBatch(const BatchOptions& options, std::ostream& err, bool terminal) {
  const auto start = std::chrono::steady_clock::now();
  const std::vector<BatchInput> inputs = ListInputs(options.inputs, options.recursive);
  Progress progress(err, inputs.size(), terminal, options.quiet);
  Batch batch(options, inputs);

  std::size_t converted = 0;
  std::size_t failed = 0;
  if (!inputs.empty()) progress.Starting(1, inputs[0].path);
  const unsigned jobs = options.jobs != 0 ? options.jobs : DefaultJobs(kMaxJobs);
  RunInOrder<InputResult>(
      inputs.size(), jobs, [&](std::size_t k) { return batch.Convert(k); },
      [&](std::size_t k, const InputResult& result) {
        for (const auto& [warning, line] : result.lines) {
          if (warning) progress.Warning(line);
          else progress.Error(line);
        }
        if (result.converted) ++converted;
        else ++failed;
        if (k + 1 < inputs.size()) progress.Starting(k + 2, inputs[k + 1].path);
      });

  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  progress.Summary(converted, failed, elapsed.count());
  return failed == 0 ? 0 : 1;
}

}  // namespace cli
