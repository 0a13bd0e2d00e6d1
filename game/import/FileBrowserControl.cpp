// FileBrowserControl — building the view, the states, the permission flow, the folder rows and the search.
//
// Index: [SECTION] Building · Life cycle · States · Operations · Device folders · Rows · Helpers
#include "game/import/FileBrowserControl.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/View.h"
#include "game/config/Config.h"
#include "game/core/GameEvents.h"
#include "game/data/ProfileMgr.h"
#include "game/import/FileBrowserItem.h"
#include "game/import/FileListing.h"
#include "game/import/FileSearch.h"
#include "game/import/SongImport.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/Spinner.h"
#include "game/session/GameMgr.h"
#include "platform/storage/DeviceStorage.h"

using namespace ScreenKit;
namespace fs = std::filesystem;

// Static, so a listener can subscribe without a browser instance; AddMySong raises it with the
// chosen path.
Notification<const std::string&> FileBrowserControl::onSelect;

namespace {

constexpr float PANEL_W = 960.0f, PANEL_H = 1560.0f;
constexpr float LIST_TOP = 250.0f;            // the list's viewport inside the panel, from its top
constexpr float LIST_BOTTOM = 250.0f;         // and from its bottom, where the search button sits

bool IsFolder(const std::string& path)
{
    // With an error_code, a missing or forbidden path does not throw; it counts as no folder.
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    // getenv gives null when HOME is unset, and a std::string must not be built from null. The
    // empty text then equals no listed root.
    return home ? std::string(home) : std::string();
}

// There is no null check, so the GameMgr must exist before the browser's states begin to run.
GameMgr& Game() { return *GameMgr::Instance(); }

// Builds the popup that explains the permission and stores its buttons and holder in the browser's
// fields, through which the states show it and ConnectButtons reaches it.
void BuildPermissionPanel(FileBrowserControl& browser, Transform& root)
{
    RectTransform* holder = Canvas::CreateNode("PermissionPopup", root);
    holder->Stretch();
    RectTransform* panel = PopupPanel(holder->GetTransform(), {880, 1000}, "YOUR MUSIC");
    SignDisc(panel->GetTransform(), ICON_FOLDER, 200, 110, {0, -250}, Hex(0x8C6BFF), SKY_TOP);
    RectTransform* body = Node(panel->GetTransform(), "Body", {0.5f, 0.5f}, {720, 260}, {0, -40});
    Text* text = Label(body->GetTransform(), "Let Tumbleroo look in your music folders, and every song you own becomes a run.",
                       46, INK);
    text->Wrap = true;
    text->LineSpacing = 1.25f;
    // The two buttons sit 370 apart and are 330 wide each, which leaves a gap of 40 between them.
    browser.FileBrowserPermissionClose = Pill(panel->GetTransform(), "NotNow", {0.5f, 0.0f}, {330, 140}, {-185, 130},
                                              Hex(0xB9A8F0), Hex(0x9784D9), "NOT NOW", 46);
    browser.FileBrowserPermissionConfirm = Pill(panel->GetTransform(), "Allow", {0.5f, 0.0f}, {330, 140}, {185, 130},
                                                GREEN_TOP, GREEN_BOTTOM, "ALLOW", 50);
    browser.FileBrowserPopup = &holder->GetGameObject();
}

// Builds the panel with the location line, the list and the search button. The wheel and the "not
// found" message share the list's viewport, and the states decide which of them is visible.
void BuildBrowserPanel(FileBrowserControl& browser, Transform& root)
{
    RectTransform* holder = Canvas::CreateNode("BrowserPanel", root);
    holder->Stretch();
    RectTransform* panel = PopupPanel(holder->GetTransform(), {PANEL_W, PANEL_H}, "YOUR MUSIC");
    panel->SetAnchoredPosition({0, -10});
    browser.FileBrowserClose = CloseButton(panel->GetTransform(), {1.0f, 1.0f}, {-30, -30});

    RectTransform* location = Node(panel->GetTransform(), "Location", {0.5f, 1.0f}, {PANEL_W - 120, 70}, {0, -165});
    browser.FileBrowserLocation = Label(location->GetTransform(), "", 36, INK_SOFT);

    RectTransform* viewport = Canvas::CreateNode("List", panel->GetTransform());
    viewport->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The anchors span the whole panel, so this is the difference from the panel's size: 1560 -
    // 500 leaves a height of 1060, and 960 - 60 a width of 900.
    viewport->SizeDelta = {-60, -(LIST_TOP + LIST_BOTTOM)};
    // Shifts the viewport by half the difference of its two margins; with both at 250 the shift is
    // 0, but it keeps the list in place if one of them changes.
    viewport->SetAnchoredPosition({0, (LIST_BOTTOM - LIST_TOP) * 0.5f});
    Image* well = Panel(*viewport, Hex(0xEEE8FB), Hex(0xE6DEF8), 40, false);
    well->OutlineWidth = 0.0f;
    viewport->GetGameObject().AddComponent<RectMask>();
    // The rows hang from this node and the wheel and message from the viewport, so removing this
    // node's children clears the list without touching the others.
    RectTransform* content = Canvas::CreateNode("Content", viewport->GetTransform());
    auto* layout = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    layout->Spacing = 16;
    layout->Pad = {18, 18, 18, 30};
    layout->FitHeight = true;
    browser.ScrollView = viewport->GetGameObject().AddComponent<::ScrollView>();
    browser.ScrollView->Setup(*viewport, *content);
    browser.ScrollViewContent = &content->GetTransform();

    // While searching: the wheel and how far the walk has gone, over the emptied list.
    Spinner* wheel = Spinner::Build(viewport->GetTransform(), {0.5f, 0.5f}, 150, {0, 60});
    browser.FileBrowserLoadingIcon = &wheel->GetGameObject();
    // A child of the wheel, so switching the wheel off hides the progress text as well.
    RectTransform* progress = Node(wheel->GetTransform(), "Progress", {0.5f, 0.5f}, {700, 70}, {0, -150});
    browser.FileBrowserSearchProgress = Label(progress->GetTransform(), "", 40, INK_SOFT);

    RectTransform* notFound = Node(viewport->GetTransform(), "NotFound", {0.5f, 0.5f}, {760, 420}, {0, 40});
    RectTransform* mark = Node(notFound->GetTransform(), "Mark", {0.5f, 1.0f}, {170, 170}, {0, -10});
    Image* markDisc = mark->GetGameObject().AddComponent<Image>();
    markDisc->Shape = Image::SHAPE::CIRCLE;
    markDisc->SetColor(Hex(0xD9D0F5));
    markDisc->RaycastTarget = false;
    Icon(mark->GetTransform(), ICON_NOTE, {0.5f, 0.5f}, {96, 96}, {0, 0}, Color::White());
    RectTransform* heading = Node(notFound->GetTransform(), "Heading", {0.5f, 1.0f}, {760, 80}, {0, -230});
    Label(heading->GetTransform(), "NO SONGS FOUND", 52, INK);
    RectTransform* hint = Node(notFound->GetTransform(), "Hint", {0.5f, 1.0f}, {700, 110}, {0, -320});
    Text* hintText = Label(hint->GetTransform(), "Songs are MP3 files over half a megabyte.", 38, INK_SOFT);
    hintText->Wrap = true;
    browser.FileBrowserSearchNotFound = &notFound->GetGameObject();

    browser.FileBrowserSearch = Pill(panel->GetTransform(), "Search", {0.5f, 0.0f}, {520, 150}, {0, 120},
                                     Hex(0x9D7BFF), Hex(0x6B45E8), "SEARCH", 56);
    Icon(browser.FileBrowserSearch->GetTransform(), ICON_SEARCH, {0.0f, 0.5f}, {64, 64}, {84, 0}, Color::White());
    // Moves the button's first child 30 to the right to make room for the icon. This relies on
    // child 0 being one that Pill made, before the icon was added.
    browser.FileBrowserSearch->GetTransform().GetChild(0)->GetGameObject().GetComponent<RectTransform>()
        ->SetAnchoredPosition({30, 0});
    browser.FileBrowser = &holder->GetGameObject();
}

} // namespace

