// GMCommandMobileConsole — the developer console on its scene object: a window "GM Command Tool" over the game,
// built each frame with the immediate-mode GUI while the object is shown, that pages through the captured log
// (filtered by severity, "Show Logs Full  " adding stack traces) and runs typed commands through GMCommand.
// "Close GM" folds it to an "Open GM" button; hiding the object (the backquote key, GameInitialManager::ShowGM)
// stops the GUI altogether, so a hidden console costs nothing. The app feeds the GUI its input and draws what it
// built; without a GUI context (headless runs) the console builds nothing.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <imgui.h>
#include "engine/Component.h"
#include "engine/LogCapture.h"
#include "game/devtools/GMCommand.h"

class GMCommandMobileConsole : public Component {
public:
    enum class LOG_FILTER : int32_t { VERBOSE, INFO, WARNING, ERROR, EXCEPTION };
    static constexpr const char* TITLE = "GM Command Tool";
    static constexpr const char* LIMIT_MARKER = "\n... (limit show)";
    static constexpr float FPS_REFRESH = 0.5f;        // seconds between read-outs

    // The console's look on the current GUI context, its sizes for `scale` (pixels per 2 reference units: 0.5
    // at 540 x 960). The app calls it when it makes the context and when the window's scale changes.
    static void ApplySkin(float scale);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // [SECTION] Operations (the window's buttons)
    // Runs `line` ("close" folds the window) and logs its answer; answers it too.
    std::string Execute(const std::string& line);
    void ClearLogs();
    void SetShowFull(bool full);
    void SetFilter(LOG_FILTER filter);
    void SetOpen(bool open) { mIsOpen = open; }
    bool IsOpen() const { return mIsOpen; }
    void NextPage();
    void PreviousPage();

    // [SECTION] What the window shows
    // The shown page's entries, one text: "\n... (limit show)" after them when the filtered log has more.
    const std::string& PageText();
    int GetPage() const { return mPage; }
    int GetPageCount();
    float GetFps() const { return mFps; }
    // The window's rectangle in GUI pixels (top-left origin) as last built: presses there are the console's.
    bool Covers(float x, float y) const;
    GMCommand& GetCommands() { return mCommands; }

    // Scene fields.
    int limitLog = 60;                  // entries on a page

private:
    void BuildWindow();
    void BuildLogLines();
    void RefreshEntries();
    int PageCount() const;
    static bool Passes(LOG_FILTER filter, LogSeverity severity);

    GMCommand mCommands;
    std::unique_ptr<LogCapture> mCapture;
    std::vector<LogCapture::Entry> mEntries;        // the capture's copy as of mVersion
    std::vector<size_t> mShown;                     // the filtered entries
    uint64_t mVersion = UINT64_MAX;
    bool mDirty = true;                             // mShown and the page text need making again
    std::string mPageText;
    LOG_FILTER mFilter = LOG_FILTER::VERBOSE;
    bool mShowFull = false;
    bool mIsOpen = true;
    int mPage = 0;
    bool mFollow = true;                            // on the last page: stay there as lines come
    bool mScrollToEnd = false;                      // lines came while following
    ImVec2 mLogScroll{0.0f, 0.0f};
    std::array<char, 256> mInput{};
    bool mFocusInput = false;
    float mFpsTime = 0.0f;
    int mFpsFrames = 0;
    float mFps = 0.0f;
    float mRect[4] = {0, 0, 0, 0};                  // x, y, width, height
};
