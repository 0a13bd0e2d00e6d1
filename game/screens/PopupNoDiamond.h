// PopupNoDiamond — the popup "NoDiamond" when a song's diamond price cannot be paid: the song is offered for a
// rewarded video instead, or the player goes back.
//
// Names: "NoDiamond/Unlock", "NoDiamond/Back".
#pragma once
#include <string>
#include <string_view>
#include "engine/Component.h"
#include "game/data/SongInfo.h"

class Button;
class PopupDatabase;
class Text;

class PopupNoDiamond : public Component {
public:
    static constexpr std::string_view NAME = "NoDiamond";

    static void Register(PopupDatabase& popups);

    void SetInfo(const SongInfoPtr& songInfo, std::string_view location);
    void OnUnlock();
    void OnBack();

    // Scene fields.
    Button* ButtonUnlock = nullptr;
    Button* ButtonBack = nullptr;
    Text* TextMessage = nullptr;
    PopupDatabase* Popups = nullptr;

private:
    std::string mLocation;
    SongInfoPtr mSongInfo;
};
