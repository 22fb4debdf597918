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
#include "cli/run_log.h"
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

// The outputs of one input that this run will write: the format of each
// and its path.
std::vector<std::pair<const tessaline::OutputFormat*, std::string>> Chosen(const tessaline::OutputPaths& paths,
                                                                           const BatchOptions& o) {
  std::vector<std::pair<const tessaline::OutputFormat*, std::string>> chosen;
  const tessaline::FormatList list = tessaline::OutputFormats();
  for (std::size_t i = 0; i < list.size; ++i)
    if (o.formats[i]) chosen.emplace_back(&list[i], paths.byFormat[i]);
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

enum class Outcome { kConverted, kFailed, kRefused, kSkipped };

std::string_view NameOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::kConverted: return "converted";
    case Outcome::kRefused: return "refused";
    case Outcome::kSkipped: return "skipped";
    case Outcome::kFailed: break;
  }
  return "failed";
}

// What converting one input gave: its lines for the error stream in order
// (warnings marked), how it ended, and what the log says of it. Refused: an
// output was left unwritten by a rule of the run (a name taken, the size
// limit), with nothing wrong with the input or the disk.
struct InputResult {
  std::vector<std::pair<bool, std::string>> lines;  // is a warning, message
  Outcome outcome = Outcome::kFailed;
  std::string reason;  // of the first error
  std::vector<std::string> warnings;
  std::vector<InputRecord::Output> outputs;
  std::optional<std::uint64_t> atoms;
  std::optional<std::uint64_t> bonds;
  double seconds = 0;
};

// Converts the inputs, several at once, with the same outcome as one after
// another: an input owns the names of its outputs when it reads well, and a
// later input refused for one names the earlier one. What depends on other
// inputs is known before any conversion starts (which inputs there are,
// which of them want each output name); whether an earlier input read well
// is waited for. Of a shard's run, every input of the whole list is known but
// only the shard's are read: an input of another shard is taken to own its
// outputs, as its own run cannot say here whether it reads well.
class Batch {
 public:
  Batch(const BatchOptions& o, const std::vector<BatchInput>& inputs, const std::vector<bool>& mine)
      : o_(o), list_(inputs), plans_(inputs.size()), owns_(inputs.size(), kUndecided) {
    for (const BatchInput& input : inputs)
      if (input.error.empty()) inputs_.emplace(IdentityOf(input.path), input.path);
    for (std::size_t k = 0; k < inputs.size(); ++k) {
      Plan(k);
      if (!mine[k]) owns_[k] = list_[k].error.empty() && plans_[k].paths ? kOwns : kOwnsNothing;
    }
  }

  // Thread-safe for distinct k; waits only for inputs before k.
  InputResult Convert(std::size_t k) {
    const auto start = std::chrono::steady_clock::now();
    InputResult result;
    try {
      Convert(k, result);
    } catch (const std::bad_alloc&) {
      Fail(result, list_[k].path, "not enough memory");
    } catch (const std::exception& e) {
      Fail(result, list_[k].path, e.what());
    }
    Decide(k, false);  // no-op when its outputs became its own
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    result.seconds = spent.count();
    return result;
  }

 private:
  enum Ownership { kUndecided, kOwns, kOwnsNothing };

  struct Output {
    const tessaline::OutputFormat* format;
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
    plan.paths = OutputsFor(list_[k].namedAs.empty() ? list_[k].path : list_[k].namedAs, o_);
    if (!plan.paths) return;
    for (const auto& [format, path] : Chosen(*plan.paths, o_)) {
      plan.chosen.push_back({format, path, IdentityOf(path)});
      wanting_[plan.chosen.back().identity].push_back(k);
    }
  }

  void Convert(std::size_t k, InputResult& result) {
    const std::string& input = list_[k].path;
    const InputPlan& plan = plans_[k];
    if (!list_[k].error.empty()) return Fail(result, input, list_[k].error);
    // What the input is comes first: "sub/" is a folder, not a short name.
    const tessaline::Status file = CheckInputFile(input);
    if (!file.ok()) return Fail(result, input, file.reason());
    if (!plan.paths)
      return Refuse(result, input, "the file name is too short to name the outputs (three characters at least)");
    const FileIdentity& self = plan.self;
    for (const auto& [format, path, target] : plan.chosen) {
      const std::string what(format->what);
      auto input_hit = inputs_.find(target);
      if (input_hit != inputs_.end()) {
        return Refuse(result, input, what + " " + path + " would overwrite " +
                    (target == self ? std::string("the input itself") : "the input " + input_hit->second));
      }
      const std::optional<std::size_t> owner = OwnerBefore(k, target);
      if (owner && plans_[*owner].self != self) {
        return Refuse(result, input, what + " " + path + " would overwrite the output of " + list_[*owner].path);
      }
    }

    if (o_.writes(tessaline::kViewerPageId)) {
      const std::string runtime = ViewerRuntimePath(plan.paths->of(tessaline::kViewerPageId));
      if (inputs_.count(IdentityOf(runtime)))
        return Refuse(result, input, "the viewer's script " + runtime + " would overwrite an input of the run");
    }

    if (o_.skipExisting && UpToDate(input, plan, result.outputs)) {
      Decide(k, true);
      result.outcome = Outcome::kSkipped;
      return;
    }
    result.outputs.clear();

    // Any stop before the end is a failure: nothing is written for it.
    const InputRead read = ReadInput(input, ReadOptionsFor(o_));
    if (!read.read.complete()) return Fail(result, input, read.read.status.reason());
    if (!read.warning.empty()) {
      result.lines.emplace_back(true, input + ": warning: " + read.warning);
      result.warnings.push_back(read.warning);
    }
    const tessaline::Molecule& molecule = read.read.molecule;
    result.atoms = molecule.size();
    result.bonds = molecule.bond_count();

    Decide(k, true);
    const OutputsWritten written = WriteOutputs(molecule, *plan.paths, o_, input, viewerScript_);
    for (const std::string& error : written.errors) result.lines.emplace_back(false, error);
    for (const WrittenOutput& output : written.written)
      result.outputs.push_back({tessaline::OutputFormats()[output.format].id, output.path, output.size});
    if (!written.reasons.empty()) result.reason = written.reasons.front();
    result.outcome = written.errors.empty() ? Outcome::kConverted
                     : written.failed      ? Outcome::kFailed
                                           : Outcome::kRefused;
  }

