/*
 * Checks how a command line is cut into a name and parameters of different kinds, and that
 * parameters can be written back as text. The small helpers build the expected parameters, so each
 * row of the table can spell out a whole tree. The second test feeds the output of Describe into
 * ParseArgs again, so the two have to agree on quotes, escapes and brackets.
 */
#include "game/devtools/CommandParser.h"

#include <gtest/gtest.h>

namespace {
CommandArg Text(const char* text) { return {CommandArg::KIND::TEXT, text, {}}; }
CommandArg Quoted(const char* text) { return {CommandArg::KIND::QUOTED, text, {}}; }
CommandArg Nested(const char* text) { return {CommandArg::KIND::NESTED, text, {}}; }
// Fills the items and leaves the text empty. Items are parameters themselves, so a list can hold
// further lists.
CommandArg List(std::vector<CommandArg> items) { return {CommandArg::KIND::LIST, {}, std::move(items)}; }
}

TEST(CommandParser, SplitsALineIntoNameAndParameters)
{
    struct Case { const char* name; const char* line; const char* command; std::vector<CommandArg> args; };
    const Case CASES[] = {
        {"name only", "Help", "Help", {}},
        {"blanks around and between", "  Quality   2  ", "Quality", {Text("2")}},
        {"tabs separate too", "Quality\t2\t3", "Quality", {Text("2"), Text("3")}},
        {"blank line", "   ", "", {}},
        {"quoted text keeps its blanks", "Say \"hello there\" now", "Say", {Quoted("hello there"), Text("now")}},
        {"escaped quote inside", R"(Say "a \"b\" c")", "Say", {Quoted("a \"b\" c")}},
        {"empty quotes", "Say \"\"", "Say", {Quoted("")}},
        {"unclosed quote runs to the end", "Say \"open end", "Say", {Quoted("open end")}},
        {"a list", "Move (1 2.5)", "Move", {List({Text("1"), Text("2.5")})}},
        {"nested lists", "Put (1 (2 3) \"x y\")", "Put", {List({Text("1"), List({Text("2"), Text("3")}), Quoted("x y")})}},
        {"empty list", "Put ()", "Put", {List({})}},
        {"square brackets keep the text", "Run [Help Quality] 1", "Run", {Nested("Help Quality"), Text("1")}},
        {"curly brackets nest", "Run {a {b} [c]} d", "Run", {Nested("a {b} [c]"), Text("d")}},
        {"a bracket inside quotes does not close", "Run [say \"]\" ok]", "Run", {Nested("say \"]\" ok")}},
        {"unclosed bracket runs to the end", "Run [a b", "Run", {Nested("a b")}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const ParsedCommand parsed = CommandParser::Parse(c.line);
        EXPECT_EQ(parsed.name, c.command);
        EXPECT_EQ(parsed.args, c.args);
    }
}

TEST(CommandParser, DescribeReadsBackAsParsed)
{
    // Already in the form Describe writes, since the texts are compared exactly. Nested text uses
    // square brackets here: curly ones parse to the same kind, so Describe could not give both
    // back unchanged.
    const char* line = R"(1 "a \"q\"" (2 (3)) [x y])";
    const std::vector<CommandArg> args = CommandParser::ParseArgs(line);
    EXPECT_EQ(CommandParser::Describe(args), line);
    EXPECT_EQ(CommandParser::ParseArgs(CommandParser::Describe(args)), args);
}
