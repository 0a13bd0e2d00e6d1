#include "platform/DeviceInfo.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <gtest/gtest.h>

namespace {

// Sets or clears one environment variable for the test's length.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name)) mOld = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mOld) setenv(mName, mOld->c_str(), 1);
        else unsetenv(mName);
    }

private:
    const char* mName;
    std::optional<std::string> mOld;
};

} // namespace

TEST(DeviceInfo, SystemLanguageIsNamedFromTheFirstLocaleVariableSet)
{
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* language;
    };
    const Case CASES[] = {
        {nullptr, nullptr, "en_US.UTF-8", "English"},
        {nullptr, nullptr, "de", "German"},
        {nullptr, nullptr, "pt_BR@euro", "Portuguese"},
        {nullptr, "fr_FR.UTF-8", "en_US.UTF-8", "French"},
        {"ja_JP.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", "Japanese"},
        {"", nullptr, "vi_VN", "Vietnamese"},             // an empty variable counts as unset
        {nullptr, nullptr, "C.UTF-8", "Unknown"},
        {nullptr, nullptr, "eng", "Unknown"},               // a longer code is another language
        {nullptr, nullptr, nullptr, "Unknown"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.lang ? c.lang : "(no LANG)");
        const ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        EXPECT_EQ(DeviceInfo::SystemLanguage(), c.language);
    }
}
