/*
 * Finds and runs the command for a console line. Run parses the line, then tries the commands of
 * that name in the order they were added; each one's invoke converts the parameters through the
 * From functions here, and a single failed conversion makes it answer nothing, which sends Run on
 * to the next. Commands are added first, then FinishRegistration reports those whose parameter
 * types have no conversion.
 */
#include "game/devtools/CommandTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include "engine/Log.h"

namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

bool IsWord(const CommandArg& arg) { return arg.kind == CommandArg::KIND::TEXT || arg.kind == CommandArg::KIND::QUOTED; }

template <typename T> std::optional<T> Number(const CommandArg& arg)
{
    if (!IsWord(arg) || arg.text.empty()) return std::nullopt;
    const char* first = arg.text.data();
    const char* last = first + arg.text.size();
    if (*first == '+') ++first;                       // from_chars takes no plus sign
    T value{};
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be used up: for an int, "2.5" stops at the point and is refused, as is a
    // number too large for the type. A lone "+" leaves nothing to read and fails too.
    if (error != std::errc() || end != last) return std::nullopt;
    return value;
}

} // namespace

// [SECTION] Conversions

std::optional<std::string> ArgConversion<std::string>::From(const CommandArg& arg)
{
    // A list keeps its content in `items`, not in `text`. Nested text is accepted, so a command
    // can take another command line as a string.
    if (arg.kind == CommandArg::KIND::LIST) return std::nullopt;
    return arg.text;
}

std::optional<int> ArgConversion<int>::From(const CommandArg& arg) { return Number<int>(arg); }

std::optional<float> ArgConversion<float>::From(const CommandArg& arg) { return Number<float>(arg); }

std::optional<bool> ArgConversion<bool>::From(const CommandArg& arg)
{
    // Other words, "2" among them, are refused rather than read as true, which leaves them to a
    // later command of the same name.
    if (!IsWord(arg)) return std::nullopt;
    const std::string word = Lower(arg.text);
    if (word == "1" || word == "yes" || word == "on" || word == "true") return true;
    if (word == "0" || word == "no" || word == "off" || word == "false") return false;
    return std::nullopt;
}

std::optional<glm::vec2> ArgConversion<glm::vec2>::From(const CommandArg& arg)
{
    if (arg.kind != CommandArg::KIND::LIST || arg.items.size() != 2) return std::nullopt;
    const std::optional<float> x = Number<float>(arg.items[0]), y = Number<float>(arg.items[1]);
    if (!x || !y) return std::nullopt;
    return glm::vec2(*x, *y);
}

// [SECTION] The table

std::string CommandTable::SignatureText(const std::string& name, const std::vector<std::string>& params)
{
    std::string out = name + "(";
    for (size_t i = 0; i < params.size(); ++i) out += (i ? ", " : "") + params[i];
    return out + ")";
}

std::string CommandTable::HelpLine(const Command& command)
{
    std::string line = SignatureText(command.name, command.params);
    if (!command.detail.empty()) line += " : " + command.detail;
    return line;
}

std::optional<std::string> CommandTable::FinishRegistration()
{
    // mWarned is set only once there is something to report, so a call that finds nothing does not
    // use up the one warning.
    if (mWarned || mUnsupported.empty()) return std::nullopt;
    mWarned = true;
    std::string text(UNSUPPORTED_WARNING);
    for (const std::string& signature : mUnsupported) text += signature + "\n";
    Log::Warning(text);
    return text;
}

std::string CommandTable::Run(std::string_view line) const
{
    const ParsedCommand parsed = CommandParser::Parse(line);
    if (parsed.name.empty()) {
        Log::Info(EMPTY_LOG);
        return {};
    }
    const std::string key = Lower(parsed.name);
    bool known = false;
    // The order of adding decides between commands of one name: if a string version comes before
    // an int version, "5" goes to the string one. A command must not add to this table while it
    // runs, since growing mCommands could move the entries under this loop.
    for (const Command& command : mCommands) {
        if (Lower(command.name) != key) continue;
        known = true;
        try {
            // An empty text is still an answer and ends the search; only nullopt moves on to the
            // next command.
            if (std::optional<std::string> answer = command.invoke(parsed.args)) return *answer;
        } catch (const std::exception& e) {
            // An exception ends the search as well, so no later command of the name runs after one
            // that failed midway.
            return std::string("ERROR: ") + e.what();
        } catch (...) {
            return "ERROR: the command failed";
        }
    }
    if (!known) return "Unknown command \"" + parsed.name + "\"";
    // Reached when the name exists but no parameter list fitted; the parameters are shown as they
    // were parsed, which tells a quoted text from a list.
    return "Could not find matching parameter list for command \"" + parsed.name + "\" with parameters (" +
           CommandParser::Describe(parsed.args) + ")";
}

std::string CommandTable::Help() const
{
    std::string text;
    for (const Command& command : mCommands) text += (text.empty() ? "" : "\n") + HelpLine(command);
    return text;
}

std::string CommandTable::Help(std::string_view name) const
{
    const std::string key = Lower(name);
    std::string text;
    for (const Command& command : mCommands)
        if (Lower(command.name) == key) text += (text.empty() ? "" : "\n") + HelpLine(command);
    return text.empty() ? "Unknown command \"" + std::string(name) + "\"" : text;
}
