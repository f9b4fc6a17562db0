/*
 * Turns the program's arguments into a TArguments, or into the first argument at fault, for both
 * hosts, and then turns those arguments into options and a run request. TArgumentReader walks the
 * arguments once and sorts each one as a path, a long option, a short option or the "--" end
 * marker. An option comes either from the shared option table or from the host table here, and
 * some host rows are for brv-cli only. Only the first occurrence of each option takes effect,
 * though later ones are still checked for form. ApplyGivenSwitches writes the gathered switches
 * into options, and RequestOfArguments calls it while keeping the stored mask and sub-folder
 * choice out of options.
 */
#include "batch/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/Reduce.h"
#include "text/Ascii.h"

namespace brv::batch {

namespace {

// One option that only the hosts have, not the option table: its long name, its one-letter
// form and whether a value follows (in the same argument after '=' or the letter, else in the
// next one).
struct THostOption
{
    std::string_view Name;
    char Letter;
    bool TakesValue;
    // When false, HostTakes refuses the row for the Window host, so its name and letter are
    // unknown there.
    bool OfWindow; // the window takes it too
    // false when the value is not one the option takes
    bool (*Apply)(TArguments&, const std::string&);
};

// An empty value, a leading '+', trailing characters, a number too large for int, or a count
// outside 1..MaxJobs returns false and leaves Jobs unset. For "8x", from_chars stops at 'x', so
// stop != end and it fails.
bool ApplyJobs(TArguments& arguments, const std::string& value)
{
    int jobs = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, jobs);
    if (value.empty() || value[0] == '+' || error != std::errc() || stop != end || jobs < 1 ||
        jobs > MaxJobs) {
        return false;
    }
    arguments.Jobs = jobs;
    return true;
}

bool ApplyFormat(TArguments& arguments, const std::string& value)
{
    // The names are compared exactly, so "JSON" is refused as a bad value.
    const std::pair<std::string_view, TOutputFormat> formats[] = {{"human", TOutputFormat::Human},
                                                                  {"tsv", TOutputFormat::Tsv},
                                                                  {"json", TOutputFormat::Json}};
    for (const auto& [name, format] : formats) {
        if (value == name) {
            arguments.Format = format;
            return true;
        }
    }
    return false;
}

// The flag lambdas return the true they assign, so a flag never fails. The output lambda stores
// even an empty value but then returns false.
const THostOption HostOptions[] = {
    {"help", 'h', false, true, [](TArguments& a, const std::string&) { return a.Help = true; }},
    {"version",
     '\0',
     false,
     true,
     [](TArguments& a, const std::string&) { return a.Version = true; }},
    {"settings",
     '\0',
     false,
     false,
     [](TArguments& a, const std::string&) { return a.Settings = true; }},
    {"jobs", 'j', true, false, ApplyJobs},
    {"dry-run",
     'n',
     false,
     false,
     [](TArguments& a, const std::string&) { return a.DryRun = true; }},
    {"output",
     'o',
     true,
     false,
     [](TArguments& a, const std::string& value) {
         a.OutputFolder = value;
         return !value.empty();
     }},
    {"format", '\0', true, false, ApplyFormat},
    {"use-settings",
     '\0',
     false,
     false,
     [](TArguments& a, const std::string&) { return a.UseSettings = true; }},
    {"restore",
     '\0',
     false,
     false,
     [](TArguments& a, const std::string&) { return a.Restore = true; }},
    {"force", '\0', false, false, [](TArguments& a, const std::string&) { return a.Force = true; }},
};

// Empty and "+" mean on and "-" means off. Anything else, such as the '*' of "-w*", is refused.
bool IsOnOffValue(std::string_view value)
{
    return value.empty() || value == "+" || value == "-";
}

// Reads the arguments one after the other; the first error ends the reading.
class TArgumentReader
{
public:
    TArgumentReader(std::span<const std::string> arguments, TArgumentHost host)
        : FArguments(arguments)
        , FHost(host)
    {}

