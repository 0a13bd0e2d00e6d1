// BackgroundBeat — the scene's binding of the background to the run: the themes advance every frame, the
// particle field swells on every obstacle's beat (more for a held note), and a run's song picks the backdrop.
#pragma once
#include "engine/Component.h"

class Background;
class Obstacle;

class BackgroundBeat : public Component {
public:
    static constexpr float HELD_NOTE_SWELL = 2.0f;   // zoom strength added per second of a held note

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The song's catalogue `Background` value: below 0 the full backdrop, else that picture.
    void ShowForSong(int background);

    Background* Target = nullptr;                    // scene field

private:
    void OnBeat(Obstacle& obstacle);

    int mBeatToken = 0;
    int mShown = -2;                                 // what ShowForSong last applied; -2 = nothing yet
};
