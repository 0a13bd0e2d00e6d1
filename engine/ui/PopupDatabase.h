// PopupDatabase — popups by name: each name has a builder, and every Show builds a fresh instance on top of the
// popups already shown (stacked, over a dimmed backdrop that takes the presses meant for what lies below),
// with a short scale and fade in; Hide by name fades it out and destroys it. Unscaled, so popups work in a
// paused game. Put it on the node above the views (later siblings draw on top).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/Color.h"
#include "engine/Component.h"

class Popup;
class RectTransform;

class PopupDatabase : public Component {
public:
    static constexpr float SHOW_TIME = 0.2f;
    static constexpr float HIDE_TIME = 0.15f;
    static constexpr float SCALE_FROM = 0.85f;

    // Fills a fresh popup: `content` stretches over the screen, above the dim backdrop.
    using Builder = std::function<void(Popup& popup, RectTransform& content)>;

    // Scene fields.
    Color Dim{0.06f, 0.03f, 0.16f, 0.6f};

    void Register(std::string name, Builder builder, bool hideOnBack = true);
    bool IsRegistered(std::string_view name) const;

    // A fresh instance on top; a popup of that name already shown is replaced at once. Unknown: nullptr and a
    // log line.
    Popup* Show(std::string_view name);
    // False when no popup of that name is shown.
    bool Hide(std::string_view name);
    void HideAll();
    bool IsVisible(std::string_view name) const;
    bool IsAnyVisible() const { return !mShown.empty(); }
    Popup* GetLastShown() const { return mShown.empty() ? nullptr : mShown.back(); }
    // The back key: hides the last shown popup when it hides on back; answers whether it did.
    bool HideLastOnBack();
    const std::vector<Popup*>& GetShown() const { return mShown; }   // in the order shown

    void OnDestroy() override;

private:
    friend class Popup;
    struct Entry {
        std::string name;
        Builder builder;
        bool hideOnBack = true;
    };
    void StartHide(Popup& popup);
    void Forget(Popup& popup);

    std::vector<Entry> mEntries;
    std::vector<Popup*> mShown;
};
