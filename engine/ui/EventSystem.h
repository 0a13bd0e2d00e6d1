// EventSystem — once per frame, before the components' Update, it lays out the canvases and routes the engine's
// pointer to the top-most UI element under it (later siblings and higher canvases on top). It tells the game
// whether the pointer is over the UI and whether the current press was taken by the UI, so a press on the pause
// button never steers the runner.
#pragma once
#include <glm/glm.hpp>
#include "engine/ui/PointerTarget.h"

class FrameDriver;
class GameObject;

class EventSystem {
public:
    static constexpr float DRAG_THRESHOLD = 24.0f;   // canvas units the pointer moves before a press becomes a drag

    static void Install(FrameDriver& driver);        // adds the per-frame hook (a service, before Update)
    static void Process();                           // one frame of routing (the hook; tests may call it)

    // The pointer is over a UI element that the pointer can hit (a raycast target), this frame.
    static bool IsPointerOverUi();
    // The press held now (or released this frame) began over the UI.
    static bool IsPressTakenByUi();

    // The top-most hit element under `pixels`, or nullptr.
    static GameObject* Raycast(glm::vec2 pixels);
    // Drops a target that is going away or hidden; a press on it is cancelled.
    static void Release(PointerTarget* target);
    static void Forget(PointerTarget* target);
    static void Reset();                             // no press, no drag (tests, scene changes)
};
