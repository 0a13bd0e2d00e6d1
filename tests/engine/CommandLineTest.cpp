/*
 * Runs argument lists through one sample tool and compares the outcome, the exact error text and
 * the values left in the tool's fields. Tool builds the command line from a table whose entries
 * write into those fields, and Parse does this afresh for each call. Together the cases fix the
 * order of checks: arguments are judged from left to right, and only then is anything missing
 * reported.
 */
#include "engine/CommandLine.h"

#include <cstdint>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

using OUTCOME = CommandLine::OUTCOME;

// A small tool with every kind of entry: flags, text, a choice, numbers with and without a range, a required
// option, two operands and a check across options.
struct Tool {
    bool fast = false;
    // Starts true because --no-colour is the flag that stores false.
    bool colour = true;
    std::string mode = "plain";
    std::string name;
    // Outside the accepted 1 to 9, so a count never parsed cannot pass for a given one.
    int count = -1;
    uint32_t seed = 1;
    float at = -1.0f;
    int level = 0;
    std::string in, out;

    // The entries write into this object's fields and the check captures this, so the Tool must
    // outlive the CommandLine it returns.
    CommandLine Line(std::string_view version = "1.2.3")
    {
        using CL = CommandLine;
        // Names with dashes are options; IN and OUT are operands, filled in table order. The
        // trailing true makes --level required, and the function at the end checks rules that span
        // several options.
        return CommandLine(
            {"tool", "Copies IN to OUT.\n", version},
            {
                {"--fast", "", "go fast", CL::Flag(fast)},
                {"--no-colour", "", "plain output", CL::Flag(colour, false)},
                {"--mode", "KIND", "plain, fancy or raw", CL::Choice(mode, {"plain", "fancy", "raw"})},
                CL::Heading("Numbers"),
                {"--count", "N", "1 to 9", CL::Number(count, "1 to 9", 1, 9)},
                {"--seed", "N", "any seed", CL::Number(seed, "a whole number")},
                {"--at", "SECONDS", "when\nsecond line", CL::Number(at, "seconds", 0.0f)},
                {"--level", "N", "required", CL::Number(level, "a level"), true},
                {"--name", "TEXT", "", CL::Text(name)},
                {"IN", "", "", CL::Text(in)},
                {"OUT", "", "where to", CL::Text(out)},
            },
            [this]() -> std::string { return fast && mode == "raw" ? "--fast does not go with --mode raw" : ""; });
    }
};

OUTCOME Parse(Tool& tool, std::vector<std::string_view> args, std::string& error, std::string_view version = "1.2.3")
{
    // The CommandLine is a temporary; the parsed values survive because they are stored in tool.
    return tool.Line(version).Parse(args, error);
}

} // namespace

TEST(CommandLine, TakesEveryKindOfValueInEitherSpelling)
{
    Tool tool;
    std::string error;
    ASSERT_EQ(Parse(tool, {"--fast", "--no-colour", "--mode=fancy", "--count", "9", "--seed=4294967295", "--at", "2.5",
                           "--level", "-3", "--name", "x=y", "a.mid", "--", "-b.bin"},
                    error),
              OUTCOME::RUN)
        << error;
    EXPECT_TRUE(tool.fast);
    EXPECT_FALSE(tool.colour);
    EXPECT_EQ(tool.mode, "fancy");
    // 9 is the top of the range, so the bounds are inclusive.
    EXPECT_EQ(tool.count, 9);
    // The largest 32-bit unsigned value, 2^32 - 1; the error table below tries one more.
    EXPECT_EQ(tool.seed, 4294967295u);
    EXPECT_FLOAT_EQ(tool.at, 2.5f);
    EXPECT_EQ(tool.level, -3);                // a value may start with '-'
    EXPECT_EQ(tool.name, "x=y");              // only the option's own '=' splits
    EXPECT_EQ(tool.in, "a.mid");
    EXPECT_EQ(tool.out, "-b.bin");            // after "--" everything is an operand
}

