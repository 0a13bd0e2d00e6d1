/*
 * Builds one list row from engine nodes and fills it as the way back, a folder or a song. Build
 * wires the button to DoAction but leaves the row unfilled; one of the Set…Info calls must then
 * store the target path, name the node and pick the look through SetLook. A click passes the
 * stored path to the browser given by SetFileBrowser and does nothing while that is unset.
 */
#include "game/import/FileBrowserItem.h"
#include <cctype>
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/import/FileBrowserControl.h"
#include "game/import/FileListing.h"
#include "game/screens/Icons.h"
#include "game/screens/ScreenKit.h"

using namespace ScreenKit;

namespace {

constexpr float ROW_HEIGHT = 150.0f;

// The parent row, folders and songs, in ItemType order: icon and the disc behind it.
constexpr int ICONS[] = {ICON_FOLDER_UP, ICON_FOLDER, ICON_NOTE};
// SetLook indexes these tables and ICONS by the type's value without a range check, so a new
// ItemType needs an entry in each of them, at the same position.
const Color BADGE_TOP[] = {Hex(0xB9A8F0), Hex(0x8C6BFF), PINK_TOP};
const Color BADGE_BOTTOM[] = {Hex(0x9784D9), SKY_TOP, PINK_BOTTOM};

} // namespace

FileBrowserItem* FileBrowserItem::Build(Transform& parent)
{
    RectTransform* row = Canvas::CreateNode("Row", parent);
    row->SizeDelta = {0.0f, ROW_HEIGHT};
    Image* back = Panel(*row, Hex(0xFFFFFF), Hex(0xF6F2FF), 40, false);
    back->OutlineWidth = 4.0f;
    back->OutlineColor = Hex(0xE2DAF7);
    auto* item = row->GetGameObject().AddComponent<FileBrowserItem>();
    item->mButton = row->GetGameObject().AddComponent<Button>();
    item->mButton->PressedScale = 0.97f;
    // The offset is the left margin plus half the disc: 28 + 52 puts the centre at 80, so the disc
    // covers 28 to 132 and ends before the title, which starts at 160.
    RectTransform* disc = Node(row->GetTransform(), "Badge", {0.0f, 0.5f}, {104, 104}, {28 + 52, 0});
    item->mBadge = disc->GetGameObject().AddComponent<Image>();
    item->mBadge->Shape = Image::SHAPE::CIRCLE;
    item->mBadge->HasGradient = true;
    item->mBadge->RaycastTarget = false;
    item->mIcon = Icon(disc->GetTransform(), ICON_FOLDER, {0.5f, 0.5f}, {58, 58}, {0, 0}, Color::White());
    RectTransform* title = Node(row->GetTransform(), "Title", {0.0f, 0.5f}, {0, ROW_HEIGHT}, {0, 0});
    title->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With anchors stretched over the row, the size is relative to it: 160 is kept free on the
    // left and 40 on the right. A row 1000 wide gets a title 800 wide, and the shift of 60 makes
    // it run from 160 to 960.
    title->SizeDelta = {-(160.0f + 40.0f), 0.0f};
    title->SetAnchoredPosition({(160.0f - 40.0f) * 0.5f, 0.0f});
    item->mTitle = Label(title->GetTransform(), "", 44, INK, Text::ALIGN::LEFT);
    item->mButton->AddClickListener([item] { item->DoAction(); });
    return item;
}

std::string FileBrowserItem::MakeTitle(const std::string& name)
{
    std::string title = name == "0" ? "Internal Storage" : name;
    // Works byte by byte; the cast to unsigned char is needed because toupper is undefined for
    // negative values other than EOF, which bytes of non-ASCII letters can be.
    for (char& ch : title) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Cut between characters, never inside a UTF-8 sequence.
    size_t characters = 0, cut = std::string::npos;
    for (size_t i = 0; i < title.size(); ++i) {
        if ((static_cast<unsigned char>(title[i]) & 0xC0) == 0x80) continue;
        // Remembers where the 26th character starts, and the cut happens only once a 27th turns
        // up. A name of 26 letters is returned whole; one of 27 becomes its first 25 letters plus
        // "...".
        if (characters == MAX_TITLE_CHARACTERS - 1) cut = i;
        if (++characters > MAX_TITLE_CHARACTERS) return title.substr(0, cut) + "...";
    }
    return title;
}

const std::string& FileBrowserItem::GetTitle() const
{
    // Static, so the returned reference stays valid after the call when the row has no title.
    static const std::string NONE;
    return mTitle ? mTitle->GetText() : NONE;
}

void FileBrowserItem::SetParentDirectoryInfo(const std::string& folder)
{
    mDirectoryInfo = folder;
    SetLook(ItemType::PARENT_DIRECTORY, "BACK...");
    GetGameObject().SetName("Row_Back");
}

void FileBrowserItem::SetDirectoryInfo(const std::string& folder)
{
    mDirectoryInfo = folder;
    std::string name = FileListing::FileName(folder);
    if (name.empty()) name = folder;            // "/" itself
    SetLook(ItemType::DIRECTORY, MakeTitle(name));
    GetGameObject().SetName("Row_" + name);
}

// The title leaves out the extension, while the node name keeps the whole file name.
void FileBrowserItem::SetFileInfo(const std::string& path)
{
    mPath = path;
    SetLook(ItemType::FILE, MakeTitle(FileListing::Stem(path)));
    GetGameObject().SetName("Row_" + FileListing::FileName(path));
}

void FileBrowserItem::DoAction()
{
    if (!mFileBrowser) return;
    switch (mType) {
    case ItemType::PARENT_DIRECTORY: mFileBrowser->BackPath(mDirectoryInfo); break;
    case ItemType::DIRECTORY: mFileBrowser->SetPath(mDirectoryInfo); break;
    case ItemType::FILE: mFileBrowser->AddMySong(mPath); break;
    }
}

void FileBrowserItem::SetLook(ItemType type, const std::string& title)
{
    mType = type;
    const auto index = static_cast<size_t>(type);
    if (mTitle) {
        mTitle->SetText(title);
        mTitle->SetColor(type == ItemType::PARENT_DIRECTORY ? INK_SOFT : INK);
    }
    if (mIcon) mIcon->Sprite = ICONS[index];
    if (mBadge) {
        mBadge->SetColor(BADGE_TOP[index]);
        mBadge->GradientBottom = BADGE_BOTTOM[index];
    }
}