// [SECTION] Building

FileBrowserControl* FileBrowserControl::Build(Transform& canvasRoot)
{
    RectTransform* view = Canvas::CreateNode(VIEW_NAME, canvasRoot);
    view->Stretch();
    GameObject& object = view->GetGameObject();
    object.AddComponent<View>()->Transition = View::TRANSITION::SCALE_FADE;
    // The dimmed menu behind takes no presses while the browser is up.
    object.AddComponent<Image>()->SetColor(Hex(0x12052E, 0.6f));
    FileBrowserControl* browser = object.AddComponent<FileBrowserControl>();
    BuildBrowserPanel(*browser, view->GetTransform());
    BuildPermissionPanel(*browser, view->GetTransform());
    // Both panels start hidden, and so does the view; the states switch the panels on once the
    // view is shown.
    browser->FileBrowser->SetActive(false);
    browser->FileBrowserPopup->SetActive(false);
    object.SetActive(false);
    return browser;
}

FileBrowserControl::FileBrowserControl() : mSearch(std::make_unique<FileSearch>()) {}

// Defaulted here, where FileSearch is a complete type, because destroying the owned search needs
// its full definition.
FileBrowserControl::~FileBrowserControl() = default;

// [SECTION] Life cycle

void FileBrowserControl::OnEnable()
{
    // The first enable only sets the flag; later ones open the browser.
    if (!mIsStarted) {
        mIsStarted = true;
        return;
    }
    OnShown();
}

