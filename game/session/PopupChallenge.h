// PopupChallenge — the popup "Challenge" that the main menu's trophy button opens: the offered challenge's title
// and description, a button to accept it (the next song starts with its rules) and one to close.
//
// Names: "Challenge/Accept", "Challenge/Close", "Challenge/Title", "Challenge/Description".
#pragma once
#include <string_view>
#include "engine/Component.h"

class Button;
class PopupDatabase;
class Text;

class PopupChallenge : public Component {
public:
    static constexpr std::string_view NAME = "Challenge";

    // Registers the builder of the popup "Challenge"; the back key hides it.
    static void Register(PopupDatabase& popups);

    void OnAccept();
    void OnClose();

    // Scene fields.
    Text* TextTitle = nullptr;
    Text* TextDescription = nullptr;
    Button* ButtonAccept = nullptr;
    Button* ButtonClose = nullptr;
    PopupDatabase* Popups = nullptr;
};
