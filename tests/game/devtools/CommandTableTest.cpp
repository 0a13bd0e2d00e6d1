/*
 * Takes a CommandTable from registration to answer: Add stores a callable under a name with its
 * parameter names and a detail text, and Run parses a line, picks an overload, converts the
 * parameters and returns the callable's text. Bad lines and exceptions are expected back as text
 * too, so a caller can print whatever Run returns. FinishRegistration reports the commands whose
 * parameter types cannot be converted, and Help lists the registered signatures.
 */
#include "game/devtools/CommandTable.h"

#include <stdexcept>
#include <gtest/gtest.h>
#include "engine/LogCapture.h"

namespace {
// A parameter type the table has no conversion for. Its name turns up in the expected warning.
struct Unconvertible {};

// Puts all five converted values into one string, so a single comparison covers every type.
// Decimals are fixed: 1.5 gives 1.50, and the vector (1 2) gives 1.0,2.0.
std::string Format(const std::string& s, int i, float f, bool b, glm::vec2 v)
{
    char text[128];
    std::snprintf(text, sizeof(text), "%s|%d|%.2f|%d|%.1f,%.1f", s.c_str(), i, f, b ? 1 : 0, v.x, v.y);
    return text;
}

// Accepts the text anywhere inside an entry, so a longer message around it still counts.
bool Logged(const LogCapture& log, std::string_view text)
{
    for (const LogCapture::Entry& e : log.Snapshot())
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}
}

TEST(CommandTable, ConvertsParametersToEachType)
{
    CommandTable table;
    table.Add("All", {"s", "i", "f", "b", "v"}, "", [](const std::string& s, int i, float f, bool b, glm::vec2 v) {
        return Format(s, i, f, b, v);
    });
    struct Case { const char* line; const char* answer; };
    const Case CASES[] = {
        {"All word 3 1.5 true (1 2)", "word|3|1.50|1|1.0,2.0"},
        {"All \"two words\" -4 +2 yes (0.5 -3)", "two words|-4|2.00|1|0.5,-3.0"},
        {"All [nested text] 0 0 on (1 1)", "nested text|0|0.00|1|1.0,1.0"},
        {"All x 1 1 1 (1 1)", "x|1|1.00|1|1.0,1.0"},
        {"All x 1 1 FALSE (1 1)", "x|1|1.00|0|1.0,1.0"},
        {"All x 1 1 no (1 1)", "x|1|1.00|0|1.0,1.0"},
        {"All x 1 1 off (1 1)", "x|1|1.00|0|1.0,1.0"},
        {"All x 1 1 0 (1 1)", "x|1|1.00|0|1.0,1.0"},
        {"all x 1 1 0 (1 1)", "x|1|1.00|0|1.0,1.0"},          // names match whatever the case
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(table.Run(c.line), c.answer);
    }
}

TEST(CommandTable, RefusesParametersThatDoNotConvert)
{
    CommandTable table;
    table.Add("Int", {"i"}, "", [](int i) { return std::to_string(i); });
    table.Add("Bool", {"b"}, "", [](bool b) { return std::string(b ? "T" : "F"); });
    table.Add("Vec", {"v"}, "", [](glm::vec2 v) { return std::to_string(v.x); });
    table.Add("Text", {"s"}, "", [](const std::string& s) { return s; });
    // Among the reasons to refuse: a fraction or trailing letters for an int, too few or too many
    // parameters, a list where a single value is wanted, 99999999999 being beyond a 32-bit int,
    // and vectors without exactly two numbers.
    const char* LINES[] = {"Int 2.5", "Int 12abc", "Int", "Int 1 2", "Int (1)", "Int 99999999999", "Bool maybe",
                           "Bool 2", "Vec 1", "Vec (1)", "Vec (1 2 3)", "Vec (a 2)", "Text (a b)"};
    for (const char* line : LINES) {
        SCOPED_TRACE(line);
        const std::string name = CommandParser::Parse(line).name;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the answer begins with this text. The parameters printed after it differ from line
        // to line and are not compared.
        EXPECT_EQ(table.Run(line).rfind("Could not find matching parameter list for command \"" + name + "\"", 0), 0u);
    }
}

TEST(CommandTable, RunsTheFirstOverloadThatFits)
{
    CommandTable table;
    table.Add("Show", {}, "", [] { return std::string("none"); });
    table.Add("Show", {"n"}, "", [](int n) { return "int " + std::to_string(n); });
    table.Add("Show", {"s"}, "", [](const std::string& s) { return "text " + s; });
    // Accepts the same lines as the int overload above, which shows that the order of registration
    // decides and that a later overload does not replace an earlier one.
    table.Add("Show", {"n"}, "", [](int) { return std::string("never: an earlier int fits first"); });
    struct Case { const char* line; const char* answer; };
    // The word seven fails as an int and falls through to the text overload. Quotes do not force
    // text: "7" still converts to an int, and that overload comes first.
    const Case CASES[] = {{"Show", "none"}, {"Show 7", "int 7"}, {"Show seven", "text seven"}, {"Show \"7\"", "int 7"}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(table.Run(c.line), c.answer);
    }
    EXPECT_EQ(table.Run("Show 1 2"), "Could not find matching parameter list for command \"Show\" with parameters (1 2)");
}

TEST(CommandTable, UnknownEmptyAndThrowingLinesAnswerWithoutRaising)
{
    CommandTable table;
    table.Add("Boom", {}, "", []() -> std::string { throw std::runtime_error("it broke"); });
    table.Add("Fine", {}, "", [] { return std::string("ok"); });
    LogCapture log;
    EXPECT_EQ(table.Run("Nope 1"), "Unknown command \"Nope\"");
    EXPECT_EQ(table.Run("   "), "");
    EXPECT_TRUE(Logged(log, "Input command are empty"));
    EXPECT_EQ(table.Run("Boom"), "ERROR: it broke");
    EXPECT_EQ(table.Run("Fine"), "ok");                   // still usable after a throw
}

TEST(CommandTable, CommandsWithUnsupportedParametersAreLeftOutAndNamedOnce)
{
    CommandTable table;
    table.Add("Good", {"n"}, "", [](int n) { return std::to_string(n); });
    // One parameter without a conversion is enough to leave the command out, although the int
    // beside it would convert.
    table.Add("Odd", {"thing", "n"}, "", [](Unconvertible, int) { return std::string(); });
    LogCapture log;
    const std::optional<std::string> warning = table.FinishRegistration();
    ASSERT_TRUE(warning);
    EXPECT_EQ(*warning, std::string(CommandTable::UNSUPPORTED_WARNING) + "Odd(Unconvertible thing, int n)\n");
    EXPECT_TRUE(Logged(log, "WARNING!"));
    EXPECT_FALSE(table.FinishRegistration());             // once
    EXPECT_EQ(table.Run("Odd x 1"), "Unknown command \"Odd\"");
    EXPECT_EQ(table.Run("Good 3"), "3");
}

TEST(CommandTable, HelpListsSignaturesAndDetails)
{
    CommandTable table;
    // The type in the signature comes from the callable and the name from the list, which gives
    // "int level". Where the detail text is empty, as for Check, the colon is dropped too.
    table.Add("Quality", {"level"}, "Sets it", [](int) { return std::string(); });
    table.Add("Check", {}, "", [] { return std::string(); });
    EXPECT_EQ(table.Help(), "Quality(int level) : Sets it\nCheck()");
    EXPECT_EQ(table.Help("quality"), "Quality(int level) : Sets it");
    EXPECT_EQ(table.Help("Missing"), "Unknown command \"Missing\"");
}