// Starts one showing: picks the first state, connects the buttons and puts the search widgets back
// to rest. Update calls it too, when the view is shown again without having been disabled.
void FileBrowserControl::OnShown()
{
    // Tells OnDisable that there is a showing to undo, and lets the CLOSE state send its event.
    mIsShowing = true;
    // Set when OPEN found the permission refused for good. Coming back from that prompt, the
    // browser requests the permission at once; clearing the flag lets the showing after that start
    // at OPEN again.
    if (isOpeningSettingPopup) {
        isOpeningSettingPopup = false;
        SetState(STATE::WAIT_USER_ACCEPT_PERMISSION);
    } else {
        SetState(STATE::OPEN);
    }
    ConnectButtons();
    if (FileBrowserSearch) FileBrowserSearch->GetGameObject().SetActive(true);
    if (FileBrowserLoadingIcon) FileBrowserLoadingIcon->SetActive(false);
    if (FileBrowserSearchNotFound) FileBrowserSearchNotFound->SetActive(false);
}

// Takes one step of the state machine per frame. OPEN turns the permission status into the popup,
// the settings prompt or the list of roots; the two list states add rows in portions and watch the
// back key; CLOSE waits to be shown again.
void FileBrowserControl::Update()
{
    switch (mState) {
    case STATE::OPEN:
        mAndroidPermissionStatus = RuntimePermissions::Check(RuntimePermissions::READ_EXTERNAL_STORAGE);
        if (mAndroidPermissionStatus == PermissionStatus::SHOULD_ASK) {
            // The game's own popup comes first; the system request follows only after its confirm
            // button is pressed.
            SetState(STATE::POPUP_REQUEST_PERMISSION);
        } else if (mAndroidPermissionStatus == PermissionStatus::DENIED) {
            // Refused for good: the system settings are the only way; the graph swaps in their prompt.
            isOpeningSettingPopup = true;
            Game().GetViews().SendGameEvent(GameEvents::OPEN_SETTING_PERMISSION);
        } else {
            // Roots, when it has entries, takes the place of the folders found on the device.
            SetPath(Roots.empty() ? GetRootPath() : Roots);
        }
        break;
    case STATE::WAIT_USER_ACCEPT_PERMISSION:
        // Entering this state has already stored the answer of the request, so it is only read
        // here; anything but GRANTED closes the browser.
        if (mAndroidPermissionStatus != PermissionStatus::GRANTED) SetState(STATE::CLOSE);
        else SetPath(Roots.empty() ? GetRootPath() : Roots);
        break;
    case STATE::BROWSE_FILES:
        // Rows are made a few per frame, so a folder with many files does not hold up a single
        // frame.
        MakePendingRows(ROWS_PER_FRAME);
        UpdateBackKey();
        break;
    case STATE::SEARCH_FILES:
        // The state stays SEARCH_FILES after the results are in, and the last branch then makes
        // the remaining rows. This relies on IsDone turning false once the results are taken;
        // otherwise the list would be rebuilt each frame.
        if (mSearch->IsDone()) FinishSearch();                  // makes the first rows itself
        else if (mSearch->IsRunning() && FileBrowserSearchProgress)
            FileBrowserSearchProgress->SetText("SEARCHING... " + std::to_string(mSearch->GetFoldersVisited()) + " FOLDERS");
        else MakePendingRows(ROWS_PER_FRAME);
        UpdateBackKey();
        break;
    case STATE::CLOSE:
        // Shown again while its hide was still fading: the view never went inactive, so no enable says so.
        if (View* view = GetComponent<View>(); view && view->IsShown()) OnShown();
        break;
    case STATE::NULL_: case STATE::POPUP_REQUEST_PERMISSION: break;
    }
}

