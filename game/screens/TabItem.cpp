/*
 * Keeps a tab's title in upper case and passes title and highlight on to whichever scene fields
 * are set.
 */
#include "game/screens/TabItem.h"

#include <cctype>
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Utils.h"

void TabItem::SetTitle(std::string_view value)
{
    mTitle.assign(value);
    for (char& ch : mTitle) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (Title) Title->SetText(mTitle);
}

const std::string& TabItem::GetTitle() const
{
    // With a label set, its text counts, not the stored copy.
    return Title ? Title->GetText() : mTitle;
}

void TabItem::SetHighlight(bool value)
{
    if (Title) Title->SetColor(Utils::HexToColor(value ? "#ffffff" : "#888888"));
    if (Highlight) Highlight->SetActive(value);
}
