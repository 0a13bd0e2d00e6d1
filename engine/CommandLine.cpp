/*
 * Matches command line arguments against a table of options, operands and headings, and hands each
 * value to its entry's setter. A setter returns an empty string when it accepts the value,
 * otherwise the reason, which Parse puts after the entry's name. Once the arguments are read,
 * Parse looks for missing entries and runs the program's own check; ParseOrExitCode turns the
 * outcome into output and an exit code. Help is laid out from the same table. Setters write as
 * parsing goes, so targets may already have changed when an error is returned.
 */
#include "engine/CommandLine.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::string_view HELP_NAME = "--help";
constexpr std::string_view HELP_ALIAS = "-h";
constexpr std::string_view VERSION_NAME = "--version";
constexpr size_t COLUMN_GAP = 2;

// The name alone decides an entry's kind: empty is a heading, a leading '-' an option, anything
// else an operand.
bool IsOperand(const CommandLine::Option& option) { return !option.name.empty() && option.name[0] != '-'; }
bool IsHeading(const CommandLine::Option& option) { return option.name.empty(); }

std::string Label(const CommandLine::Option& option)
{
    std::string label(option.name);
    if (!option.argument.empty()) label.append(" ").append(option.argument);
    return label;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// One help row: the label, then the help text from `column` on, continuation lines under its first.
void AppendRow(std::string& out, std::string_view label, std::string_view help, size_t column)
{
    std::string row = "  " + std::string(label);
    // resize would also cut a label longer than `column`, so the caller must pass a column wider
    // than its longest label.
    row.resize(column, ' ');
    for (char c : help) {
        row += c;
        if (c == '\n') row.append(column, ' ');
    }
    out += row + "\n";
}

} // namespace

CommandLine::CommandLine(Program program, std::vector<Option> table, Check check)
    : mProgram(program), mTable(std::move(table)), mCheck(std::move(check))
{
}

// [SECTION] Table entries

CommandLine::Setter CommandLine::Flag(bool& target, bool value)
{
    // The setter holds a reference, so the target must outlive the table. The argument is ignored,
    // and `value` lets an option switch something off as well as on.
    return [&target, value](std::string_view) {
        target = value;
        return std::string();
    };
}

CommandLine::Setter CommandLine::Text(std::string& target)
{
    return [&target](std::string_view value) -> std::string {
        // An empty value can come from "--name=" or from an empty argument.
        if (value.empty()) return "needs a value, not an empty one";
        target = value;
        return {};
    };
}

CommandLine::Setter CommandLine::Choice(std::string& target, std::vector<std::string_view> choices)
{
    // The list is moved into the setter, but its views still point at the caller's characters,
    // which must live as long.
    return [&target, choices = std::move(choices)](std::string_view value) -> std::string {
        if (std::find(choices.begin(), choices.end(), value) != choices.end()) {
            target = value;
            return {};
        }
        std::string list;
        // Three choices a, b and c read "a, b or c".
        for (size_t i = 0; i < choices.size(); ++i)
            list.append(i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ").append(choices[i]);
        return "takes " + list + ", not " + Quoted(value);
    };
}

// [SECTION] Parsing

const CommandLine::Option* CommandLine::Find(std::string_view name) const
{
    // Names must match in full, with no abbreviations; if two options share a name, the first is
    // found.
    for (const Option& option : mTable)
        if (!IsHeading(option) && !IsOperand(option) && option.name == name) return &option;
    return nullptr;
}

CommandLine::OUTCOME CommandLine::Parse(std::span<const std::string_view> args, std::string& error) const
{
    // The pointers stay valid because parsing does not change the table.
    std::vector<const Option*> taken;       // options given and operands filled, to find what is missing
    auto nextOperand = mTable.begin();
    bool onlyOperands = false;

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Only the first "--" is dropped; after it even "-x" or a second "--" fills an operand.
        if (!onlyOperands && arg == "--") {
            onlyOperands = true;
            continue;
        }
        // A lone "-" is an operand: the usual name of the standard input.
        if (onlyOperands || arg.size() < 2 || arg[0] != '-') {
            // Operands are filled in table order: the search resumes after the last one filled and
            // skips options and headings between them.
            nextOperand = std::find_if(nextOperand, mTable.end(), IsOperand);
            if (nextOperand == mTable.end()) {
                error = "unexpected argument " + Quoted(arg);
                return OUTCOME::USAGE_ERROR;
            }
            const Option& operand = *nextOperand++;
            if (std::string why = operand.set(arg); !why.empty()) {
                error = std::string(operand.name) + " " + why;
                return OUTCOME::USAGE_ERROR;
            }
            taken.push_back(&operand);
            continue;
        }
        // Returns at once: later arguments are not read and missing entries not reported, though
        // an error in an earlier argument comes first.
        if (arg == HELP_NAME || arg == HELP_ALIAS) return OUTCOME::HELP;
        // Without a version the name gets no special treatment and is looked up in the table like
        // the rest.
        if (!mProgram.version.empty() && arg == VERSION_NAME) return OUTCOME::VERSION;

        // Only long options split, and at the first '=': "--set=a=b" gives the name "--set" and
        // the value "a=b". With npos, substr below returns the whole argument.
        const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        const Option* option = Find(name);
        if (!option) {
            error = "unknown option " + Quoted(name);
            return OUTCOME::USAGE_ERROR;
        }
        std::string_view value;
        if (option->argument.empty()) {
            if (equals != std::string_view::npos) {
                error = std::string(name) + " takes no value";
                return OUTCOME::USAGE_ERROR;
            }
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so in "--out --help" the value is
            // "--help" and no help is shown.
            value = args[++i];
        } else {
            error = std::string(name) + " needs a value (" + std::string(option->argument) + ")";
            return OUTCOME::USAGE_ERROR;
        }
        // A repeated option calls its setter again; with the setters above the last value wins.
        if (std::string why = option->set(value); !why.empty()) {
            error = std::string(name) + " " + why;
            return OUTCOME::USAGE_ERROR;
        }
        taken.push_back(option);
    }

    for (const Option& option : mTable) {
        // Operands are mandatory whatever their `required` says; options only when marked.
        if (!IsOperand(option) && !option.required) continue;
        // Compared by address, so each table entry must itself have been used.
        if (std::find(taken.begin(), taken.end(), &option) == taken.end()) {
            error = "missing " + Label(option);
            return OUTCOME::USAGE_ERROR;
        }
    }
    // Runs last, when the setters have finished, so it can weigh options against each other.
    if (mCheck) {
        error = mCheck();
        if (!error.empty()) return OUTCOME::USAGE_ERROR;
    }
    return OUTCOME::RUN;
}