void FileBrowserControl::OnDisable()
{
    // Without a showing there are no listeners or search to undo.
    if (!mIsShowing) return;
    // Cleared before SetState, so CLOSE does not send its event for a view that is already hidden.
    mIsShowing = false;
    DisconnectButtons();
    mSearch->Cancel();
    if (mState != STATE::CLOSE) SetState(STATE::CLOSE);       // hidden by the graph: nothing is left open
}

// [SECTION] States

void FileBrowserControl::SetState(STATE value)
{
    // Stored before the entry work, because that work can change the state again: EnterBrowseFiles
    // may move on to SEARCH_FILES, and that later value has to stay.
    mState = value;
    switch (value) {
    case STATE::NULL_: break;
    case STATE::OPEN:
        // A new showing starts at the roots, whatever folder the last one ended in.
        Deep = 0;
        mCurrentPath.clear();
        if (FileBrowser) FileBrowser->SetActive(false);
        if (FileBrowserPopup) FileBrowserPopup->SetActive(false);
        RemoveAllRows();
        break;
    case STATE::POPUP_REQUEST_PERMISSION:
        if (FileBrowserPopup) FileBrowserPopup->SetActive(true);
        break;
    case STATE::WAIT_USER_ACCEPT_PERMISSION:
        if (FileBrowser) FileBrowser->SetActive(false);
        if (FileBrowserPopup) FileBrowserPopup->SetActive(false);
        // Only the answer is kept here; the next Update in this state acts on it.
        mAndroidPermissionStatus = RuntimePermissions::Request(RuntimePermissions::READ_EXTERNAL_STORAGE);
        break;
    case STATE::BROWSE_FILES: EnterBrowseFiles(); break;
    case STATE::SEARCH_FILES: AutoSearch(); break;
    case STATE::CLOSE:
        mSearch->Cancel();
        if (FileBrowser) FileBrowser->SetActive(false);
        if (FileBrowserPopup) FileBrowserPopup->SetActive(false);
        // Hidden by the graph already, the view needs no event to go.
        if (mIsShowing) Game().GetViews().SendGameEvent(GameEvents::CLOSE_FILE_BROWSER);
        break;
    }
}

