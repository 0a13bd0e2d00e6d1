// GMCommandMobileConsole — the developer console (see GMCommandMobileConsole.h).
// Index: [SECTION] Life cycle · Operations · Log pages · Window
#include "game/devtools/GMCommandMobileConsole.h"

#include <algorithm>
#include <cstdio>
#include <imgui.h>
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/devtools/Layout.h"

namespace {

const ImVec4 INFO_COLOR(0.93f, 0.91f, 1.0f, 1.0f);
const ImVec4 WARNING_COLOR(1.0f, 0.84f, 0.35f, 1.0f);
const ImVec4 ERROR_COLOR(1.0f, 0.45f, 0.52f, 1.0f);

const ImVec4& ColorOf(LogSeverity severity)
{
    switch (severity) {
    case LogSeverity::INFO: return INFO_COLOR;
    case LogSeverity::WARNING: return WARNING_COLOR;
    case LogSeverity::ERROR: return ERROR_COLOR;
    }
    return INFO_COLOR;
}

// BuildWindow casts an index here to LOG_FILTER, so the names must keep the enum's order: index 2
// is WARNING.
constexpr const char* FILTER_NAMES[] = {"Verbose", "Info", "Warning", "Error", "Exception"};
constexpr float WINDOW_SHARE = 0.58f;        // of the screen's height, from its top

} // namespace

// [SECTION] Life cycle

void GMCommandMobileConsole::ApplySkin(float scale)
{
    ImGuiStyle style;                       // from the defaults each time: sizes are scaled once
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 14.0f;
    style.ChildRounding = 10.0f;
    style.FrameRounding = 12.0f;
    style.GrabRounding = 12.0f;
    style.WindowPadding = ImVec2(14.0f, 12.0f);
    style.FramePadding = ImVec2(12.0f, 9.0f);
    style.ItemSpacing = ImVec2(10.0f, 10.0f);
    style.WindowBorderSize = 0.0f;
    style.ScrollbarSize = 18.0f;
    ImVec4* c = style.Colors;
    c[ImGuiCol_WindowBg] = ImVec4(0.12f, 0.05f, 0.29f, 0.93f);        // the sky's deepest violet
    c[ImGuiCol_TitleBg] = c[ImGuiCol_TitleBgActive] = ImVec4(0.35f, 0.24f, 0.85f, 1.0f);
    c[ImGuiCol_FrameBg] = ImVec4(0.05f, 0.02f, 0.14f, 0.75f);
    c[ImGuiCol_FrameBgHovered] = ImVec4(0.20f, 0.12f, 0.45f, 0.85f);
    c[ImGuiCol_FrameBgActive] = ImVec4(0.26f, 0.16f, 0.55f, 0.9f);
    c[ImGuiCol_Button] = ImVec4(0.55f, 0.42f, 1.0f, 0.9f);
    c[ImGuiCol_ButtonHovered] = ImVec4(0.64f, 0.53f, 1.0f, 1.0f);
    c[ImGuiCol_ButtonActive] = ImVec4(0.91f, 0.27f, 0.49f, 1.0f);    // the pink of the game's buttons
    c[ImGuiCol_CheckMark] = ImVec4(1.0f, 0.84f, 0.35f, 1.0f);
    c[ImGuiCol_Separator] = ImVec4(0.55f, 0.42f, 1.0f, 0.5f);
    c[ImGuiCol_ScrollbarGrab] = ImVec4(0.55f, 0.42f, 1.0f, 0.8f);
    c[ImGuiCol_TextSelectedBg] = ImVec4(0.91f, 0.27f, 0.49f, 0.5f);
    // The sizes above fit scale 0.5, where the factor is 1; at scale 1 it is 2 and the window
    // padding becomes 28 by 24. This has to follow the size settings, or they would stay unscaled.
    style.ScaleAllSizes(scale * 2.0f);
    ImGui::GetStyle() = style;
}

// Until this runs mCapture is null, which is why ClearLogs and RefreshEntries test it.
void GMCommandMobileConsole::Awake() { mCapture = std::make_unique<LogCapture>(); }

// Shown (the backquote key, the start-up's object): the window opens with the command line ready.
void GMCommandMobileConsole::OnEnable()
{
    mIsOpen = true;
    mFocusInput = true;
}

