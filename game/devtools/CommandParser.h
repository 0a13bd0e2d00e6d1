// CommandParser — splits a console line into the command's name and its parameters. Parameters are separated by
// blanks; "a quoted text" runs to the next quote without a backslash before it (\" inside is a plain quote);
// (a list) holds parameters parsed by the same rules; [a text] or {a text} (nesting allowed) is kept whole as a
// nested command text. An unclosed quote, list or bracket runs to the end of the line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CommandArg {
    enum class KIND : int32_t { TEXT, QUOTED, LIST, NESTED };

    KIND kind = KIND::TEXT;
    std::string text;                 // TEXT, QUOTED (unescaped), NESTED (inside the outer brackets)
    std::vector<CommandArg> items;    // LIST

    bool operator==(const CommandArg&) const = default;
};

struct ParsedCommand {
    std::string name;
    std::vector<CommandArg> args;
};

namespace CommandParser {
// The parameters of `text`, in order.
std::vector<CommandArg> ParseArgs(std::string_view text);
// The first blank-separated word is the name; what follows, the parameters.
ParsedCommand Parse(std::string_view line);
// How a parameter reads back in a message: quoted texts re-quoted, lists in parentheses, nested texts in brackets.
std::string Describe(const CommandArg& arg);
std::string Describe(const std::vector<CommandArg>& args);
}