// Rebuilds the list for mCurrentPath, or for the roots when Deep is 0 or less. Entries are queued
// in the order parent, folders, files, and MakePendingRows then turns the first of them into row
// objects; Update makes the rest.
void FileBrowserControl::EnterBrowseFiles()
{
    mSearch->Cancel();                   // a folder chosen while a search ran: the search is not wanted now
    if (FileBrowser) FileBrowser->SetActive(true);
    if (FileBrowserPopup) FileBrowserPopup->SetActive(false);
    if (FileBrowserSearch) FileBrowserSearch->GetGameObject().SetActive(true);
    if (FileBrowserLoadingIcon) FileBrowserLoadingIcon->SetActive(false);
    if (FileBrowserSearchNotFound) FileBrowserSearchNotFound->SetActive(false);
    if (ScrollViewContent) ScrollViewContent->GetGameObject().SetActive(true);
    RemoveAllRows();
    SetLocationText();
    if (Deep <= 0) {
        // Sorted as a copy, so InitPath keeps its own order for the search.
        std::vector<std::string> roots = InitPath;
        std::sort(roots.begin(), roots.end());
        for (const std::string& root : roots)
            if (IsFolder(root)) mPendingRows.push_back({static_cast<int>(FileBrowserItem::ItemType::DIRECTORY), root});
        MakePendingRows(ROWS_PER_FRAME);
        if (ScrollView) ScrollView->SetScrollOffset(0.0f);
        // Enters the search from inside this SetState call; the return right after it keeps the
        // folder code below from filling the list again.
        if (Config::Remote.General.UseAutoSearch) SetState(STATE::SEARCH_FILES);
        return;
    }
    // Empty at the top of the file system, where no parent row is offered. Otherwise the parent is
    // also remembered as the back key's target.
    const std::string parent = ParentOf(mCurrentPath);
    if (!parent.empty()) {
        mCurrentParentPath = parent;
        mPendingRows.push_back({static_cast<int>(FileBrowserItem::ItemType::PARENT_DIRECTORY), parent});
    }
    for (std::string& folder : FileListing::GetDirectoryInfo(mCurrentPath))
        mPendingRows.push_back({static_cast<int>(FileBrowserItem::ItemType::DIRECTORY), std::move(folder)});
    std::vector<std::string> files = FileListing::GetFiles(mCurrentPath);
    // Fetched once for the whole folder; calling IsAdded per file would collect the imported paths
    // again each time.
    const std::vector<std::string> imported = GetImportedPaths();
    std::erase_if(files, [&](const std::string& file) { return FileListing::IsAdded(file, imported); });
    QueueFiles(std::move(files));
    MakePendingRows(ROWS_PER_FRAME);
    if (ScrollView) ScrollView->SetScrollOffset(0.0f);
}

// Swaps the list and the search button for the wheel and starts the walk. The old rows are only
// hidden here; FinishSearch removes them when the results arrive.
void FileBrowserControl::AutoSearch()
{
    if (FileBrowserSearch) FileBrowserSearch->GetGameObject().SetActive(false);
    if (FileBrowserLoadingIcon) FileBrowserLoadingIcon->SetActive(true);
    if (FileBrowserSearchProgress) FileBrowserSearchProgress->SetText("SEARCHING...");
    if (FileBrowserSearchNotFound) FileBrowserSearchNotFound->SetActive(false);
    if (ScrollViewContent) ScrollViewContent->GetGameObject().SetActive(false);
    if (FileBrowserLocation) FileBrowserLocation->SetText("LOOKING FOR SONGS");
    // The search gets the roots and not mCurrentPath, so one started inside a folder still begins
    // from all of them.
    mSearch->Start(InitPath, GetImportedPaths());
}

void FileBrowserControl::FinishSearch()
{
    std::vector<std::string> results = mSearch->TakeResults();
    // Has to come before QueueFiles, because it empties the queue as well as the visible rows.
    RemoveAllRows();
    // The import may have happened while the walk ran: the profile is asked again now.
    const std::vector<std::string> imported = GetImportedPaths();
    std::erase_if(results, [&](const std::string& file) { return FileListing::IsAdded(file, imported); });
    Log::Info("FileBrowserControl: the search found ", results.size(), " songs");
    // Noted now, because the results are moved into the queue before the last use of this flag.
    const bool none = results.empty();
    // One result reads "1 SONG FOUND" and seven read "7 SONGS FOUND". The size must be read before
    // the move below.
    if (FileBrowserLocation)
        FileBrowserLocation->SetText(none ? "NOTHING TO IMPORT YET" : std::to_string(results.size()) + (results.size() == 1 ? " SONG" : " SONGS") + " FOUND");
    QueueFiles(std::move(results));
    MakePendingRows(ROWS_PER_FRAME);
    // The button returns, so the search can be run again.
    if (FileBrowserSearch) FileBrowserSearch->GetGameObject().SetActive(true);
    if (FileBrowserLoadingIcon) FileBrowserLoadingIcon->SetActive(false);
    if (ScrollViewContent) ScrollViewContent->GetGameObject().SetActive(true);
    if (FileBrowserSearchNotFound) FileBrowserSearchNotFound->SetActive(none);
    if (ScrollView) ScrollView->SetScrollOffset(0.0f);
}

