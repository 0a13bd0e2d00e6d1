/*
 * Plays a song through a simulated sound device that runs fast, slow or stalls, and checks that
 * the song clock stays with what is heard and that neither it nor an obstacle goes backward. A
 * frame hook lets the device pull samples from the global mixer; the mixer's frame count gives the
 * heard position, which the object manager's clock has to match. SongClock::Step is also checked
 * by itself with fixed numbers.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include "common/WorldFixture.h"
#include "engine/SettingsStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "game/core/AudioOffset.h"
#include "game/world/SongClock.h"

namespace {

// A sound card with a mind of its own: it takes frames from the mixer at `speed` times the frame clock's pace,
// takes none while stalled, and is heard `latency` seconds after it takes a frame.
class DriftingDevice : public AudioDevice {
public:
    static constexpr int RATE = 48000;

    DriftingDevice(double speed, double latency) : mSpeed(speed), mLatency(latency)
    {
        AudioMixer::Main().SetOutputFormat(RATE, 1);
        AudioMixer::Main().SetDevice(this);
    }
    ~DriftingDevice() override { AudioMixer::Main().ClearDevice(this); }

    int GetSampleRate() const override { return RATE; }
    int GetChannels() const override { return 1; }
    std::string GetName() const override { return "drifting"; }
    double GetLatency() const override { return mLatency; }
    std::optional<double> GetHeardFrame() const override
    {
        // A latency of 0.03 s is 1440 frames, so 48000 mixed frames put the heard one at 46560.
        // The result is negative while fewer than 1440 are mixed.
        return static_cast<double>(AudioMixer::Main().GetMixedFrames()) - mLatency * RATE;
    }

    void Play(double seconds, bool stalled)
    {
        // A stalled call takes no frames and adds nothing to the carry, so that time is lost for
        // good.
        if (stalled) return;
        // At speed 1.01 a step of 1/60 s asks for 808 frames. Should rounding make it 807.99, 807
        // are taken and the rest is carried into the next call, so the fractions do not add up to
        // a slower pace.
        const double wanted = seconds * RATE * mSpeed + mCarry;
        const int frames = static_cast<int>(std::floor(wanted));
        mCarry = wanted - frames;
        mBlock.resize(static_cast<size_t>(frames));
        if (frames > 0) AudioMixer::Main().Mix(mBlock.data(), frames);
    }

private:
    double mSpeed;
    double mLatency;
    double mCarry = 0.0;
    std::vector<float> mBlock;
};

class SongClockTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        AudioOffset::UseStore(&mStore);
    }
    void TearDown() override
    {
        // AudioOffset lets go of the store first, because mStore dies with the fixture.
        AudioOffset::UseStore(nullptr);
        AudioMixer::Main().StopAll();
        WorldFixture::TearDown();
    }

    SettingsStore mStore;        // never opened: kept in memory
};

} // namespace

TEST(SongClock, StepsByTheFrameClosingSmallGapsGentlyAndLargeOnesAtOnceNeverBackward)
{
    constexpr float DT = 1.0f / 60.0f;
    struct Case { const char* name; float dt; std::optional<double> target; float step; };
    // The clock stands at 10 s. A gap of 6 ms is met with a correction of 4 ms in this frame; 0.3
    // s is made up in one step; a target 0.2 s back gives a step of zero, so the clock waits. With
    // dt at 0 even a target 0.5 s away moves nothing.
    const Case CASES[] = {
        {"no audio to follow", DT, std::nullopt, DT},
        {"paused", 0.0f, 10.5, 0.0f},
        {"on time", DT, 10.0 + DT, DT},
        {"a little behind", DT, 10.0 + DT + 0.006, DT + 0.004f},
        {"a little ahead", DT, 10.0 + DT - 0.006, DT - 0.004f},
        {"far behind: a jump", DT, 10.3, 0.3f},
        {"far ahead: stands still", DT, 9.8, 0.0f},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(SongClock::Step(10.0f, c.dt, c.target), c.step, 2e-5f);
    }
}

TEST_F(SongClockTest, TheClockKeepsToAFastSlowOrStallingDeviceAndNoObstacleMovesBack)
{
    constexpr double LATENCY = 0.03;
    constexpr double STALL_AT = 6.0, STALL = 0.2;
    struct Case { const char* name; double speed; bool stalls; int offsetMs; };
    const Case CASES[] = {
        {"1 % fast", 1.01, false, 0},
        {"1 % slow", 0.99, false, 0},
        {"200 ms stall mid-song", 1.0, true, 0},
        {"fast, with the player's offset", 1.01, false, 40},
    };
    auto clip = std::make_shared<const AudioClip>("silence", 1, DriftingDevice::RATE,
                                                  std::vector<float>(DriftingDevice::RATE * 30, 0.0f));
    DriftingDevice* device = nullptr;
    bool stalls = false;
    double wall = 0.0;
    mDriver.AddServiceHook([&] {
        wall += Time::UnscaledDeltaTime();
        // Wall time is advanced first, so the stall covers the frames that end after 6.0 s and up
        // to 6.2 s, about twelve of them. Between cases device is null and nothing is mixed.
        if (device) device->Play(Time::UnscaledDeltaTime(), stalls && wall > STALL_AT && wall <= STALL_AT + STALL);
    });
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        Rebuild();
        AudioOffset::SetMs(c.offsetMs);
        DriftingDevice drifting(c.speed, LATENCY);
        device = &drifting;
        stalls = c.stalls;
        wall = 0.0;
        AudioSource& song = *mWorld.mainAudio;
        song.SetClip(clip);
        StartRun(EvenNotes(40, 4.0f, 0.5f));
        EXPECT_NEAR(mWorld.objectMgr->GetLeadTime(), LATENCY + c.offsetMs / 1000.0, 1e-6);

        std::map<const Obstacle*, std::pair<int, float>> last;   // note and time left of each one on its way
        double worst = 0.0;
        float clock = mWorld.objectMgr->GetCurrentTime();
        for (int frame = 0; frame < 60 * 14; ++frame) {
            Frames(1);
            const float now = mWorld.objectMgr->GetCurrentTime();
            ASSERT_GE(now, clock) << "the clock ran back at " << wall << " s";
            clock = now;
            for (const Obstacle* o : mWorld.objectMgr->GetObstacles()) {
                if (o->GetState() != Obstacle::STATE::MOVE) {
                    last.erase(o);
                    continue;
                }
                auto it = last.find(o);
                // An obstacle can be reused for a later note, which starts with more time left, so
                // times are compared only within one note order.
                if (it != last.end() && it->second.first == o->GetNoteData().noteOrder) {
                    ASSERT_LE(o->GetTimeLeft(), it->second.second) << "an obstacle moved back at " << wall << " s";
                }
                last[o] = {o->GetNoteData().noteOrder, o->GetTimeLeft()};
            }
            // A second after the start, and a second after the stall, the clock is where the heard audio says.
            const bool settled = wall > 1.0 && !(c.stalls && wall > STALL_AT && wall < STALL_AT + STALL + 1.0);
            const std::optional<double> heard = song.GetHeardTime();
            if (!settled || !heard) continue;
            // The clock runs behind the heard position by the player's offset: with 40 ms, 5.00 s
            // heard means a clock of 4.96 s.
            worst = std::max(worst, std::abs(*heard - c.offsetMs / 1000.0 - now));
        }
        EXPECT_LT(worst, 0.005);
        // What the device took is what the clock came to: a stall is not made up, and drift is not undone.
        EXPECT_NEAR(clock, 0.5 + (wall - (c.stalls ? STALL : 0.0)) * c.speed, 0.01);
        // The hook stays registered, so the pointer is cleared before drifting goes out of scope.
        device = nullptr;
        song.Stop();
    }
}
