// FileBrowserControl — the device file browser (the view "FileBrowser"): makes sure the app may read the
// device's storage, lists the storage roots, walks folders and searches them on a worker thread for songs.
// Choosing a file tells the subscribers of onSelect its full path and closes the browser.
//
// Nodes (a script names them "FileBrowser/<Node>"): "Close", "Search", "Allow", "NotNow", the rows
// "Row_<folder name>", "Row_<file name>" and "Row_Back".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "engine/Component.h"
#include "engine/Notification.h"
#include "platform/storage/RuntimePermissions.h"

class Button;
class FileBrowserItem;
class FileSearch;
class GameObject;
class ProfileMgr;
class ScrollView;
class Spinner;
class Text;
class Transform;

class FileBrowserControl : public Component {
public:
    enum class STATE : int32_t {
        NULL_ = 0,
        OPEN = 1,
        POPUP_REQUEST_PERMISSION = 2,
        WAIT_USER_ACCEPT_PERMISSION = 3,
        BROWSE_FILES = 4,
        SEARCH_FILES = 5,
        CLOSE = 6,
    };
    using PermissionStatus = RuntimePermissions::STATUS;

    static constexpr const char* VIEW_NAME = "FileBrowser";
    static constexpr int ROWS_PER_FRAME = 40;           // rows made per frame, so a long list never stalls one
    static constexpr size_t MAX_LISTED_FILES = 300;     // songs listed at once; the rest wait for a narrower folder

    static Notification<const std::string&> onSelect;   // the chosen file's full path

    // Builds the view (inactive) under the canvas root.
    static FileBrowserControl* Build(Transform& canvasRoot);

    FileBrowserControl();
    ~FileBrowserControl() override;

    // [SECTION] Life cycle
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // [SECTION] Operations
    void SetState(STATE value);
    void AddMySong(const std::string& path);
    void OnClickPopupButtonConfirm();
    void OnClickPopupButtonClose();
    void OnAutoSearch();
    void SetPath(const std::string& path);                     // one level down
    void BackPath(const std::string& path);                    // one level up
    void SetPath(const std::vector<std::string>& paths);       // a new roots list, depth 0

    // [SECTION] Device folders
    std::vector<std::string> GetRootPath() const;
    static std::vector<std::string> GetAndroidDir();
    static std::vector<std::string> GetSDCardPath();
    bool IsAdded(const std::string& path) const;
    std::vector<std::string> GetImportedPaths() const;

    // [SECTION] Queries (tests, scripts)
    STATE GetState() const { return mState; }
    int GetDeep() const { return Deep; }
    const std::string& GetCurrentPath() const { return mCurrentPath; }
    const std::string& GetCurrentParentPath() const { return mCurrentParentPath; }
    PermissionStatus GetPermissionStatus() const { return mAndroidPermissionStatus; }
    bool IsSearching() const;
    bool IsListComplete() const { return mPendingRows.empty(); }
    std::vector<FileBrowserItem*> GetRows() const;

    // [SECTION] Scene fields
    GameObject* FileBrowser = nullptr;                  // the browser panel
    GameObject* FileBrowserPopup = nullptr;             // the panel that explains the storage permission
    Button* FileBrowserPermissionConfirm = nullptr;
    Button* FileBrowserPermissionClose = nullptr;       // closes the panel or the browser
    Button* FileBrowserClose = nullptr;                 // the browser panel's own close button, same action
    Button* FileBrowserSearch = nullptr;
    GameObject* FileBrowserSearchNotFound = nullptr;
    GameObject* FileBrowserLoadingIcon = nullptr;
    Text* FileBrowserSearchProgress = nullptr;
    Text* FileBrowserLocation = nullptr;                // the folder shown, or the roots' heading
    Transform* ScrollViewContent = nullptr;
    ::ScrollView* ScrollView = nullptr;
    ::ProfileMgr* ProfileMgr = nullptr;                 // else the session controller's
    std::vector<std::string> Roots;                     // the storage roots to offer; empty: the device's (GetRootPath)
    std::vector<std::string> InitPath;
    int Deep = 0;
    bool isOpeningSettingPopup = false;

private:
    // A row still to be made, made a few per frame.
    struct PendingRow {
        int type;                                       // FileBrowserItem::ItemType
        std::string target;
    };

    void OnShown();                                    // each showing of the view
    void EnterBrowseFiles();
    void AutoSearch();
    void FinishSearch();
    void RemoveAllRows();
    void QueueFiles(std::vector<std::string> files);
    void MakePendingRows(int count);
    void ConnectButtons();
    void DisconnectButtons();
    void UpdateBackKey();
    void SetLocationText();
    std::string ParentOf(const std::string& folder) const;

    STATE mState = STATE::NULL_;
    std::string mCurrentPath;
    std::string mCurrentParentPath;
    PermissionStatus mAndroidPermissionStatus = PermissionStatus::DENIED;
    std::unique_ptr<FileSearch> mSearch;
    std::vector<PendingRow> mPendingRows;              // in list order; made from the front
    size_t mPendingNext = 0;
    std::vector<FileBrowserItem*> mRows;
    std::vector<int> mButtonTokens;
    bool mIsStarted = false;                           // the build's own enable is not a showing
    bool mIsShowing = false;                           // between a showing's enable and its disable
};
