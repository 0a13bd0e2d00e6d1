// CommandLine — a program's options as one table (name, argument, help line, what it sets) that both parses the
// arguments and writes the --help text, so the two never drift apart. The game and every songc sub-command use it,
// so all of them answer a usage error, --help and --version the same way.
#pragma once
#include <charconv>
#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class CommandLine {
public:
    static constexpr int EXIT_USAGE = 2;     // an unknown option, a bad or missing value: the shells' convention

    // Takes an option's value (empty for a flag). Answers "" when taken, else why not, worded to follow the
    // option's name: "takes 0 to 4, not '7'".
    using Setter = std::function<std::string(std::string_view value)>;
    // Runs once every argument is taken: answers "" or why the options do not go together.
    using Check = std::function<std::string()>;

    struct Option {
        std::string_view name;       // "--seed"; a name without a leading '-' is an operand ("FILE"): required,
                                     // taken in table order
        std::string_view argument;   // the value's placeholder ("N", "DIR"); empty for a flag
        std::string_view help;       // each '\n' starts a continuation line under the first
        Setter set;                  // empty only in a heading
        bool required = false;       // an option that must be given (operands always must)
    };

    struct Program {
        std::string_view name;       // as the user types it: "tumbleroo", "songc notes"
        std::string_view about;      // paragraphs between the usage line and the options; may be empty
        std::string_view version = {};  // printed by --version; empty: there is no --version
    };

    enum class OUTCOME { RUN, HELP, VERSION, USAGE_ERROR };

    // The table is kept by the parser: its setters write into variables that must outlive it.
    CommandLine(Program program, std::vector<Option> table, Check check = {});

    // [SECTION] Table entries
    static Option Heading(std::string_view title) { return Option{{}, {}, title, {}}; }  // heads the rows below it
    static Setter Flag(bool& target, bool value = true);
    static Setter Text(std::string& target);                 // any text but the empty one
    static Setter Choice(std::string& target, std::vector<std::string_view> choices);
    // A whole number or, for floating point, a finite decimal number, from min to max; `what` words the range
    // for the error ("0 to 4", "a whole number of songs").
    template <typename T> static Setter Number(T& target, std::string what, T min = std::numeric_limits<T>::lowest(),
                                               T max = std::numeric_limits<T>::max());

    // [SECTION] Parsing
    // Parses the arguments that follow the program's name; on USAGE_ERROR `error` says what was wrong, on one line.
    // Arguments are taken in order and the first error stops the parse. "--name=value" equals "--name value"; a
    // value may start with '-'; after "--" every argument is an operand.
    OUTCOME Parse(std::span<const std::string_view> args, std::string& error) const;
    // argv as main() has it: argv[0] is the program's (or sub-command's) name and is skipped.
    OUTCOME Parse(int argc, char** argv, std::string& error) const;
    // Parses main()'s arguments and, unless the program should run, prints what they asked for and answers the exit
    // code: the help or the version on stdout and 0, or one "error:" line on stderr and EXIT_USAGE.
    std::optional<int> ParseOrExitCode(int argc, char** argv) const;

    // [SECTION] Help
    std::string Help() const;        // the usage line, the about text and every row of the table, grouped
    std::string Version() const;     // "<name> <version>"

    // One "error: <why> (see <program> --help)" line on stderr; answers EXIT_USAGE.
    static int ReportUsageError(std::string_view program, std::string_view why);

private:
    const Option* Find(std::string_view name) const;

    Program mProgram;
    std::vector<Option> mTable;
    Check mCheck;
};

template <typename T> CommandLine::Setter CommandLine::Number(T& target, std::string what, T min, T max)
{
    static_assert(std::is_arithmetic_v<T> && !std::same_as<T, bool>);
    return [&target, what = std::move(what), min, max](std::string_view value) -> std::string {
        T parsed{};
        const char* end = value.data() + value.size();
        const auto [ptr, ec] = std::from_chars(value.data(), end, parsed);
        bool ok = !value.empty() && ec == std::errc() && ptr == end && parsed >= min && parsed <= max;
        if constexpr (std::floating_point<T>) ok = ok && std::isfinite(parsed);
        if (!ok) return "takes " + what + ", not '" + std::string(value) + "'";
        target = parsed;
        return {};
    };
}