void GMCommandMobileConsole::Update()
{
    // Counted before the context check, so the rate is kept up without a GUI too; unscaled time
    // keeps it true when game time is slowed.
    mFpsTime += Time::UnscaledDeltaTime();
    ++mFpsFrames;
    if (mFpsTime >= FPS_REFRESH) {
        // Divides by the time that really passed, as the last frame usually overshoots the
        // interval: 31 frames in 0.52 s read 59.6.
        mFps = static_cast<float>(mFpsFrames) / mFpsTime;
        mFpsTime = 0.0f;
        mFpsFrames = 0;
    }
    if (!ImGui::GetCurrentContext()) return;
    ImGui::NewFrame();
    BuildWindow();
    ImGui::Render();
}

// [SECTION] Operations

std::string GMCommandMobileConsole::Execute(const std::string& line)
{
    // Folding is the window's state, so this word never reaches the command table; the match is
    // exact and nothing is logged.
    if (line == "close") {
        mIsOpen = false;
        return {};
    }
    if (!line.empty()) Log::Info("> ", line);
    std::string answer = mCommands.Run(line);
    if (!answer.empty()) Log::Info(answer);
    mFollow = true;          // the answer is at the end of the log
    return answer;
}

void GMCommandMobileConsole::ClearLogs()
{
    if (mCapture) mCapture->Clear();
    mPage = 0;
    mFollow = true;
}

void GMCommandMobileConsole::SetFilter(LOG_FILTER filter)
{
    // Without this, choosing the current filter again would turn following on and throw a reader
    // on an earlier page to the end.
    if (filter == mFilter) return;
    mFilter = filter;
    mDirty = true;
    mFollow = true;
}

void GMCommandMobileConsole::SetShowFull(bool full)
{
    mShowFull = full;
    // Stack traces change a page's text but not which entries pass the filter, so mShown stays
    // valid and only the cached text goes.
    mPageText.clear();
}

void GMCommandMobileConsole::NextPage()
{
    mPageText.clear();
    mPage = std::min(mPage + 1, GetPageCount() - 1);
    // Following resumes only on the last page: with 3 pages, going from index 0 to 1 leaves it
    // off, and new lines do not move the page.
    mFollow = mPage == GetPageCount() - 1;
}

void GMCommandMobileConsole::PreviousPage()
{
    mPageText.clear();
    mPage = std::max(mPage - 1, 0);
    mFollow = mPage == GetPageCount() - 1;
}

// [SECTION] Log pages

bool GMCommandMobileConsole::Passes(LOG_FILTER filter, LogSeverity severity)
{
    // The engine log's lines are info, warning or error; exceptions are logged as errors.
    switch (filter) {
    case LOG_FILTER::VERBOSE: case LOG_FILTER::INFO: return true;
    case LOG_FILTER::WARNING: return severity != LogSeverity::INFO;
    case LOG_FILTER::ERROR: case LOG_FILTER::EXCEPTION: return severity == LogSeverity::ERROR;
    }
    return true;
}

// Brings the entries, the filtered positions and the page into step, in that order, since each is
// derived from the one before. With no change in log or filter it stops after the version
// comparison.
void GMCommandMobileConsole::RefreshEntries()
{
    if (mCapture && mCapture->Version() != mVersion) {
        mVersion = mCapture->Version();
        mEntries = mCapture->Snapshot();
        mDirty = true;
        mScrollToEnd = mFollow;
    }
    if (!mDirty) return;
    mDirty = false;
    mShown.clear();
    for (size_t i = 0; i < mEntries.size(); ++i)
        if (Passes(mFilter, mEntries[i].severity)) mShown.push_back(i);
    const int pages = PageCount();
    // A page that is not following is kept but clamped, since a narrower filter can leave fewer:
    // index 4 in a list now 2 pages long becomes 1.
    mPage = mFollow ? pages - 1 : std::min(mPage, pages - 1);
    mPageText.clear();
}

int GMCommandMobileConsole::GetPageCount()
{
    RefreshEntries();
    return PageCount();
}