    TArgumentReading Read()
    {
        bool optionsEnded = false;
        // FIndex is a member so that TakeHostOption can step past a value it took from the next
        // argument. The loop stops once an error is set.
        for (FIndex = 0; FIndex < FArguments.size() && !FResult.Error; ++FIndex) {
            const std::string& argument = FArguments[FIndex];
            // Only exactly "--help" or "--version" at index 0 is read as an option. Any other
            // first argument, "-x" included, is the path.
            if (FHost == TArgumentHost::Window && FIndex == 0) {
                if (argument.empty()) {
                    return {}; // a desktop entry's empty field: no unattended start
                }
                if (argument != "--help" && argument != "--version") {
                    FResult.Arguments.Path = argument; // always the path, whatever it looks like
                    continue;
                }
            }
            if (!optionsEnded && argument == "--") {
                optionsEnded = true;
            } else if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
                TakePath(argument);
            } else if (argument[1] == '-') {
                TakeLongOption(argument);
            } else {
                TakeShortOption(argument);
            }
        }
        return std::move(FResult);
    }

private:
    void Fail(TArgumentProblem problem, std::string argument)
    {
        FResult.Error = TArgumentError{problem, std::move(argument)};
    }

    void TakePath(const std::string& argument)
    {
        // the window's one path is its first argument
        if (FResult.Arguments.Path || FHost == TArgumentHost::Window) {
            Fail(TArgumentProblem::ExtraPath, argument);
        } else {
            FResult.Arguments.Path = argument;
        }
    }

    // The first switch for an option counts; a later one is still checked, then passed by.
    void TakeSwitch(const settings::TOptionRow& row, std::string value)
    {
        // Rows are matched by pointer into the option table, so "-w" and "--NAME" for the same row
        // count as one switch.
        const bool given = std::any_of(FResult.Arguments.Switches.begin(),
                                       FResult.Arguments.Switches.end(),
                                       [&](const TGivenSwitch& s) { return s.Row == &row; });
        if (!given) {
            FResult.Arguments.Switches.push_back({&row, std::move(value)});
        }
    }

    // The value of a host option: what follows in the argument itself, else the next argument.
    void TakeHostOption(const THostOption& option,
                        const std::string& argument,
                        std::optional<std::string> value)
    {
        std::string shown = argument;
        if (option.TakesValue && !value) {
            if (FIndex + 1 >= FArguments.size()) {
                return Fail(TArgumentProblem::MissingValue, argument);
            }
            value = FArguments[++FIndex];
            shown += " " + *value;
        } else if (!option.TakesValue && value) {
            return Fail(TArgumentProblem::BadValue, argument);
        }
        // The duplicate test comes after the form checks but before Apply. With "-j4 -j0", Jobs
        // stays 4 and the 0 is never checked.
        if (std::find(FSeen.begin(), FSeen.end(), &option) != FSeen.end()) {
            return; // the first counts
        }
        FSeen.push_back(&option);
        if (!option.Apply(FResult.Arguments, value.value_or(std::string()))) {
            Fail(TArgumentProblem::BadValue, shown);
        }
    }

    bool HostTakes(const THostOption& option) const
    {
        return FHost == TArgumentHost::Cli || option.OfWindow;
    }