TEST(CommandLine, UsageErrorsNameWhatWasWrong)
{
    struct Case {
        const char* name;
        std::vector<std::string_view> args;
        std::string error;
    };
    // Many rows also lack --level and the operands, yet expect the bad argument to be named: the
    // first error ends parsing before anything is checked as missing. Numbers sit just outside
    // their limits, such as 0 and 10 for 1 to 9. With a, b and c, the first two fill IN and OUT
    // and c is left over. The last row supplies everything required, so only the check across
    // options can fail.
    const Case CASES[] = {
        {"unknown option", {"--bogus", "a", "b"}, "unknown option '--bogus'"},
        {"unknown option with a value", {"--bogus=1"}, "unknown option '--bogus'"},
        {"single dash", {"-x"}, "unknown option '-x'"},
        {"not a number", {"--count", "abc"}, "--count takes 1 to 9, not 'abc'"},
        {"trailing text", {"--count", "3x"}, "--count takes 1 to 9, not '3x'"},
        {"below the range", {"--count", "0"}, "--count takes 1 to 9, not '0'"},
        {"above the range", {"--count=10"}, "--count takes 1 to 9, not '10'"},
        {"a fraction for a whole number", {"--count", "2.5"}, "--count takes 1 to 9, not '2.5'"},
        {"negative unsigned", {"--seed", "-1"}, "--seed takes a whole number, not '-1'"},
        {"past 32 bits", {"--seed", "4294967296"}, "--seed takes a whole number, not '4294967296'"},
        {"not finite", {"--at", "inf"}, "--at takes seconds, not 'inf'"},
        {"not a number at all", {"--at", "nan"}, "--at takes seconds, not 'nan'"},
        {"empty number", {"--count="}, "--count takes 1 to 9, not ''"},
        {"missing value", {"a", "b", "--level"}, "--level needs a value (N)"},
        {"value for a flag", {"--fast=yes"}, "--fast takes no value"},
        {"not a choice", {"--mode", "Fancy"}, "--mode takes plain, fancy or raw, not 'Fancy'"},
        {"empty text", {"--name", ""}, "--name needs a value, not an empty one"},
        {"one operand too many", {"--level", "1", "a", "b", "c"}, "unexpected argument 'c'"},
        {"missing operand", {"--level", "1", "a"}, "missing OUT"},
        {"missing required option", {"a", "b"}, "missing --level N"},
        {"options that do not go together", {"--fast", "--mode", "raw", "--level", "1", "a", "b"},
         "--fast does not go with --mode raw"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // A new tool for each row, or a --fast from one row would still be set in the next.
        Tool tool;
        std::string error;
        EXPECT_EQ(Parse(tool, c.args, error), OUTCOME::USAGE_ERROR);
        // Compares the whole message, so rewording an error in the parser means changing this
        // table too.
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLine, HelpAndVersionAnswerBeforeAnythingIsMissing)
{
    struct Case {
        const char* name;
        std::vector<std::string_view> args;
        std::string_view version;
        OUTCOME outcome;
    };
    // --help alone lacks --level and both operands but still answers HELP. In the fifth row the
    // count of 0 is refused before --help is reached. In the last, "--" turns --help into the IN
    // operand, which leaves OUT and --level missing.
    const Case CASES[] = {
        {"--help", {"--help"}, "1.2.3", OUTCOME::HELP},
        {"-h after an option", {"--fast", "-h"}, "1.2.3", OUTCOME::HELP},
        {"--version", {"--version"}, "1.2.3", OUTCOME::VERSION},
        {"no version to print", {"--version"}, "", OUTCOME::USAGE_ERROR},
        {"an error comes first", {"--count", "0", "--help"}, "1.2.3", OUTCOME::USAGE_ERROR},
        {"an operand named --help", {"--", "--help"}, "1.2.3", OUTCOME::USAGE_ERROR},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Tool tool;
        std::string error;
        // Only the outcome is compared here; the error text goes unchecked.
        EXPECT_EQ(Parse(tool, c.args, error, c.version), c.outcome);
    }
}

TEST(CommandLine, HelpListsTheTableInGroupsWithItsTextsInOneColumn)
{
    Tool tool;
    // The texts start at column 16: an indent of 2, the widest entry "--at SECONDS" at 12, and a
    // gap of 2; a second line of text is indented to match. --name and IN have no text and get no
    // row, though IN still stands in the usage line, as does the required --level. Rows after a
    // heading stay in its group, which is why OUT is listed under Numbers. The help and version
    // rows are not in the tool's table; CommandLine adds them.
    EXPECT_EQ(tool.Line().Help(),
              "usage: tool [options] --level N IN OUT\n"
              "\n"
              "Copies IN to OUT.\n"
              "\n"
              "  --fast        go fast\n"
              "  --no-colour   plain output\n"
              "  --mode KIND   plain, fancy or raw\n"
              "\n"
              "Numbers:\n"
              "  --count N     1 to 9\n"
              "  --seed N      any seed\n"
              "  --at SECONDS  when\n"
              "                second line\n"
              "  --level N     required\n"
              "  OUT           where to\n"
              "\n"
              "  -h, --help    this text\n"
              "  --version     print the name and the version, then quit\n");
    EXPECT_EQ(tool.Line().Version(), "tool 1.2.3");
}
