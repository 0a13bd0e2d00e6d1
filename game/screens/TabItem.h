// TabItem — one tab of the song list's tab bar: its title (shown upper-cased) and the highlight behind it.
#pragma once
#include <string>
#include <string_view>
#include "engine/Component.h"

class GameObject;
class Text;

class TabItem : public Component {
public:
    void SetTitle(std::string_view value);     // upper-cases
    const std::string& GetTitle() const;
    void SetHighlight(bool value);             // the highlight and the title's colour

    // Scene fields.
    Text* Title = nullptr;
    GameObject* Highlight = nullptr;

private:
    std::string mTitle;
};
