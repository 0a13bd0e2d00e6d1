// PopupTutorial — the first run's popup "Tutorial": how to steer, and an OK that ends the tutorial so the next
// touch starts the run.
//
// Names: "Tutorial/Ok".
#pragma once
#include <string_view>
#include "engine/Component.h"

class Button;
class PopupDatabase;

class PopupTutorial : public Component {
public:
    static constexpr std::string_view NAME = "Tutorial";

    // Registers the builder of the popup "Tutorial"; the back key leaves it to the HUD (which ends the tutorial).
    static void Register(PopupDatabase& popups);

    void OnOk();

    // Scene fields.
    Button* ButtonOk = nullptr;
    PopupDatabase* Popups = nullptr;
};
