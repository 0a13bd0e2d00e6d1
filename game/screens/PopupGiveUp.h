// PopupGiveUp — the pause popup "GiveUp" that the HUD's pause paths show: give up the run (the result view
// follows, without a continue offer) or resume it.
//
// Names: "GiveUp/GiveUp", "GiveUp/Resume".
#pragma once
#include <string_view>
#include "engine/Component.h"

class Button;
class PopupDatabase;

class PopupGiveUp : public Component {
public:
    static constexpr std::string_view NAME = "GiveUp";

    // Registers the builder of the popup "GiveUp"; the back key does not hide it (the HUD resumes and hides it).
    static void Register(PopupDatabase& popups);

    void OnGiveUp();
    void OnBack();

    // Scene fields.
    Button* ButtonGiveUp = nullptr;
    Button* ButtonBack = nullptr;
    PopupDatabase* Popups = nullptr;
};
