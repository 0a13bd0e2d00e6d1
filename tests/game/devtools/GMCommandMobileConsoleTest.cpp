/*
 * Tests the command console by direct calls and by frames that draw it with ImGui. What is written
 * through Log reaches the console, which filters it by severity, divides it into pages of limitLog
 * entries and joins one page into a text. Execute adds the command and its answer to the same log.
 * Each test gets a fresh console in the Main scene, and a test that wants the window drawn has to
 * call MakeGui before it runs frames.
 */
#include "game/devtools/GMCommandMobileConsole.h"

#include <imgui.h>
#include "common/EngineFixture.h"
#include "engine/render/QualitySettings.h"

namespace {

class GMCommandMobileConsoleTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        mConsole = SceneManager::LoadScene("Main").CreateGameObject("GMCommand")->AddComponent<GMCommandMobileConsole>();
        // Entries logged while the scene was set up would shift the pages, so each test starts
        // from an empty log.
        mConsole->ClearLogs();
    }
    void TearDown() override
    {
        if (mGui) ImGui::DestroyContext(mGui);
        // The quality level is static and outlives the test, and a command such as "Quality 2"
        // changes it, so the last level is put back.
        QualitySettings::SetQualityLevel(static_cast<int>(QualitySettings::LEVELS.size()) - 1);
        EngineFixture::TearDown();
    }
    void MakeGui()
    {
        mGui = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without a file name ImGui neither loads nor saves window settings, so one run cannot
        // move the windows of the next.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(540.0f, 960.0f);
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // Called for its side effect: it builds the font atlas, which has to exist before a frame
        // starts. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        GMCommandMobileConsole::ApplySkin(0.5f);
    }
    static void LogLines(int count)
    {
        for (int i = 1; i <= count; ++i) Log::Info("line ", i);
    }

    GMCommandMobileConsole* mConsole = nullptr;
    ImGuiContext* mGui = nullptr;
};

std::string Lines(std::initializer_list<int> numbers, bool cut)
{
    std::string text;
    for (int n : numbers) text += (text.empty() ? "" : "\n") + std::string("line ") + std::to_string(n);
    return cut ? text + GMCommandMobileConsole::LIMIT_MARKER : text;
}

} // namespace

TEST_F(GMCommandMobileConsoleTest, PagesHoldLimitLogEntriesAndMarkACutLog)
{
    mConsole->limitLog = 3;
    LogLines(3);
    EXPECT_EQ(mConsole->PageText(), Lines({1, 2, 3}, false));     // all of it fits: nothing is cut
    LogLines(4);                                                  // lines 1…4 again: seven in all
    EXPECT_EQ(mConsole->GetPageCount(), 3);
    EXPECT_EQ(mConsole->PageText(), Lines({4}, true));            // following the newest page
    mConsole->PreviousPage();
    EXPECT_EQ(mConsole->PageText(), Lines({1, 2, 3}, true));
    mConsole->PreviousPage();
    mConsole->PreviousPage();                                     // no page before the first
    EXPECT_EQ(mConsole->GetPage(), 0);
    EXPECT_EQ(mConsole->PageText(), Lines({1, 2, 3}, true));
    mConsole->ClearLogs();
    EXPECT_EQ(mConsole->PageText(), "");
}

TEST_F(GMCommandMobileConsoleTest, FilterKeepsTheSeveritiesAsked)
{
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    using F = GMCommandMobileConsole::LOG_FILTER;
    struct Case { F filter; const char* shown; };
    // A filter is a lower bound: WARNING keeps warnings and errors. EXCEPTION still shows the
    // plain error, so the last two filters give the same text here.
    const Case CASES[] = {{F::VERBOSE, "i\nw\ne"}, {F::INFO, "i\nw\ne"}, {F::WARNING, "w\ne"}, {F::ERROR, "e"}, {F::EXCEPTION, "e"}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.shown);
        mConsole->SetFilter(c.filter);
        EXPECT_EQ(mConsole->PageText(), c.shown);
    }
}

TEST_F(GMCommandMobileConsoleTest, ExecutePrintsTheAnswerAndCloseFolds)
{
    EXPECT_EQ(mConsole->Execute("Quality 2"), "Quality now set to: Medium (2)");
    EXPECT_EQ(mConsole->PageText(), "> Quality 2\nQuality now set to: Medium (2)");
    mConsole->Execute("Nope");
    EXPECT_NE(mConsole->PageText().find("Unknown command \"Nope\""), std::string::npos);
    EXPECT_TRUE(mConsole->IsOpen());
    mConsole->Execute("close");
    EXPECT_FALSE(mConsole->IsOpen());
}

// The window is built through the GUI each frame it is shown; presses on it are its own, not the game's.
TEST_F(GMCommandMobileConsoleTest, BuildsItsWindowHeadlessAndOwnsPressesOnIt)
{
    mDriver.RunFrame(1.0f / 60.0f);                     // no GUI context: nothing is built, nothing breaks
    EXPECT_FALSE(mConsole->Covers(10.0f, 10.0f));
    MakeGui();
    LogLines(100);
    mDriver.RunFrames(2, 1.0f / 60.0f);
    // Only the two frames run since MakeGui count, as the earlier one had no context to be counted
    // in.
    EXPECT_EQ(ImGui::GetFrameCount(), 2);
    EXPECT_TRUE(mConsole->Covers(10.0f, 10.0f));
    EXPECT_FALSE(mConsole->Covers(10.0f, 900.0f));      // the game below the window
    ASSERT_NE(ImGui::GetDrawData(), nullptr);
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
    mConsole->SetOpen(false);                           // folded to its "Open GM" button, bottom left
    mDriver.RunFrames(2, 1.0f / 60.0f);                 // a window that fits its content sizes itself first
    EXPECT_FALSE(mConsole->Covers(10.0f, 10.0f));
    // The display is 960 high, so this point lies 25 above the bottom edge and 25 from the left.
    EXPECT_TRUE(mConsole->Covers(25.0f, 935.0f));
    mConsole->GetGameObject().SetActive(false);         // hidden: no GUI frame at all
    mDriver.RunFrame(1.0f / 60.0f);
    // Two frames with the window open and two with it folded make four; the hidden one adds none.
    EXPECT_EQ(ImGui::GetFrameCount(), 4);
}
