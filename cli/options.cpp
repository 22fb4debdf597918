#include "cli/options.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "formats/format_list.h"
#include "formats/viewer/viewer_runtime.h"

namespace cli {

using namespace tessaline;  // the conversion library, which this front end drives

namespace {

bool ParseStyle(const std::string& text, tessaline::DisplayStyle& style) {
  using tessaline::DisplayStyle;
  static const struct {
    const char* name;
    DisplayStyle mode;
  } kStyles[] = {{"ball-and-stick", DisplayStyle::kBallAndStick},
                 {"stick", DisplayStyle::kStick},
                 {"space-filling", DisplayStyle::kSpaceFilling},
                 {"ribbons", DisplayStyle::kRibbons}};
  for (const auto& s : kStyles) {
    if (text == s.name) {
      style = s.mode;
      return true;
    }
  }
  return false;
}

// The formats --only names, as "vrml,html,text" (separator ",") or
// "vrml, html or text"; those written without a list, with defaultsOnly.
std::string OnlyNames(const char* separator, const char* last, bool defaultsOnly = false) {
  std::vector<std::string_view> ids;
  for (const tessaline::OutputFormat* format : tessaline::OutputFormats())
    if (format->inOnly && (format->byDefault || !defaultsOnly)) ids.push_back(format->id);
  std::string names;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) names += i + 1 == ids.size() ? last : separator;
    names += ids[i];
  }
  return names;
}

// Chooses the outputs from "vrml,html,text" or a subset; returns an error
// line, or "" when every name is known.
std::string ParseOnlyList(const std::string& list, BatchOptions& o) {
  for (const tessaline::OutputFormat* format : tessaline::OutputFormats())
    if (format->inOnly) o.choose(format->id, false);
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (name.empty()) return "--only: empty name in '" + list + "' (a subset of " + OnlyNames(",", ",") + ")";
    const std::size_t index = tessaline::FormatIndex(name);
    if (index == tessaline::OutputFormats().size || !tessaline::OutputFormats()[index].inOnly)
      return "--only: unknown output '" + name + "' (" + OnlyNames(", ", " or ") + ")";
    o.choose(name);
    if (comma == std::string::npos) return "";
    start = comma + 1;
  }
}

bool TakesValue(const std::string& option) {
  return option == "-o" || option == "--out-dir" || option == "--vrml-out" || option == "--max-bond-length" ||
         option == "--style" || option == "--only" || option == "--max-output-size" || option == "-j" ||
         option == "--jobs" || option == "--files-from" || option == "--mirror" || option == "--shard" ||
         option == "--log";
}

bool IsFlag(const std::string& option) {
  return option == "--no-conect" || option == "--hide-hydrogens" || option == "--anchor-atoms" ||
         option == "--anchor-bonds" || option == "--link-html" || option == "--viewer" || option == "-q" ||
         option == "--quiet" || option == "-r" || option == "--recursive" || option == "-h" || option == "--help" || option == "--version" ||
         option == "--null" || option == "--skip-existing";
}

// Digits only, no sign or blanks, 1 to kMaxJobs.
bool ParseJobs(const std::string& text, unsigned& jobs) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned value = static_cast<unsigned>(std::stoul(text));
  if (value < 1 || value > kMaxJobs) return false;
  jobs = value;
  return true;
}

