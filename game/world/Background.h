// Background — the backdrop behind the road: a full backdrop whose star field cycles through colour themes, or a
// simple picture chosen by index, and a particle field that swells briefly on a beat.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/Component.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Timer.h"

class GameObject;
class MeshRenderer;

class Background : public Component {
public:
    static constexpr int LAYER = 8;                    // the layer the background camera draws
    static constexpr float THEME_TIME = 10.0f;         // seconds between theme changes
    static constexpr float THEME_FADE_TIME = 1.0f;     // each half of a change: darken, then brighten
    static constexpr float ZOOM_TIME = 0.2f;
    static constexpr float ZOOM_GROWTH = 0.15f;        // the swell adds this fraction of each particle's size
    static constexpr float DARK_VALUE = -0.5f;         // the value shift the stars pass through on a change
    static constexpr const char* HSVA_ADJUST = "_HSVAAdjust";

    // [SECTION] Life cycle
    void Awake() override;       // builds and shuffles the themes, sets the theme timer
    void Update() override;      // the zoom step

    // [SECTION] Entry points for the scene
    void SetBackground(int index);
    void UpdateThemes();
    void DoPraticleZoom(float strength);

    // [SECTION] Queries
    const std::vector<glm::vec4>& GetThemes() const { return mThemes; }
    const std::vector<int32_t>& GetThemeId() const { return mThemeId; }
    int32_t GetThemeIndex() const { return mThemeIndex; }
    bool IsSimple() const { return mIsSimple; }
    bool IsZooming() const { return mParticleZoomTimer.has_value(); }
    // How much of the current zoom is still to run: 1 as a beat lands, falling to 0 (and 0 without a zoom). The
    // app brightens the sky by it, so the whole backdrop pulses with the particles.
    float GetZoomLeft() const { return mZoomLeft; }
    // The picture the simple backdrop shows, or empty while the full backdrop is up.
    const std::string& GetSimplePicture() const { return mSimplePicture; }

    // [SECTION] Scene fields
    GameObject* mBackground = nullptr;                 // the full backdrop
    GameObject* mBackgroundSimple = nullptr;           // the simple backdrop: a renderer showing one picture
    std::vector<std::string> mBackgroundSprites;       // names of the simple backdrop's pictures
    ParticleSystem* mParticleSystem = nullptr;
    MeshRenderer* mStars = nullptr;                    // its material carries "_HSVAAdjust"
    GameObject* mDog = nullptr;                        // carries Dog

private:
    void ShuffleThemeId();
    void NextTheme(bool isFade);
    void ChangeTheme(const glm::vec3& hsv);
    glm::vec4 GetStarsAdjust() const;
    void SetStarsAdjust(const glm::vec4& value);
    void StepZoom();

    std::vector<ParticleSystem::Particle> mParticles;  // work buffer, grown to the system's maximum once
    std::vector<float> mParticlesSize;                 // start sizes when the zoom began
    float mParticleZoomStrength = 0.0f;
    std::optional<Timer> mParticleZoomTimer;
    float mZoomLeft = 0.0f;
    std::vector<glm::vec4> mThemes;
    std::vector<int32_t> mThemeId;
    int32_t mThemeIndex = 0;
    Timer mThemeTimer;
    bool mIsSimple = false;
    std::string mSimplePicture;
};
