// The rating popup built by its real builder over a real profile: the stars, the submit label, and what a submit
// does with each rating (the profile marked as rated, the store page opened for five stars only).
#include <string>
#include <vector>
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "engine/ui/PopupDatabase.h"
#include "engine/ui/Text.h"
#include "game/screens/DataFixture.h"
#include "game/screens/PopupRate.h"
#include "game/screens/ScreensFixture.h"
#include "platform/Browser.h"

// Opened pages are collected in mOpened instead of reaching a browser, so a test can compare the
// exact list of addresses.
class PopupRateTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        mData.Make(*mScene, R"([{"ID":"normal","Style":0,"Locked":false}])");
        BuildScreens();
        PopupRate::Register(*mPopups, mData.profile);
        Browser::SetOpener([this](std::string_view url) {
            mOpened.emplace_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        // The opener captures this fixture and is held outside it, so it is removed before the
        // fixture goes away.
        Browser::SetOpener(nullptr);
        ScreensFixture::TearDown();
    }

    PopupRate* ShowRate()
    {
        Popup* popup = mPopups->Show(PopupRate::NAME);
        Frames(15);
        return popup ? popup->GetComponent<PopupRate>() : nullptr;
    }
    // Counts the filled stars that are switched on; the empty ones beneath are not looked at.
    static int FilledStars(const PopupRate& rate)
    {
        int filled = 0;
        for (const Button* star : rate.ButtonStarFg) filled += star->GetGameObject().IsActiveSelf() ? 1 : 0;
        return filled;
    }

    DataFixture mData;
    std::vector<std::string> mOpened;
};

// Taps are star positions from 0, so a tap on 1 gives two stars and a tap on 4 gives five. A later
// tap replaces the choice: after five, the third filled star brings the count back to 3, and the
// store page stays closed. Submitting without a star hides the popup but leaves the profile
// unrated.
TEST_F(PopupRateTest, SubmitRatesAnyChosenStarAndOpensTheStorePageForFiveOnly)
{
    struct Case { const char* name; std::vector<int> taps; bool filledLayer; int filled; bool rated; bool store; };
    const Case CASES[] = {
        {"no star", {}, false, 0, false, false},
        {"two stars", {1}, false, 2, true, false},
        {"five stars", {4}, false, 5, true, true},
        {"five, then one", {4, 0}, true, 1, true, false},
        {"the filled third star", {4, 2}, true, 3, true, false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // The cases share one profile, so the mark left by the previous submit is taken back.
        mData.profile->SetIsAlreadyRate(false);
        mOpened.clear();
        PopupRate* rate = ShowRate();
        ASSERT_NE(rate, nullptr);
        // Every showing starts with nothing chosen, even right after a case that filled five
        // stars.
        EXPECT_EQ(rate->GetStar(), -1);
        EXPECT_EQ(FilledStars(*rate), 0);
        const std::string sceneLabel(rate->SubmitText->GetText());
        for (size_t i = 0; i < c.taps.size(); ++i) {
            // A later tap lands on the filled star when one shows there.
            const size_t star = static_cast<size_t>(c.taps[i]);
            Button* button = i > 0 && c.filledLayer ? rate->ButtonStarFg[star] : rate->ButtonStarBg[star];
            button->Click();
        }
        EXPECT_EQ(FilledStars(*rate), c.filled);
        EXPECT_EQ(rate->SubmitText->GetText(), c.taps.empty() ? sceneLabel : std::string(PopupRate::SUBMIT_LABEL));
        rate->ButtonSubmit->Click();              // the popup goes away with it
        Frames(15);
        EXPECT_FALSE(mPopups->IsVisible(PopupRate::NAME));
        EXPECT_EQ(mData.profile->IsAlreadyRate(), c.rated);
        // Looks at the saved text as well, since the mark must reach the store and not just the
        // profile in memory.
        EXPECT_EQ(mData.store.GetString("profiles").find("\"IsAlreadyRate\":true") != std::string::npos, c.rated);
        EXPECT_EQ(mOpened, c.store ? std::vector<std::string>{std::string(Links::STORE_URL_ANDROID)} : std::vector<std::string>{});
    }
}

// An empty link holds back the page but not the rating: the profile is still marked.
TEST_F(PopupRateTest, FiveStarsWithoutAStorePageRateAndOpenNothing)
{
    PopupRate* rate = ShowRate();
    ASSERT_NE(rate, nullptr);
    rate->AndroidStoreLink.clear();
    rate->SelectStar(4);
    rate->Submit();
    EXPECT_TRUE(mData.profile->IsAlreadyRate());
    EXPECT_TRUE(mOpened.empty());
}