int GMCommandMobileConsole::PageCount() const
{
    // A limit of zero would divide by zero and a negative one would turn into a huge unsigned
    // number, so anything below 1 counts as 1.
    const size_t limit = static_cast<size_t>(std::max(limitLog, 1));
    // Rounds up: at 60 a page, 60 entries give 119 / 60 = 1 page and 61 give 2. An empty list
    // still has 1 page, so the last index is never below 0.
    return std::max(1, static_cast<int>((mShown.size() + limit - 1) / limit));
}

const std::string& GMCommandMobileConsole::PageText()
{
    RefreshEntries();
    // Empty text stands for "not made yet", so whatever changes the page, the entries or the stack
    // trace option has to clear it.
    if (!mPageText.empty()) return mPageText;
    const size_t limit = static_cast<size_t>(std::max(limitLog, 1));
    const size_t first = static_cast<size_t>(mPage) * limit, last = std::min(first + limit, mShown.size());
    for (size_t i = first; i < last; ++i) {
        const LogCapture::Entry& e = mEntries[mShown[i]];
        if (i > first) mPageText += '\n';
        mPageText += e.text;
        if (mShowFull && !e.stackTrace.empty()) mPageText += "\n" + e.stackTrace;
    }
    // Tests the whole filtered count, not what follows this page: with 61 entries at 60 a page,
    // the second page ends with the marker too.
    if (mShown.size() > limit) mPageText += LIMIT_MARKER;
    return mPageText;
}

bool GMCommandMobileConsole::Covers(float x, float y) const
{
    // The right and bottom edges are outside, so the all-zero rectangle before the first build
    // covers no point.
    return x >= mRect[0] && y >= mRect[1] && x < mRect[0] + mRect[2] && y < mRect[1] + mRect[3];
}

// [SECTION] Window

