/*
 * Works the cheat panel, built by its real builder on a bare UI root, and checks what its buttons
 * copy, switch and erase. The fixture gives it a settings store in a temporary folder, a clipboard
 * that writes to a list and a fixed instance id. That id comes back through a cloud task and then
 * the main-thread queue, so showing the panel also drains both, in that order. The flags it
 * switches are global and are put back after each test.
 */
#include "game/screens/Cheat.h"

#include <string>
#include <vector>
#include "common/TempDir.h"
#include "common/TestCatalogue.h"
#include "common/UiFixture.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/Config.h"
#include "game/core/DoOnMainThread.h"
#include "game/data/ProfileMgr.h"
#include "game/data/ShopMgr.h"
#include "game/data/SongMgr.h"
#include "platform/Clipboard.h"
#include "platform/analytics/CloudAnalytics.h"
#include "platform/cloud/CloudTasks.h"

namespace {

// One run of the game's data over a settings store; a new one over the same store is a restart.
struct Profile {
    SongMgr songs;
    ShopMgr shop;
    ProfileMgr profile;
    explicit Profile(SettingsStore& store)
    {
        // Init comes last, when the profile has its song list, shop and store to work from. Songs
        // and shop are declared before the profile, so they also outlive it.
        profile.SongMgr = &songs;
        profile.ShopMgr = &shop;
        profile.SetSettingsStore(&store);
        songs.LoadSong(TestCatalogue::SONGS);
        profile.Init();
    }
};

class CheatTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        ASSERT_TRUE(mStore.Open(mDir.File("settings.db")));
        Clipboard::SetWriter([this](std::string_view text) {
            mCopied.emplace_back(text);
            return true;
        });
        CloudAnalytics::SetInstanceIdResult(CloudAnalytics::TaskStatus::COMPLETED, "instance-42");
        mCheat = Cheat::Build(Root());
        mCheat->Store = &mStore;
    }
    void TearDown() override
    {
        Clipboard::SetWriter(nullptr);
        Config::IS_AUTO_PLAY = false;
        Config::IS_TEST_BUILD = false;
        // Tasks are finished first, since they may queue work for this thread, and the queue is
        // emptied before the base fixture is torn down.
        CloudTasks::WaitAll();
        DoOnMainThread::RunQueued();
        UiFixture::TearDown();
    }
    void Show()
    {
        mCheat->GetGameObject().SetActive(true);
        CloudTasks::WaitAll();               // the instance id's answer, then its hand-over to this thread
        DoOnMainThread::RunQueued();
    }
    void Hide() { mCheat->GetGameObject().SetActive(false); }

    TempDir mDir;
    SettingsStore mStore;
    Cheat* mCheat = nullptr;
    std::vector<std::string> mCopied;
};

} // namespace

TEST_F(CheatTest, ShownTwiceACopyCopiesOnce)
{
    Show();
    Hide();
    Show();
    // A second Show must not leave the first one's click handlers connected as well: with both in
    // place one click would copy twice, and the list would hold 2.
    for (int slot = 0; slot < Cheat::LABEL_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        mCopied.clear();
        mCheat->CopyButtons[static_cast<size_t>(slot)]->Click();
        ASSERT_EQ(mCopied.size(), 1u);
        EXPECT_EQ(mCopied[0], mCheat->GetCopyText(slot));
    }
    EXPECT_EQ(mCheat->GetCopyText(0), "instance-42");
    EXPECT_EQ(mCheat->Labels[0]->GetText(), "instance-42");
    Hide();
    mCopied.clear();
    mCheat->CopyButtons[0]->Click();                // hidden: disconnected
    EXPECT_TRUE(mCopied.empty());
}

TEST_F(CheatTest, AnInstanceIdRequestThatFailsLeavesTheLabelEmpty)
{
    for (CloudAnalytics::TaskStatus status : {CloudAnalytics::TaskStatus::FAULTED, CloudAnalytics::TaskStatus::CANCELED}) {
        SCOPED_TRACE(static_cast<int>(status));
        CloudAnalytics::SetInstanceIdResult(status);
        Show();
        EXPECT_EQ(mCheat->GetCopyText(0), "");
        // The placeholder belongs to the label alone; the text to copy stays empty.
        EXPECT_EQ(mCheat->Labels[0]->GetText(), "(none)");
        Hide();
    }
}

TEST_F(CheatTest, SwitchesFlipTheirFlagAndSaySo)
{
    Show();
    struct Case { Button* button; bool* flag; const char* on; const char* off; Text* label; };
    const Case CASES[] = {
        {mCheat->ButtonAutoPlay, &Config::IS_AUTO_PLAY, "AUTO PLAY ON", "AUTO PLAY OFF", mCheat->TextAutoPlay},
        {mCheat->ButtonTestBuild, &Config::IS_TEST_BUILD, "TEST BUILD ON", "TEST BUILD OFF", mCheat->TextTestBuild},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.on);
        ASSERT_FALSE(*c.flag);
        c.button->Click();
        EXPECT_TRUE(*c.flag);
        EXPECT_EQ(c.label->GetText(), c.on);
        c.button->Click();
        EXPECT_FALSE(*c.flag);
        EXPECT_EQ(c.label->GetText(), c.off);
    }
}

TEST_F(CheatTest, ClearProfileMakesTheNextStartAFirstLaunch)
{
    {
        Profile first(mStore);
        ASSERT_TRUE(first.profile.FirstLaunch());
        first.profile.SetFirstLaunch(false);
    }
    Profile running(mStore);
    ASSERT_FALSE(running.profile.FirstLaunch());
    // A key that is no part of the profile, to show that the clearing reaches beyond it.
    mStore.SetInt("some_counter", 3);
    mCheat->ProfileMgr = &running.profile;
    Show();
    mCheat->ButtonClearProfile->Click();
    EXPECT_FALSE(mStore.HasKey(ProfileMgr::KEY_PROFILES));
    EXPECT_FALSE(mStore.HasKey("some_counter"));
    // If this change were saved, the cleared store would hold a profile again, and the next start
    // could read a count of 5 and no first launch. The 0 and the first launch below show that the
    // running game's record stays out of the store.
    running.profile.SetImportSongCount(5);           // the running game changes its record afterwards
    Profile next(mStore);
    EXPECT_TRUE(next.profile.FirstLaunch());
    EXPECT_EQ(next.profile.ImportSongCount(), 0);
}
