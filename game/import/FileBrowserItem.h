// FileBrowserItem — one row of the file browser: the way back to the parent folder, a folder to open, or a song
// file to import. Its button runs DoAction, which asks the browser to move or to import.
#pragma once
#include <cstdint>
#include <string>
#include "engine/Component.h"

class Button;
class FileBrowserControl;
class Image;
class Text;
class Transform;

class FileBrowserItem : public Component {
public:
    enum class ItemType : int32_t { PARENT_DIRECTORY = 0, DIRECTORY = 1, FILE = 2 };
    static constexpr size_t MAX_TITLE_CHARACTERS = 26;        // longer titles end in "..."

    // A row under `parent` (the list's content), unfilled; its node is named by the Set… call.
    static FileBrowserItem* Build(Transform& parent);

    void SetParentDirectoryInfo(const std::string& folder);
    void SetDirectoryInfo(const std::string& folder);
    void SetFileInfo(const std::string& path);
    void SetFileBrowser(FileBrowserControl* browser) { mFileBrowser = browser; }
    void DoAction();

    ItemType GetItemType() const { return mType; }
    const std::string& GetTarget() const { return mType == ItemType::FILE ? mPath : mDirectoryInfo; }
    const std::string& GetTitle() const;

    // The row's shown title: upper case, "0" read as the internal storage, cut to MAX_TITLE_CHARACTERS.
    static std::string MakeTitle(const std::string& name);

    // Scene fields.
    Text* mTitle = nullptr;
    Image* mIcon = nullptr;
    Image* mBadge = nullptr;          // the icon's disc, coloured by type
    Button* mButton = nullptr;

private:
    void SetLook(ItemType type, const std::string& title);

    FileBrowserControl* mFileBrowser = nullptr;
    std::string mDirectoryInfo;
    std::string mPath;
    ItemType mType = ItemType::DIRECTORY;
};