void GMCommandMobileConsole::BuildWindow()
{
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImGuiWindowFlags fixed = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings;
    if (!mIsOpen) {
        // The bottom left corner covers the least of the screens: the HUD's corners are taken at the top.
        const ImVec2 padding = ImGui::GetStyle().WindowPadding;
        // The pivot (0, 1) makes this point the window's bottom left corner, so the window grows
        // upwards from it.
        ImGui::SetNextWindowPos(ImVec2(padding.x, display.y - padding.y), ImGuiCond_Always, ImVec2(0.0f, 1.0f));
        ImGui::Begin("##OpenGM", nullptr, fixed | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize);
        if (ImGui::Button("Open GM")) {
            mIsOpen = true;
            mFocusInput = true;
        }
    } else {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(display.x, display.y * WINDOW_SHARE), ImGuiCond_Always);
        ImGui::Begin(TITLE, nullptr, fixed);
        const float gap = ImGui::GetStyle().ItemSpacing.x;
        {
            Layout::Horizontal row;
            const char* execute = "Excecute Command";
            const float buttonWidth = ImGui::CalcTextSize(execute).x + 2.0f * ImGui::GetStyle().FramePadding.x;
            Layout::Next();
            // The field takes what the button and the gap leave: 500 of room with a 160 button and
            // a gap of 10 gives 330. The floor of 40 keeps it usable on a very narrow window.
            ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - buttonWidth - gap, 40.0f));
            if (mFocusInput) {
                // Focus goes to the next item made, so this must come right before the input
                // field; clearing the flag stops it from taking the focus every frame.
                ImGui::SetKeyboardFocusHere();
                mFocusInput = false;
            }
            bool run = ImGui::InputTextWithHint("##command", "command, e.g. Help", mInput.data(), mInput.size(),
                                                ImGuiInputTextFlags_EnterReturnsTrue);
            if (run) mFocusInput = true;           // Enter keeps the line ready for the next command
            Layout::Next();
            // The button is on the left of the || so that it is still drawn in the frame where
            // Enter already set run.
            run = ImGui::Button(execute) || run;
            if (run) {
                Execute(mInput.data());
                mInput.fill('\0');
            }
        }
        {
            Layout::Horizontal row;
            Layout::Next();
            if (ImGui::Button("Clear Logs")) ClearLogs();
            Layout::Next();
            if (ImGui::Button("Show Logs Normal")) SetShowFull(false);
            Layout::Next();
            if (ImGui::Button("Show Logs Full  ")) SetShowFull(true);
            Layout::Next();
            // The rest of the open window is still built this frame; the folded button appears
            // from the next one.
            if (ImGui::Button("Close GM")) mIsOpen = false;
        }
        // The options flow onto a second line on a narrow screen.
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted("Show Log option:");
        const ImGuiStyle& style = ImGui::GetStyle();
        const float right = ImGui::GetWindowContentRegionMax().x;
        for (int i = 0; i < 5; ++i) {
            const float width = ImGui::GetFrameHeight() + style.ItemInnerSpacing.x + ImGui::CalcTextSize(FILTER_NAMES[i]).x;
            ImGui::SameLine();
            // The cursor is already on the shared line here, so an option that would not fit is
            // sent down: at 450 with a width of 90 it would end at 540, past a right edge of 500.
            if (ImGui::GetCursorPosX() + width > right) ImGui::NewLine();
            if (ImGui::RadioButton(FILTER_NAMES[i], mFilter == static_cast<LOG_FILTER>(i))) SetFilter(static_cast<LOG_FILTER>(i));
        }
        // The buttons above may have cleared the log or changed the filter, so the page numbers
        // and lines below are brought up to date first.
        RefreshEntries();
        {
            Layout::Horizontal row;
            {
                // The inner braces end the disabled state before the page label, which would
                // otherwise be greyed as well.
                Layout::GUIEnabled enabled(mPage > 0);
                Layout::Next();
                if (ImGui::Button("Previous Page")) PreviousPage();
            }
            char page[48];
            std::snprintf(page, sizeof(page), "Page %d/%d", mPage + 1, GetPageCount());
            Layout::Next();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(page);
            {
                Layout::GUIEnabled enabled(mPage + 1 < GetPageCount());
                Layout::Next();
                if (ImGui::Button("Next Page")) NextPage();
            }
            char fps[32];
            std::snprintf(fps, sizeof(fps), "FPS: %.1f", mFps);
            Layout::Next();
            const float fpsWidth = ImGui::CalcTextSize(fps).x;
            // Right-aligns the read-out, but never left of the cursor, so on a narrow window it
            // runs past the edge instead of over the Next Page button.
            ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - fpsWidth));
            ImGui::AlignTextToFramePadding();
            Layout::SetColor green(ImVec4(0.45f, 0.95f, 0.6f, 1.0f));
            ImGui::TextUnformatted(fps);
        }
        ImGui::Separator();
        Layout::Scroll::ScrollView view(mLogScroll, {false, false, std::nullopt, std::nullopt, {}},
                                        "##log");
        BuildLogLines();
        // Aligns the end of the lines with the bottom of the view, so it has to come after them
        // and while the scroll view is still open. The flag is then dropped, leaving the user free
        // to scroll back.
        if (mScrollToEnd) ImGui::SetScrollHereY(1.0f);
        mScrollToEnd = false;
    }
    // The scroll view's scope has closed by now, so these calls measure the console's window and
    // not the log region. They must precede the End that serves both branches.
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    mRect[0] = pos.x;
    mRect[1] = pos.y;
    mRect[2] = size.x;
    mRect[3] = size.y;
    ImGui::End();
}

// Draws the same slice of mShown that PageText joins, but entry by entry, since each has its own
// colour. It does not refresh, so BuildWindow must have done so.
void GMCommandMobileConsole::BuildLogLines()
{
    const size_t limit = static_cast<size_t>(std::max(limitLog, 1));
    const size_t first = static_cast<size_t>(mPage) * limit, last = std::min(first + limit, mShown.size());
    ImGui::PushTextWrapPos(0.0f);
    for (size_t i = first; i < last; ++i) {
        const LogCapture::Entry& e = mEntries[mShown[i]];
        ImGui::PushStyleColor(ImGuiCol_Text, ColorOf(e.severity));
        // Passing both ends draws the text as it is, so a percent sign in a log line is not taken
        // as a format.
        ImGui::TextUnformatted(e.text.data(), e.text.data() + e.text.size());
        if (mShowFull && !e.stackTrace.empty()) ImGui::TextUnformatted(e.stackTrace.data(), e.stackTrace.data() + e.stackTrace.size());
        ImGui::PopStyleColor();
    }
    // The + 1 skips the marker's leading line break, which only the joined text needs.
    if (mShown.size() > limit) ImGui::TextDisabled("%s", LIMIT_MARKER + 1);   // the marker's own line
    ImGui::PopTextWrapPos();
}