    void TakeLongOption(const std::string& argument)
    {
        // The value is split off at the first '=', so "--output=a=b" gives the value "a=b".
        std::string_view name = std::string_view(argument).substr(2);
        std::optional<std::string> value;
        if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
            value = std::string(name.substr(equals + 1));
            name = name.substr(0, equals);
        }
        for (const THostOption& option : HostOptions) {
            if (HostTakes(option) && text::EqualsNoCase(name, option.Name)) {
                return TakeHostOption(option, argument, value);
            }
        }
        // "--max" takes no value. "--max=x" and "--max+" fall through to the table search.
        if (!value && text::EqualsNoCase(name, "max")) {
            FResult.Arguments.Max = true;
            return;
        }
        // "--NAME", "--NAME+" or "--NAME-"
        const std::string_view sign = !name.empty() && (name.back() == '+' || name.back() == '-')
                                          ? name.substr(name.size() - 1)
                                          : std::string_view();
        const std::string_view bare = name.substr(0, name.size() - sign.size());
        for (const settings::TOptionRow& row : settings::OptionTable) {
            // A value after '=' never matches a table row, and rows without a long name or without
            // an on/off Switch have no long form.
            if (value || row.LongName.empty() || row.Switch == nullptr) {
                continue;
            }
            if (text::EqualsNoCase(bare, row.LongName)) {
                return TakeSwitch(row, std::string(sign));
            }
            // "--no-NAME" is "--NAME-"
            if (sign.empty() && bare.size() > 3 && text::EqualsNoCase(bare.substr(0, 3), "no-") &&
                text::EqualsNoCase(bare.substr(3), row.LongName)) {
                return TakeSwitch(row, "-");
            }
        }
        Fail(TArgumentProblem::UnknownOption, argument);
    }

    void TakeShortOption(const std::string& argument)
    {
        // The letter is folded to lower case, so "-M" reads as "-m".
        const char letter = text::ToLowerAscii(argument[1]);
        std::string value = argument.substr(2);
        // "-y" is checked before the table, and its first form sets NoConfirm, as with the table
        // switches.
        if (letter == 'y') {
            if (!IsOnOffValue(value)) {
                return Fail(TArgumentProblem::BadValue, argument);
            }
            if (!FNoConfirmGiven) {
                FNoConfirmGiven = true;
                FResult.Arguments.NoConfirm = value != "-";
            }
            return;
        }
        for (const settings::TOptionRow& row : settings::OptionTable) {
            if (row.Letter == letter) {
                // Only on/off rows check the value. A text row keeps any text, an empty one
                // included.
                if (row.Switch != nullptr && !IsOnOffValue(value)) {
                    return Fail(TArgumentProblem::BadValue, argument);
                }
                return TakeSwitch(row, std::move(value));
            }
        }
        // Table letters are searched first, so a table row wins a letter that a host option also
        // has.
        for (const THostOption& option : HostOptions) {
            if (HostTakes(option) && option.Letter == letter) {
                return TakeHostOption(option,
                                      argument,
                                      value.empty() ? std::nullopt
                                                    : std::optional<std::string>(value));
            }
        }
        Fail(TArgumentProblem::UnknownOption, argument);
    }

    std::span<const std::string> FArguments;
    TArgumentHost FHost;
    std::size_t FIndex = 0;
    TArgumentReading FResult;
    // These point into the static HostOptions array, so they stay valid for the reader's whole
    // life.
    std::vector<const THostOption*> FSeen;
    bool FNoConfirmGiven = false;
};

} // namespace

TArgumentReading ReadArguments(std::span<const std::string> arguments, TArgumentHost host)
{
    return TArgumentReader(arguments, host).Read();
}

void ApplyGivenSwitches(const TArguments& arguments, settings::TProgramOptions& options)
{
    // The max reductions are applied first, so a switch given with --max can still turn one of
    // them off.
    if (arguments.Max) {
        options.Switches = engine::WithMaxReductions(std::move(options.Switches));
    }
    for (const TGivenSwitch& given : arguments.Switches) {
        if (given.Row->Switch != nullptr) {
            // On/off rows are turned off only by "-". Both "" and "+" turn them on.
            given.Row->Switch(options) = given.Value != "-";
        } else {
            given.Row->Text(options) = given.Value;
        }
    }
}

std::optional<TRunRequest> RequestOfArguments(const TArguments& arguments,
                                              IFileSystem& files,
                                              settings::TProgramOptions& options)
{
    if (!arguments.Path) {
        return std::nullopt;
    }
    TRunRequest request;
    request.Path = *arguments.Path;
    // Anything that is not an existing folder, including a path that does not exist, becomes a
    // file run.
    request.OptimizeFile = !files.FolderExists(request.Path);
    // The mask and the sub-folder choice are this run's; the stored ones stay.
    const std::string storedMask = options.MaskValue;
    const bool storedSubFolders = options.SubFolders;
    ApplyGivenSwitches(arguments, options);
    request.Masks = std::exchange(options.MaskValue, storedMask);
    request.SubFolders = std::exchange(options.SubFolders, storedSubFolders);
    // TakeOptions sees the options with the given switches applied and the stored mask and
    // sub-folder choice put back.
    request.TakeOptions(options);
    request.DryRun = arguments.DryRun;
    request.OutputFolder = arguments.OutputFolder.value_or("");
    request.Jobs = arguments.Jobs.value_or(1);
    return request;
}

} // namespace brv::batch
