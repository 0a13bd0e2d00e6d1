// ImportPrompts — the two small views around an import: "SettingPermission", shown when the storage permission
// was refused for good (its button opens the system settings through "open_game_setting", "NotNow" closes), and
// "DeleteSong", the confirmation before an imported song goes ("Delete" sends "delete_song", "Keep" and the back
// key close it). Each is a dimmed screen with one popup panel over the main menu.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include "engine/Component.h"
#include "engine/ui/GameEventKey.h"

class Button;
class Text;
class Transform;

class ImportPrompt : public Component {
public:
    static constexpr const char* SETTING_PERMISSION = "SettingPermission";
    static constexpr const char* DELETE_SONG = "DeleteSong";

    static ImportPrompt* BuildSettingPermission(Transform& canvasRoot);
    static ImportPrompt* BuildDeleteSong(Transform& canvasRoot);

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Scene fields.
    Button* ButtonConfirm = nullptr;
    Button* ButtonCancel = nullptr;
    Text* Message = nullptr;
    std::optional<GameEventKey> ConfirmEvent;
    std::optional<GameEventKey> CancelEvent;          // also sent by the back key
    std::function<std::string()> MessageText;         // the message for this showing; empty keeps the built one
};
