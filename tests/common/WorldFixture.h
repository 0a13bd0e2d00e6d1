// WorldFixture — the main scene's runner world built headless by the shared builder, stepped at a fixed 1/60 s
// with the physics and tween hooks installed, a seeded Random, default tuning and a scripted pointer. Helpers
// make charts (or load a shipped one) and start a run the way the session does, for tests that drive the world
// without it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "common/EngineFixture.h"
#include "engine/Files.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/config/Config.h"
#include "game/content/Difficulty.h"
#include "game/content/NoteData.h"
#include "game/content/NoteGeneration.h"
#include "game/world/Character.h"
#include "game/world/Ground.h"
#include "game/world/ObjectMgr.h"
#include "game/world/Obstacle.h"
#include "game/world/WorldBuilder.h"

// A subscription that ends with its scope, so a failed test leaves no handler behind on a class-wide list.
template <typename... Args> class Listening {
public:
    template <typename F> Listening(Notification<Args...>& notification, F handler)
        : mNotification(notification), mToken(notification.Subscribe(std::move(handler))) {}
    ~Listening() { mNotification.Unsubscribe(mToken); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

private:
    Notification<Args...>& mNotification;
    int mToken;
};

class WorldFixture : public EngineFixture {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr uint32_t SEED = 20240611u;

    void SetUp() override
    {
        EngineFixture::SetUp();
        Tweens::Clear();
        Random::InitState(SEED);
        Screen::SetSize(1080, 1920);
        Time::SetFixedDeltaTime(0.02f);
        Config::Remote = RemoteConfigData{};
        Config::RemoteDefault = RemoteConfigData{};
        Physics::Install(mDriver);
        Tweens::Install(mDriver);
        mDriver.SetInputSource(&mInput);
        mScene = &SceneManager::LoadScene("Main");
        mWorld = WorldBuilder::Build(*mScene);
        mDriver.RunFrame(FRAME);            // every component has started
    }

    // A fresh world in a fresh scene, as after a restart (features, pools and the session start over).
    void Rebuild()
    {
        Tweens::Clear();
        Routines::Clear();
        SceneManager::UnloadAll();
        mScene = &SceneManager::LoadScene("Main");
        mWorld = WorldBuilder::Build(*mScene);
        mDriver.RunFrame(FRAME);
    }

    void TearDown() override
    {
        Tweens::Clear();
        EngineFixture::TearDown();
        Time::SetFixedDeltaTime(0.02f);
    }

    // [SECTION] Charts

    static std::vector<NoteData> Notes(const std::vector<float>& times)
    {
        std::vector<NoteData> notes(times.size());
        for (size_t i = 0; i < times.size(); ++i) {
            notes[i].timeAppear = times[i];
            notes[i].noteOrder = static_cast<int32_t>(i);
        }
        return notes;
    }

    static std::vector<NoteData> EvenNotes(int count, float first, float gap)
    {
        std::vector<float> times;
        for (int i = 0; i < count; ++i) times.push_back(first + gap * static_cast<float>(i));
        return Notes(times);
    }

    // A shipped catalogue song's chart, read from its encrypted content file as the game reads it.
    static std::vector<NoteData> ShippedChart(const std::string& path, Difficulty difficulty)
    {
        const std::string file = std::string(TUMBLEROO_SOURCE_DIR) + "/resources/Audios/" + path + ".bin";
        const std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(file);
        std::vector<NoteData> notes;
        if (!bytes) {
            ADD_FAILURE() << "no content file " << file;
            return notes;
        }
        NoteGeneration::LoadFileContent(*bytes, difficulty, [&](std::vector<NoteData> list) { notes = std::move(list); },
                                        [&](const std::string& error) { ADD_FAILURE() << error; });
        return notes;
    }

    // [SECTION] Runs without the session: its calls on the world, in its order.

    // `faceForward` false leaves the camera as it is (a test that has turned it).
    void StartRun(const std::vector<NoteData>& notes, int level = 0, int startIndex = 0, bool faceForward = true)
    {
        ObjectMgr& spawner = *mWorld.objectMgr;
        if (startIndex == 0 && faceForward) spawner.SetDirection(true);
        spawner.UpdateFeatures(level);
        spawner.Reset();
        mWorld.character->Init();
        spawner.SetNoteData(notes, 0.0f);
        mWorld.character->Run();
        spawner.Init(startIndex);
    }

    void Frames(int count) { mDriver.RunFrames(count, FRAME); }

    // Frames until `done` answers true or `limit` frames have run; answers whether it did.
    template <typename Predicate> bool FramesUntil(Predicate done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            mDriver.RunFrame(FRAME);
        }
        return done();
    }

    int CountObstacles(Obstacle::STATE state) const
    {
        int n = 0;
        for (const Obstacle* o : mWorld.objectMgr->GetObstacles()) n += o->GetState() == state ? 1 : 0;
        return n;
    }

    Scene* mScene = nullptr;
    MainWorld mWorld;
    ScriptedInput mInput;
};
