/*
 * Turns a console line into a name and parameters, scanning from left to right. Parse cuts off the
 * first word and gives the rest to ParseArgs, which picks each parameter's kind by its first
 * character and calls itself for the inside of a round list. SkipBlanks and Quoted move the
 * caller's position just past what they read, so the next step can start there. The Describe
 * functions go the other way, for messages.
 */
#include "game/devtools/CommandParser.h"

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

void SkipBlanks(std::string_view text, size_t& at)
{
    while (at < text.size() && IsBlank(text[at])) ++at;
}

// From the opening quote at `at`: the text up to the closing quote, \" read as a quote.
CommandArg Quoted(std::string_view text, size_t& at)
{
    CommandArg arg{CommandArg::KIND::QUOTED, {}, {}};
    for (++at; at < text.size(); ++at) {
        const char ch = text[at];
        // Only \" is an escape; a backslash before another character is kept, so "a\b" reads as
        // a\b.
        if (ch == '\\' && at + 1 < text.size() && text[at + 1] == '"') {
            arg.text += '"';
            ++at;
        } else if (ch == '"') {
            ++at;
            return arg;
        } else {
            arg.text += ch;
        }
    }
    return arg;
}

// From the opening bracket at `at`: the position just past its partner, skipping quoted texts and nested pairs
// of any kind, or the end of the text.
size_t PastClosing(std::string_view text, size_t at)
{
    // The closers still awaited, innermost last. Only the innermost one counts: in (a [b) c] d)
    // the first round closer is skipped and the list ends at the last one.
    std::vector<char> closers;
    for (; at < text.size(); ++at) {
        const char ch = text[at];
        if (ch == '"') {
            // Called only to move `at`, its result dropped, so a bracket inside quotes, as in (a
            // ")" b), closes nothing.
            Quoted(text, at);
            --at;                        // the loop steps past the closing quote
            continue;
        }
        if (ch == '(') closers.push_back(')');
        else if (ch == '[') closers.push_back(']');
        else if (ch == '{') closers.push_back('}');
        else if (!closers.empty() && ch == closers.back()) {
            closers.pop_back();
            if (closers.empty()) return at + 1;
        }
    }
    return text.size();
}

// The inside of the pair opened at `open`, ending before `end` (its closer, when there is one).
std::string_view Inside(std::string_view text, size_t open, size_t end, char closer)
{
    // For "(a b)" `open` is 0 and `end` is 5, so `last` is 4 and the inside is "a b". A lone "("
    // gives an empty inside.
    const size_t last = end > open + 1 && text[end - 1] == closer ? end - 1 : end;
    return text.substr(open + 1, last - open - 1);
}

char CloserOf(char opener) { return opener == '(' ? ')' : opener == '[' ? ']' : '}'; }

} // namespace

std::vector<CommandArg> CommandParser::ParseArgs(std::string_view text)
{
    std::vector<CommandArg> args;
    size_t at = 0;
    for (SkipBlanks(text, at); at < text.size(); SkipBlanks(text, at)) {
        const char ch = text[at];
        if (ch == '"') {
            args.push_back(Quoted(text, at));
        } else if (ch == '(' || ch == '[' || ch == '{') {
            const size_t end = PastClosing(text, at);
            const std::string_view inside = Inside(text, at, end, CloserOf(ch));
            if (ch == '(') args.push_back({CommandArg::KIND::LIST, {}, ParseArgs(inside)});
            else args.push_back({CommandArg::KIND::NESTED, std::string(inside), {}});
            at = end;
        } else {
            // A plain word ends only at a blank, so quotes and brackets within it are ordinary
            // characters: a(b c) gives the two words a(b and c).
            const size_t start = at;
            while (at < text.size() && !IsBlank(text[at])) ++at;
            args.push_back({CommandArg::KIND::TEXT, std::string(text.substr(start, at - start)), {}});
        }
    }
    return args;
}

ParsedCommand CommandParser::Parse(std::string_view line)
{
    size_t at = 0;
    SkipBlanks(line, at);
    const size_t start = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    // A blank line gives an empty name and no parameters; CommandTable::Run tests for that.
    return {std::string(line.substr(start, at - start)), ParseArgs(line.substr(at))};
}

std::string CommandParser::Describe(const CommandArg& arg)
{
    switch (arg.kind) {
    case CommandArg::KIND::TEXT: return arg.text;
    case CommandArg::KIND::QUOTED: {
        std::string out = "\"";
        for (char ch : arg.text) out += ch == '"' ? std::string("\\\"") : std::string(1, ch);
        return out + "\"";
    }
    case CommandArg::KIND::LIST: return "(" + Describe(arg.items) + ")";
    // Text read from curly brackets also comes back in square ones, as NESTED does not store which
    // pair it had.
    case CommandArg::KIND::NESTED: return "[" + arg.text + "]";
    }
    return arg.text;
}

std::string CommandParser::Describe(const std::vector<CommandArg>& args)
{
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) out += (i ? " " : "") + Describe(args[i]);
    return out;
}
