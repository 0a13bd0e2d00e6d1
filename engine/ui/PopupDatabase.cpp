/*
 * Keeps builders by name and a list of shown popups, oldest first. Show makes a dimmed node with a
 * content node inside, lists the popup, runs its builder and starts the fade in. Hiding goes
 * through StartHide, which unlists the popup first and destroys its object when the fade out ends.
 * Popups point back here, so whichever side is destroyed first must cut that link.
 */
#include "engine/ui/PopupDatabase.h"

#include <algorithm>
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Popup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

void PopupDatabase::Register(std::string name, Builder builder, bool hideOnBack)
{
    // Registering a name again swaps its builder and back key flag, so a name has one entry; a
    // popup already shown stays as built.
    for (Entry& entry : mEntries)
        if (entry.name == name) {
            entry.builder = std::move(builder);
            entry.hideOnBack = hideOnBack;
            return;
        }
    mEntries.push_back({std::move(name), std::move(builder), hideOnBack});
}

bool PopupDatabase::IsRegistered(std::string_view name) const
{
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.name == name; });
}

Popup* PopupDatabase::Show(std::string_view name)
{
    auto entry = std::find_if(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.name == name; });
    if (entry == mEntries.end()) {
        Log::Warning("PopupDatabase: no popup named \"", name, "\"");
        return nullptr;
    }
    for (Popup* shown : mShown)
        if (shown->GetName() == name) {
            Popup* old = shown;
            Forget(*old);
            // With the link cut, the old popup's OnDestroy makes no second Forget call.
            old->mDatabase = nullptr;
            GetScene().Destroy(&old->GetGameObject());
            // Forget erased from the vector this loop walks, so its iterators are no longer valid
            // and the loop must end here.
            break;
        }

    RectTransform* root = Canvas::CreateNode("Popup " + entry->name, GetTransform());
    root->Stretch();
    GameObject& object = root->GetGameObject();
    CanvasGroup* group = object.AddComponent<CanvasGroup>();
    Image* dim = object.AddComponent<Image>();
    dim->SetColor(Dim);                      // full screen and a raycast target: presses stop here
    Popup* popup = object.AddComponent<Popup>();
    popup->mName = entry->name;
    popup->mDatabase = this;
    popup->HideOnBack = entry->hideOnBack;
    RectTransform* content = Canvas::CreateNode("Content", object.GetTransform());
    content->Stretch();
    popup->mContent = content;
    // Listed before the builder runs, so a builder that asks IsVisible or GetLastShown already
    // finds this popup.
    mShown.push_back(popup);
    if (entry->builder) entry->builder(*popup, *content);

    group->Alpha = 0.0f;
    UiTweens::Fade(*group, 1.0f, SHOW_TIME).SetEase(Ease::OUT_QUAD).SetUnscaled();
    content->GetTransform().SetLocalScale(glm::vec3(SCALE_FROM, SCALE_FROM, 1.0f));
    UiTweens::Scale(*content, 1.0f, SHOW_TIME).SetEase(Ease::OUT_BACK).SetUnscaled();
    return popup;
}

bool PopupDatabase::Hide(std::string_view name)
{
    for (auto it = mShown.rbegin(); it != mShown.rend(); ++it)
        if ((*it)->GetName() == name) {
            StartHide(**it);
            return true;
        }
    return false;
}

// The loop ends because StartHide takes the last popup out of mShown on each pass; the newest goes
// first.
void PopupDatabase::HideAll()
{
    while (!mShown.empty()) StartHide(*mShown.back());
}

bool PopupDatabase::IsVisible(std::string_view name) const
{
    return std::any_of(mShown.begin(), mShown.end(), [&](const Popup* p) { return p->GetName() == name; });
}

bool PopupDatabase::HideLastOnBack()
{
    Popup* last = GetLastShown();
    if (!last || !last->HideOnBack) return false;
    StartHide(*last);
    return true;
}

void PopupDatabase::StartHide(Popup& popup)
{
    // Gone from the list at once: the next back key or "any visible" no longer sees it while it fades.
    Forget(popup);
    popup.mHiding = true;
    GameObject* object = &popup.GetGameObject();
    // A popup hidden within SHOW_TIME still has its show tweens running; left alive, they would
    // pull alpha and scale against the hide.
    Tweens::Kill(object);
    if (popup.mContent) Tweens::Kill(&popup.mContent->GetGameObject());
    CanvasGroup* group = object->GetComponent<CanvasGroup>();
    // The dim image covers the whole screen, so it must stop taking presses while it fades.
    group->BlocksRaycasts = false;
    UiTweens::Fade(*group, 0.0f, HIDE_TIME).SetEase(Ease::IN_QUAD).SetUnscaled().OnComplete([object] {
        object->GetScene().Destroy(object);
    });
    if (popup.mContent) UiTweens::Scale(*popup.mContent, SCALE_FROM, HIDE_TIME).SetEase(Ease::IN_QUAD).SetUnscaled();
}

void PopupDatabase::Forget(Popup& popup) { std::erase(mShown, &popup); }

// Walks the node's children instead of mShown, because a fading popup has left the list but still
// holds its pointer to this database.
void PopupDatabase::OnDestroy()
{
    // Shown and fading ones alike: none may call back into a database that is gone.
    for (Transform* child : GetTransform().GetChildren())
        if (Popup* popup = child->GetGameObject().GetComponent<Popup>()) popup->mDatabase = nullptr;
    mShown.clear();
}
