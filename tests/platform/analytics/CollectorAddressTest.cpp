/*
 * Runs CollectorAddress::Resolve over a table of build and environment addresses and compares the
 * chosen URL with the expected one. An empty URL stands for no collector, and even then the choice
 * must carry a reason.
 */
#include "platform/analytics/CollectorAddress.h"

#include <gtest/gtest.h>

TEST(CollectorAddress, EnvironmentOverridesTheBuildAndOnlyHttpIsTaken)
{
    // nullopt is an unset variable, which lets the build's address through; an empty string counts
    // as set.
    struct Case { const char* name; std::string build; std::optional<std::string> environment; std::string url; };
    const Case CASES[] = {
        {"unset everywhere", "", std::nullopt, ""},
        {"build only", "http://127.0.0.1:9/c", std::nullopt, "http://127.0.0.1:9/c"},
        {"environment wins", "http://127.0.0.1:9/c", "https://collector.example/e", "https://collector.example/e"},
        {"set and empty switches the build's off", "http://127.0.0.1:9/c", "", ""},
        {"not http", "", "file:///tmp/x", ""},
        {"no scheme", "", "127.0.0.1:8080", ""},
        {"blank inside", "", "http://127.0.0.1/a b", ""},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const CollectorAddress::Choice choice = CollectorAddress::Resolve(c.build, c.environment);
        EXPECT_EQ(choice.url, c.url);
        EXPECT_FALSE(choice.why.empty());                          // the log always says where events go
    }
}
