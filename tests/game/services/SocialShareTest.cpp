/*
 * Checks the text shared for a score and the moment it reaches the clipboard. The fixture installs
 * a writer that appends each text to mClipboard, so the tests run frames by hand and watch when an
 * entry appears.
 */
#include "game/services/SocialShare.h"

#include <gtest/gtest.h>
#include "common/EngineFixture.h"
#include "game/config/Links.h"
#include "platform/Clipboard.h"

namespace {

class SocialShareTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        SceneManager::LoadScene("Main");
        Clipboard::SetWriter([this](std::string_view text) {
            mClipboard.emplace_back(text);
            return true;
        });
    }
    void TearDown() override
    {
        // The writer captures this fixture, so it is taken out before mClipboard is destroyed.
        Clipboard::SetWriter({});
        EngineFixture::TearDown();
    }
    std::vector<std::string> mClipboard;
};

} // namespace

TEST_F(SocialShareTest, TheScoreGoesBetweenTheWordsWithTheStoreLink)
{
    struct Case { int score; const char* text; };
    const Case CASES[] = {
        {0, "New High Score 0!! Can you beat this Tumbleroo Master? https://store.test/app"},
        {1234567, "New High Score 1234567!! Can you beat this Tumbleroo Master? https://store.test/app"},
    };
    SocialShare* share = SocialShare::Instance();
    share->StoreLinkAndroid = "https://store.test/app";
    // The iOS link differs, so the expected texts show that the Android one is used.
    share->StoreLinkIos = "https://store.test/ios-only";
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(share->ShareText(c.score), c.text);
    }
}

TEST_F(SocialShareTest, ShareReachesTheClipboardAtTheEndOfTheFrame)
{
    SocialShare* share = SocialShare::Instance();
    share->Share(42);
    EXPECT_TRUE(mClipboard.empty());                 // the press's frame is drawn first
    mDriver.RunFrame(0.02f);
    EXPECT_EQ(mClipboard, (std::vector<std::string>{share->ShareText(42)}));
    // No link was set in this test, so the text must carry the built-in one.
    EXPECT_NE(mClipboard[0].find(std::string(Links::STORE_URL_ANDROID)), std::string::npos);
    // A device with no clipboard only logs: the share raises nothing.
    Clipboard::SetWriter({});
    share->Share(7);
    mDriver.RunFrame(0.02f);
    // Still the one entry from score 42.
    EXPECT_EQ(mClipboard.size(), 1u);
}
