/*
 * Covers the popup offered when a song costs more than the player has. The setup raises the cell's
 * signal with a song and a place, then opens the popup; the tests leave it by its unlock button,
 * its back button or the back key and look at which videos were asked for.
 */
#include "game/screens/ShopFixture.h"

#include "engine/ui/Text.h"
#include "game/screens/PopupNoDiamond.h"
#include "game/session/SessionSeams.h"

class PopupNoDiamondTest : public ShopFixture {
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        mUnlockAds.videoAvailable = true;
        UseTestAds(*mGame, mUnlockAds);
        // A priced song the player cannot pay, as a cell finds it.
        mSong = mSongs->GetSong(1);
        mSong->Locked = true;
        mSong->Diamond = 150;
        // Raised before the popup is shown, so the song's name and the place "Result" are known
        // when it opens.
        SelectSong::onNoDiamond.Raise(mSong, "Result");
        mScreenViews->ShowPopup(PopupNoDiamond::NAME);
    }
    TestAds mUnlockAds;
    SongInfoPtr mSong;
};

TEST_F(PopupNoDiamondTest, UnlockHidesItAndAsksForTheSongsVideoFromItsPlace)
{
    Popup* popup = Shown(PopupNoDiamond::NAME);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->GetGameObject().GetComponent<PopupNoDiamond>()->TextMessage->GetText().find("NO AUDIO"),
              std::string::npos);
    ASSERT_TRUE(Press("NoDiamond/Unlock"));
    Frames(20);
    EXPECT_EQ(Shown(PopupNoDiamond::NAME), nullptr);
    ASSERT_EQ(mUnlockAds.videos.size(), 1u);
    EXPECT_EQ(mUnlockAds.videos[0].type, RewardType::UnlockSong);
    ASSERT_NE(mGame->GetCurrentRewardSongInfo(), nullptr);
    EXPECT_EQ(mGame->GetCurrentRewardSongInfo()->ID, "noaudio");
    EXPECT_EQ(mGame->GetSongLocation(), "Result");
}

TEST_F(PopupNoDiamondTest, BackAndTheBackKeyOnlyHideIt)
{
    ASSERT_TRUE(Press("NoDiamond/Back"));
    Frames(20);
    EXPECT_EQ(Shown(PopupNoDiamond::NAME), nullptr);
    // The button has already hidden the popup, so it is shown again for the back key.
    mScreenViews->ShowPopup(PopupNoDiamond::NAME);
    EXPECT_TRUE(mScreens.Popups->HideLastOnBack());
    Frames(20);
    EXPECT_EQ(Shown(PopupNoDiamond::NAME), nullptr);
    EXPECT_TRUE(mUnlockAds.videos.empty());
}