// Applies one option; returns an error line, or "" when it was accepted.
std::string Apply(const std::string& option, const std::string& value, ParsedCommand& command) {
  BatchOptions& o = command.options;
  if (option == "-o" || option == "--out-dir") {
    if (value.empty()) return "--out-dir needs a folder name";
    o.outDir = value;
  } else if (option == "--vrml-out") {
    if (value.empty()) return "--vrml-out needs a file name";
    o.vrmlOut = value;
  } else if (option == "--max-bond-length") {
    if (!ParseBondLength(value, o.maxBondLength))
      return "--max-bond-length: '" + value + "' is not a finite number";
    o.useMaxBondLength = true;
  } else if (option == "--style") {
    if (!ParseStyle(value, o.style))
      return "--style: unknown style '" + value + "' (ball-and-stick, stick, space-filling or ribbons)";
  } else if (option == "--only") {
    return ParseOnlyList(value, o);
  } else if (option == "--max-output-size") {
    if (!ParseOutputSize(value, o.maxOutputSize))
      return "--max-output-size: '" + value + "' is not a size (bytes, or a number with K, M, G or T)";
  } else if (option == "--no-conect") {
    o.useConect = false;
  } else if (option == "--hide-hydrogens") {
    o.hideHydrogens = true;
  } else if (option == "--anchor-atoms") {
    o.anchorAtoms = true;
  } else if (option == "--anchor-bonds") {
    o.anchorBonds = true;
  } else if (option == "--link-html") {
    o.linkToHtml = true;
  } else if (option == "--viewer") {
    if (tessaline::ViewerRuntimeParts().empty())
      return "--viewer: this build of tessaline-batch writes no viewer pages (it was built without Node.js "
             "and the viewer's npm packages: make viewer-deps, then build again)";
    o.formats[tessaline::FormatIndex(tessaline::kViewerPageId)] = true;
  } else if (option == "-j" || option == "--jobs") {
    if (!ParseJobs(value, o.jobs))
      return "--jobs: '" + value + "' is not a whole number from 1 to " + std::to_string(kMaxJobs);
  } else if (option == "--files-from") {
    if (value.empty()) return "--files-from needs a file name ('-' for standard input)";
    for (const auto& list : o.lists)
      if (value == "-" && list.second == "-") return "--files-from: standard input can be read once only";
    o.lists.emplace_back(o.inputs.size(), value);
  } else if (option == "--null") {
    o.nullSeparated = true;
  } else if (option == "--mirror") {
    if (value.empty()) return "--mirror needs a folder name";
    o.mirror = value;
  } else if (option == "--shard") {
    if (!ParseShard(value, o.shard, o.shards))
      return "--shard: '" + value + "' is not K/N with whole numbers 1 <= K <= N";
  } else if (option == "--skip-existing") {
    o.skipExisting = true;
  } else if (option == "--log") {
    if (value.empty()) return "--log needs a file name ('-' for standard output)";
    o.log = value;
  } else if (option == "-r" || option == "--recursive") {
    o.recursive = true;
  } else if (option == "-q" || option == "--quiet") {
    o.quiet = true;
  } else if (option == "-h" || option == "--help") {
    command.action = ParsedCommand::kHelp;
  } else if (option == "--version") {
    command.action = ParsedCommand::kVersion;
  }
  return "";
}

// Checks that need the whole command line.
std::string CheckCombination(const BatchOptions& o) {
  if (o.inputs.empty() && o.lists.empty()) return "no input file";
  if (!o.vrmlOut.empty() && !o.lists.empty()) return "--vrml-out and --files-from cannot be used together";
  if (!o.vrmlOut.empty() && o.inputs.size() > 1) return "--vrml-out takes one input file only";
  if (!o.vrmlOut.empty() && !o.outDir.empty()) return "--vrml-out and --out-dir cannot be used together";
  if (!o.vrmlOut.empty() && o.recursive) return "--vrml-out and --recursive cannot be used together";
  return "";
}

ParsedCommand Fail(std::string error) {
  ParsedCommand command;
  command.action = ParsedCommand::kUsageError;
  command.error = std::move(error);
  return command;
}

}  // namespace

bool ParseBondLength(const std::string& text, float& length) {
  // Blanks around the number are allowed, on either side alike.
  static constexpr const char* kBlanks = " \t\n\r\f\v";
  const std::size_t first = text.find_first_not_of(kBlanks);
  const std::size_t last = text.find_last_not_of(kBlanks);
  if (first == std::string::npos) return false;
  std::istringstream in(text.substr(first, last - first + 1));
  in.imbue(std::locale::classic());
  double value = 0;
  if (!(in >> value)) return false;
  if (in.peek() != std::char_traits<char>::eof()) return false;
  const float narrowed = static_cast<float>(value);
  if (!std::isfinite(value) || !std::isfinite(narrowed)) return false;
  length = narrowed;
  return true;
}

bool ParseOutputSize(const std::string& text, std::uint64_t& size) {
  std::uint64_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    if (value > (textio::kSizeMax - digit) / 10) return false;
    value = value * 10 + digit;
  }
  if (i == 0 || value == 0) return false;
  int shift = 0;
  if (i + 1 == text.size()) {
    switch (text[i]) {
      case 'K': case 'k': shift = 10; break;
      case 'M': case 'm': shift = 20; break;
      case 'G': case 'g': shift = 30; break;
      case 'T': case 't': shift = 40; break;
      default: return false;
    }
  } else if (i != text.size()) {
    return false;
  }
  if (value > (textio::kSizeMax >> shift)) return false;
  size = value << shift;
  return true;
}

bool ParseShard(const std::string& text, std::uint64_t& shard, std::uint64_t& shards) {
  auto number = [](const std::string& digits, std::uint64_t& value) {
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    value = std::stoull(digits);
    return true;
  };
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  std::uint64_t k = 0, n = 0;
  if (!number(text.substr(0, slash), k) || !number(text.substr(slash + 1), n) || k < 1 || k > n) return false;
  shard = k;
  shards = n;
  return true;
}

