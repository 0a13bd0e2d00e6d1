// PopupRate — the rating popup "Rate": one to five stars and a submit button. Any rating marks the profile as
// rated, so the prompt is not offered again; five stars also open the app's store page in the system browser.
// Submitting before a star is chosen only closes it.
//
// Names: "Rate/StarBg_<i>" and "Rate/StarFg_<i>" (the empty and the filled star i), "Rate/Submit".
#pragma once
#include <array>
#include <string>
#include <string_view>
#include "engine/Component.h"
#include "game/config/Links.h"

class Button;
class PopupDatabase;
class ProfileMgr;
class Text;

class PopupRate : public Component {
public:
    static constexpr std::string_view NAME = "Rate";
    static constexpr int STAR_COUNT = 5;
    static constexpr std::string_view SUBMIT_LABEL = "Submit";

    // Registers the builder of the popup "Rate"; the ratings go to `profile`. The back key closes it unrated.
    static void Register(PopupDatabase& popups, ::ProfileMgr* profile);

    void SelectStar(int index);                 // 0 to 4, or -1 for none
    void Submit();
    int GetStar() const { return mStar; }

    // Scene fields.
    std::string AndroidStoreLink{Links::STORE_URL_ANDROID};
    std::string AppleStoreLink{Links::STORE_URL_IOS};      // kept beside it for an Apple build
    Button* ButtonSubmit = nullptr;
    Text* SubmitText = nullptr;
    std::array<Button*, STAR_COUNT> ButtonStarBg{};
    std::array<Button*, STAR_COUNT> ButtonStarFg{};
    PopupDatabase* Popups = nullptr;
    ::ProfileMgr* ProfileMgr = nullptr;

private:
    int mStar = -1;
};