// [SECTION] Operations

void FileBrowserControl::AddMySong(const std::string& path)
{
    // The first pick sets the state to CLOSE, so a second press while the view fades out raises no
    // second song.
    if (mState != STATE::BROWSE_FILES && mState != STATE::SEARCH_FILES) return;
    onSelect.Raise(path);
    SetState(STATE::CLOSE);
}

void FileBrowserControl::OnClickPopupButtonConfirm()
{
    if (mState == STATE::POPUP_REQUEST_PERMISSION) SetState(STATE::WAIT_USER_ACCEPT_PERMISSION);
}

void FileBrowserControl::OnClickPopupButtonClose()
{
    // Serves both the popup's refusal and the panel's close button, hence the three states. CLOSE
    // is not among them, so a repeated press does not send the close event twice.
    if (mState == STATE::POPUP_REQUEST_PERMISSION || mState == STATE::BROWSE_FILES || mState == STATE::SEARCH_FILES)
        SetState(STATE::CLOSE);
}

void FileBrowserControl::OnAutoSearch()
{
    if (mState == STATE::BROWSE_FILES || mState == STATE::SEARCH_FILES) SetState(STATE::SEARCH_FILES);
}

// Opens a folder one level down. The path and depth are set first because SetState rebuilds the
// list from them at once: choosing "/sdcard" among the roots (Deep 0) lists it at Deep 1.
void FileBrowserControl::SetPath(const std::string& path)
{
    mCurrentPath = path;
    ++Deep;
    SetState(STATE::BROWSE_FILES);
}

// Goes one level up. From Deep 1 the depth falls to 0, and the roots are listed whatever `path`
// holds.
void FileBrowserControl::BackPath(const std::string& path)
{
    mCurrentPath = path;
    --Deep;
    SetState(STATE::BROWSE_FILES);
}

// Starts over with a new set of roots at depth 0; the search will use the same set.
void FileBrowserControl::SetPath(const std::vector<std::string>& paths)
{
    InitPath = paths;
    Deep = 0;
    mCurrentPath.clear();
    SetState(STATE::BROWSE_FILES);
}

// [SECTION] Device folders

std::vector<std::string> FileBrowserControl::GetRootPath() const
{
    std::vector<std::string> roots = GetAndroidDir();
    // Roots are compared by their exact text, and a repeated one keeps its first position.
    for (std::string& root : DeviceStorage::GetDesktopRoots())
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(std::move(root));
    return roots;
}

// Lists the removable cards first, then those of the usual storage folders that exist on this
// device.
std::vector<std::string> FileBrowserControl::GetAndroidDir()
{
    std::vector<std::string> roots = GetSDCardPath();
    for (const char* path : {"/storage/emulated/0", "/storage/emulated/legacy", "/mmt/sdcard", "/sdcard",
                             "/storage/sdcard0", "/storage/sdcard1", "/storage"})
        if (IsFolder(path)) roots.emplace_back(path);
    return roots;
}

std::vector<std::string> FileBrowserControl::GetSDCardPath()
{
    std::vector<std::string> cards;
    for (const std::string& folder : FileListing::GetDirectoryInfo("/storage")) {
        const std::string name = FileListing::FileName(folder);
        // Matches names such as "1A2B-3C4D". The length is tested first, which keeps name[4] in
        // range.
        if (name.size() == 9 && name[4] == '-') cards.push_back(folder);      // a removable volume's id
    }
    // The fixed card paths below are tried only when no such volume was found.
    if (!cards.empty()) return cards;
    for (const char* path : {"/storage/extSdCard", "/mmt/extSdCard", "/storage/external_sd", "/mmt/external_sd",
                             "/storage/ext_sd", "/mmt/ext_sd", "/storage/external", "/mmt/external"})
        if (IsFolder(path)) cards.emplace_back(path);
    return cards;
}