  // Whether every chosen output of input is a file no older than the input
  // (and the viewer pages' script is there): outputs then lists them.
  bool UpToDate(const std::string& input, const InputPlan& plan, std::vector<InputRecord::Output>& outputs) const {
    std::error_code error;
    const auto since = fs::last_write_time(PathOf(input), error);
    if (error) return false;
    for (const auto& [format, path, target] : plan.chosen) {
      const fs::path file = PathOf(path);
      if (!fs::is_regular_file(file, error) || error) return false;
      const auto written = fs::last_write_time(file, error);
      if (error || written < since) return false;
      const std::uintmax_t size = fs::file_size(file, error);
      if (error) return false;
      outputs.push_back({format->id, path, size});
    }
    if (o_.writes(tessaline::kViewerPageId) &&
        !fs::is_regular_file(PathOf(ViewerRuntimePath(plan.paths->of(tessaline::kViewerPageId))), error))
      return false;
    return true;
  }

  static void Fail(InputResult& result, const std::string& input, const std::string& reason,
                   Outcome outcome = Outcome::kFailed) {
    result.lines.emplace_back(false, input + ": " + reason);
    if (result.reason.empty()) result.reason = reason;
    result.outcome = outcome;
  }

  static void Refuse(InputResult& result, const std::string& input, const std::string& reason) {
    Fail(result, input, reason, Outcome::kRefused);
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

tessaline::Status CheckLog(const BatchOptions& o) {
  if (o.log != "-" || o.vrmlOut.empty() || !IsDeviceOrPipe(o.vrmlOut)) return {};
  // Any device but the null one may be where standard output goes.
  if (o.vrmlOut == "/dev/null" || IdentityOf(o.vrmlOut) == IdentityOf("/dev/null")) return {};
  std::string upper = o.vrmlOut;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "NUL" || upper.rfind("NUL.", 0) == 0) return {};
  return tessaline::Status::Error("--log -: the world goes to the device '" + o.vrmlOut +
                                  "', which may be standard output (give the log a file name)");
}

int RunBatch(const BatchOptions& options, const std::vector<BatchInput>& all, RunLog* log, std::ostream& err,
             bool terminal) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<bool> mine(all.size());
  std::vector<std::size_t> inputs;  // positions in all of this run's inputs
  for (std::size_t k = 0; k < all.size(); ++k) {
    mine[k] = k % options.shards == options.shard - 1;
    if (mine[k]) inputs.push_back(k);
  }
  Progress progress(err, inputs.size(), terminal, options.quiet);
  Batch batch(options, all, mine);

  RunRecord run;
  run.listed = all.size();
  run.inputs = inputs.size();
  run.shard = options.shard;
  run.shards = options.shards;
  if (!inputs.empty()) progress.Starting(1, all[inputs[0]].path);
  const unsigned jobs = options.jobs != 0 ? options.jobs : DefaultJobs(kMaxJobs);
  RunInOrder<InputResult>(
      inputs.size(), jobs, [&](std::size_t j) { return batch.Convert(inputs[j]); },
      [&](std::size_t j, const InputResult& result) {
        for (const auto& [warning, line] : result.lines) {
          if (warning) progress.Warning(line);
          else progress.Error(line);
        }
        switch (result.outcome) {
          case Outcome::kConverted: ++run.converted; break;
          case Outcome::kSkipped: ++run.skipped; break;
          case Outcome::kRefused: ++run.refused; break;
          case Outcome::kFailed: ++run.failed; break;
        }
        run.warnings += result.warnings.size();
        if (log != nullptr) {
          InputRecord record;
          record.position = inputs[j] + 1;
          record.input = all[inputs[j]].path;
          record.status = NameOf(result.outcome);
          record.reason = SplitLine(result.reason);
          record.warnings = result.warnings;
          record.outputs = result.outputs;
          record.atoms = result.atoms;
          record.bonds = result.bonds;
          record.seconds = result.seconds;
          log->Write(InputLine(record));
        }
        if (j + 1 < inputs.size()) progress.Starting(j + 2, all[inputs[j + 1]].path);
      });

  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  progress.Summary(run.converted, run.failed + run.refused, elapsed.count(), run.skipped);
  run.exitStatus = run.failed + run.refused == 0 ? 0 : 1;
  if (log != nullptr) {
    run.seconds = elapsed.count();
    log->Write(RunLine(run));
    const tessaline::Status closed = log->Close();
    if (!closed.ok()) {
      progress.Error(options.log + ": " + closed.reason());
      return 1;
    }
  }
  return run.exitStatus;
}

}  // namespace cli
