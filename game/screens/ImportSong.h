// ImportSong — the import entry at the top of the song list: its button sends "import_song"; it wears the free
// look (a "FREE" badge, "FREE TRIAL") while the next import is free and the video look (a video badge,
// "WATCH A VIDEO") otherwise, and keeps shaking a little to be noticed.
#pragma once
#include "engine/Component.h"

class Button;
class GameObject;
class Text;
class Transform;

class ImportSong : public Component {
public:
    static constexpr float SHAKE_TIME = 3.0f;
    static constexpr float SHAKE_STRENGTH = 10.0f;

    void Start() override;
    void OnDestroy() override;
    void SetFree(bool value);
    bool IsFree() const { return mIsFree; }

    // Scene fields.
    Button* m_ButtonImport = nullptr;
    GameObject* m_ObjectPlay = nullptr;          // shown when the import is free
    GameObject* m_ObjectUnlock = nullptr;        // shown when it costs a video
    Text* m_TextWatchAds = nullptr;
    Transform* ShakeTarget = nullptr;            // what shakes: a child, since the list places the row itself

private:
    void Shake();

    bool mIsFree = true;
};