std::vector<std::string> FileBrowserControl::GetImportedPaths() const
{
    ::ProfileMgr* profile = ProfileMgr ? ProfileMgr : Game().ProfileMgr;
    // The browser's own ProfileMgr goes before the game's; with neither, no file counts as
    // imported.
    return profile ? SongImport::ImportedPaths(profile->GetMySongs()) : std::vector<std::string>{};
}

bool FileBrowserControl::IsAdded(const std::string& path) const { return FileListing::IsAdded(path, GetImportedPaths()); }

// The state alone is not enough, since it stays SEARCH_FILES while the results are listed.
bool FileBrowserControl::IsSearching() const { return mState == STATE::SEARCH_FILES && mSearch->IsRunning(); }

// [SECTION] Rows

std::vector<FileBrowserItem*> FileBrowserControl::GetRows() const { return mRows; }

void FileBrowserControl::RemoveAllRows()
{
    mPendingRows.clear();
    // Reset together with the queue; a leftover position would skip the first entries of the next
    // list.
    mPendingNext = 0;
    if (!ScrollViewContent) return;
    // Walks the node's children and not mRows, because the "Row_More" note is not in mRows.
    for (Transform* child : ScrollViewContent->GetChildren()) {
        child->GetGameObject().SetActive(false);          // gone from this frame on; destroyed at its end
        GetScene().Destroy(&child->GetGameObject());
    }
    mRows.clear();
}

void FileBrowserControl::QueueFiles(std::vector<std::string> files)
{
    // Taken before the resize, for the number in the note: with a limit of 200, 230 files would
    // give 200 rows and a note about 30 more.
    const size_t total = files.size();
    if (files.size() > MAX_LISTED_FILES) files.resize(MAX_LISTED_FILES);
    for (std::string& file : files) mPendingRows.push_back({static_cast<int>(FileBrowserItem::ItemType::FILE), std::move(file)});
    // A note row: the list keeps to a length a finger can scroll.
    if (total > MAX_LISTED_FILES) mPendingRows.push_back({-1, std::to_string(total - MAX_LISTED_FILES)});
}

// Turns up to `count` queued entries into rows and remembers where it stopped: with 25 queued and
// a count of 10, three calls make 10, 10 and 5.
void FileBrowserControl::MakePendingRows(int count)
{
    if (!ScrollViewContent) {
        mPendingRows.clear();
        return;
    }
    for (; count > 0 && mPendingNext < mPendingRows.size(); --count, ++mPendingNext) {
        // A reference into the queue, so nothing in this loop may clear or grow mPendingRows.
        const PendingRow& pending = mPendingRows[mPendingNext];
        // The type -1 lies outside ItemType and marks the note, whose target is a number and not a
        // path. It uses up one of `count` but stays out of mRows, so GetRows gives file and folder
        // rows only.
        if (pending.type < 0) {
            RectTransform* note = Canvas::CreateNode("Row_More", *ScrollViewContent);
            note->SizeDelta = {0.0f, 120.0f};
            Text* text = Label(note->GetTransform(), "AND " + pending.target + " MORE: OPEN A FOLDER TO SEE THEM", 34, INK_SOFT);
            text->Wrap = true;
            continue;
        }
        FileBrowserItem* row = FileBrowserItem::Build(*ScrollViewContent);
        row->SetFileBrowser(this);
        switch (static_cast<FileBrowserItem::ItemType>(pending.type)) {
        case FileBrowserItem::ItemType::PARENT_DIRECTORY: row->SetParentDirectoryInfo(pending.target); break;
        case FileBrowserItem::ItemType::DIRECTORY:
            row->SetDirectoryInfo(pending.target);
            // A root that is the home folder reads as such, not as the user's name.
            if (Deep <= 0 && pending.target == HomeFolder() && row->mTitle) row->mTitle->SetText("HOME");
            break;
        case FileBrowserItem::ItemType::FILE: row->SetFileInfo(pending.target); break;
        }
        mRows.push_back(row);
    }
    // Once the last entry is made the queue is emptied, and later calls find nothing to do.
    if (mPendingNext >= mPendingRows.size()) {
        mPendingRows.clear();
        mPendingNext = 0;
    }
}

