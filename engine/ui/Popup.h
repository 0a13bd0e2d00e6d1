// Popup — one shown instance of a popup from the popup database: its name, whether the back key hides it, and
// the content node its builder filled. A fresh instance is built for every showing.
#pragma once
#include <string>
#include "engine/Component.h"

class PopupDatabase;
class RectTransform;

class Popup : public Component {
public:
    // Scene fields.
    bool HideOnBack = true;

    const std::string& GetName() const { return mName; }
    RectTransform* GetContent() const { return mContent; }
    bool IsHiding() const { return mHiding; }

    void OnDestroy() override;

private:
    friend class PopupDatabase;

    std::string mName;
    PopupDatabase* mDatabase = nullptr;
    RectTransform* mContent = nullptr;
    bool mHiding = false;
};