CommandLine::OUTCOME CommandLine::Parse(int argc, char** argv, std::string& error) const
{
    std::vector<std::string_view> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, error);
}

std::optional<int> CommandLine::ParseOrExitCode(int argc, char** argv) const
{
    std::string error;
    switch (Parse(argc, argv, error)) {
    case OUTCOME::RUN: return std::nullopt;
    case OUTCOME::HELP: std::fputs(Help().c_str(), stdout); return 0;
    case OUTCOME::VERSION: std::printf("%s\n", Version().c_str()); return 0;
    case OUTCOME::USAGE_ERROR: return ReportUsageError(mProgram.name, error);
    }
    // The four outcomes all return above; this gives any other value a result.
    return EXIT_USAGE;
}

int CommandLine::ReportUsageError(std::string_view program, std::string_view why)
{
    // Views need not end in a null character, so the length goes along as the precision, which
    // printf takes as an int.
    std::fprintf(stderr, "error: %.*s (see %.*s --help)\n", static_cast<int>(why.size()), why.data(),
                 static_cast<int>(program.size()), program.data());
    return EXIT_USAGE;
}

// [SECTION] Help

std::string CommandLine::Help() const
{
    std::string out = "usage: " + std::string(mProgram.name);
    // Looks at the table only: the built-in help and version options do not bring up "[options]".
    const bool anyOptional = std::any_of(mTable.begin(), mTable.end(), [](const Option& option) {
        return !IsHeading(option) && !IsOperand(option) && !option.required;
    });
    if (anyOptional) out += " [options]";
    for (const Option& option : mTable)
        if (option.required && !IsOperand(option)) out += " " + Label(option);
    for (const Option& option : mTable)
        if (IsOperand(option)) out += " " + std::string(option.name);
    out += "\n";
    if (!mProgram.about.empty()) {
        out += "\n" + std::string(mProgram.about);
        if (!mProgram.about.ends_with('\n')) out += "\n";
    }

    const std::string helpLabel = std::string(HELP_ALIAS) + ", " + std::string(HELP_NAME);
    size_t width = helpLabel.size();
    if (!mProgram.version.empty()) width = std::max(width, VERSION_NAME.size());
    for (const Option& option : mTable)
        if (!IsHeading(option)) width = std::max(width, Label(option).size());
    // Two spaces of indent, the longest label, then the gap: if "--output FILE" (13 characters) is
    // the longest, help starts at column 17.
    const size_t column = 2 + width + COLUMN_GAP;

    bool startGroup = true;         // the first row after the about text or a heading opens a paragraph
    for (const Option& option : mTable) {
        if (IsHeading(option)) {
            // A heading writes its own blank line, so the row after it must not add another.
            out += "\n" + std::string(option.help) + ":\n";
            startGroup = false;
            continue;
        }
        if (option.help.empty()) continue;      // an operand the usage line explains well enough
        if (startGroup) out += "\n";
        startGroup = false;
        AppendRow(out, Label(option), option.help, column);
    }
    out += "\n";
    AppendRow(out, helpLabel, "this text", column);
    // Listed under the same condition on which Parse accepts it.
    if (!mProgram.version.empty()) AppendRow(out, VERSION_NAME, "print the name and the version, then quit", column);
    return out;
}

std::string CommandLine::Version() const { return std::string(mProgram.name) + " " + std::string(mProgram.version); }