ParsedCommand ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommand command;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      command.options.inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string option = arg;
    std::string value;
    bool hasValue = false;
    if (arg.compare(0, 2, "--") == 0) {
      const std::size_t equals = arg.find('=');
      if (equals != std::string::npos) {
        option = arg.substr(0, equals);
        value = arg.substr(equals + 1);
        hasValue = true;
      }
    } else if (arg.size() > 2) {  // -oDIR
      option = arg.substr(0, 2);
      value = arg.substr(2);
      hasValue = true;
    }
    if (TakesValue(option)) {
      if (!hasValue) {
        if (i + 1 == args.size()) return Fail(option + " needs a value");
        value = args[++i];
      }
    } else if (IsFlag(option)) {
      if (hasValue) return Fail(option + " takes no value");
    } else {
      return Fail("unknown option '" + arg + "'");
    }
    std::string error = Apply(option, value, command);
    if (!error.empty()) return Fail(error);
    if (command.action != ParsedCommand::kRun) return command;
  }
  std::string error = CheckCombination(command.options);
  if (!error.empty()) return Fail(error);
  return command;
}

std::string UsageText() {
  return "Usage: tessaline-batch [OPTIONS] FILE.pdb...\n"
         "       tessaline-batch -r [OPTIONS] FOLDER...\n"
         "Converts PDB files into a VRML97 world, an HTML report and a text report each.\n"
         "Also reads mmCIF files (.cif, .mmcif) and either kind packed with gzip (.gz).\n"
         "\n"
         "  -o, --out-dir DIR         write the outputs into DIR instead of beside each input\n"
         "      --vrml-out PATH       one input only: the world goes to PATH and the reports beside it,\n"
         "                            named as Save VRML As names them\n"
         "      --no-conect           ignore CONECT records (default: use them, as the dialog does)\n"
         "      --max-bond-length L   also bond every pair of atoms closer than L Angstrom\n"
         "      --style STYLE         ball-and-stick (default), stick, space-filling or ribbons\n"
         "      --hide-hydrogens      leave out hydrogen atoms and every bond to one\n"
         "      --anchor-atoms        wrap every atom in an anchor\n"
         "      --anchor-bonds        wrap every bond in an anchor\n"
         "      --link-html           anchors link into the HTML report\n"
         "      --only LIST           comma-separated list of outputs (default: " + OnlyNames(",", ",", true) + "):\n"
         "                            " + OnlyNames(",", ",") + "\n"
         "      --viewer              also write a web page that shows the world beside its report\n"
         "                            (NAME.view.html, with tessaline-viewer.js in the same folder)\n"
         "      --max-output-size N   write no output that would be larger than N bytes; K, M, G\n"
         "                            or T after N count in units of 1024 (default: 2G)\n"
         "  -r, --recursive           a folder stands for every PDB and mmCIF file under it\n"
         "                            (*.pdb *.ent *.cif *.mmcif, also .gz, any letter case)\n"
         "  -j, --jobs N              convert N files at once, 1 to 64 (default: one per core);\n"
         "                            messages and outputs are the same whatever N\n"
         "      --files-from FILE     also convert the files FILE names, one a line ('-': standard\n"
         "                            input), where the option stands among the inputs\n"
         "      --null                names in those lists end in NUL, not newline (find -print0)\n"
         "      --mirror DIR          archive ids (1abc, pdb_00001abc) name files in the archive's\n"
         "                            mirror DIR (default: $PDB_DIR); a file of that name wins\n"
         "      --shard K/N           convert only the inputs at positions K, K+N, K+2N, ... of\n"
         "                            the whole list: N runs together convert each input once\n"
         "      --skip-existing       skip an input whose outputs all exist, none older than it\n"
         "      --log FILE            one JSON line per input and one for the run ('-': standard\n"
         "                            output)\n"
         "  -q, --quiet               no progress and no summary, errors and warnings only\n"
         "  -h, --help                usage and exit 0\n"
         "      --version             \"tessaline-batch 1.0.0.1\" and exit 0\n"
         "\n"
         "Outputs take the input's name with its last three characters replaced by wrl, htm\n"
         "and txt (1abc.pdb gives 1abc.wrl, 1abc.htm, 1abc.txt), after a final .gz is dropped\n"
         "(1abc.cif.gz gives 1abc.wrl); the glTF binary takes glb (1abc.glb), the tables\n"
         "bonds.csv, angles.csv and so on (1abc.bonds.csv). A world written to a device (--vrml-out /dev/stdout)\n"
         "needs --only vrml. Exit status: 0 when every input was converted (warnings\n"
         "included), 1 when any failed, 2 for a usage error.\n";
}

}  // namespace cli