// [SECTION] Helpers

void FileBrowserControl::ConnectButtons()
{
    // OnShown can run twice with no disable in between, and without this a press would then act
    // twice.
    DisconnectButtons();
    auto connect = [this](Button* button, void (FileBrowserControl::*action)()) {
        // A missing button stores the token 0, so each token keeps the position of its button.
        if (button) mButtonTokens.push_back(button->AddClickListener([this, action] { (this->*action)(); }));
        else mButtonTokens.push_back(0);
    };
    // The order of these four calls must match the array in DisconnectButtons.
    connect(FileBrowserPermissionConfirm, &FileBrowserControl::OnClickPopupButtonConfirm);
    connect(FileBrowserPermissionClose, &FileBrowserControl::OnClickPopupButtonClose);
    connect(FileBrowserClose, &FileBrowserControl::OnClickPopupButtonClose);
    connect(FileBrowserSearch, &FileBrowserControl::OnAutoSearch);
}

void FileBrowserControl::DisconnectButtons()
{
    Button* buttons[] = {FileBrowserPermissionConfirm, FileBrowserPermissionClose, FileBrowserClose, FileBrowserSearch};
    // Tokens and buttons are paired by position. Before the first connection there are no tokens,
    // and the loop does nothing.
    for (size_t i = 0; i < mButtonTokens.size() && i < std::size(buttons); ++i)
        if (buttons[i] && mButtonTokens[i]) buttons[i]->RemoveClickListener(mButtonTokens[i]);
    mButtonTokens.clear();
}

void FileBrowserControl::UpdateBackKey()
{
    if (!Input::BackKeyDown()) return;
    // At the roots, back leaves the browser. Only the event is sent here; the state becomes CLOSE
    // in OnDisable, once the view is disabled.
    if (Deep <= 0) {
        Game().GetTracking().TrackingButtonBack("File Browser");
        Game().GetViews().SendGameEvent(GameEvents::CLOSE_FILE_BROWSER);
        return;
    }
    // Goes to the parent stored when this folder was listed; from Deep 1 that means the roots.
    // During a search it does the same, and EnterBrowseFiles then cancels the walk.
    --Deep;
    mCurrentPath = mCurrentParentPath;
    SetState(STATE::BROWSE_FILES);
}

void FileBrowserControl::SetLocationText()
{
    if (!FileBrowserLocation) return;
    if (Deep <= 0) {
        FileBrowserLocation->SetText("CHOOSE WHERE TO LOOK");
        return;
    }
    // The folder's last parts, so the end of a long path stays readable.
    constexpr size_t MAX_SHOWN = 40;
    std::string shown = mCurrentPath;
    if (shown.size() > MAX_SHOWN) {
        // For a path of 60 bytes the slash is looked for from byte 20 on, so the shown part starts
        // at a folder boundary and has at most 40 bytes besides the dots.
        size_t cut = shown.find('/', shown.size() - MAX_SHOWN);
        // Without a slash in that stretch, the last name alone is too long and is cut inside. The
        // loop below then steps over UTF-8 continuation bytes (0x80 to 0xBF), so the text does not
        // begin in the middle of a character.
        if (cut == std::string::npos) cut = shown.size() - MAX_SHOWN;
        while (cut < shown.size() && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) ++cut;
        shown = "..." + shown.substr(cut);
    }
    FileBrowserLocation->SetText(shown);
}

std::string FileBrowserControl::ParentOf(const std::string& folder) const
{
    const fs::path path(folder);
    // The parent of "/" is "/" itself, and without the comparison the top folder would offer a way
    // up to itself. "/storage/emulated" gives "/storage", while a bare name such as "music" has no
    // parent and gives an empty text.
    if (!path.has_parent_path() || path.parent_path() == path) return {};
    return path.parent_path().string();
}
