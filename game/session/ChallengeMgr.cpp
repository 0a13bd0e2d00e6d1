/*
 * Keeps one challenge kind and one active flag, and lets them steer a run. Accept raises the flag
 * and asks GameMgr for the next song; GameMgr's ApplyDifficult then calls Apply, which writes the
 * kind's values into the live configuration. A win reaches Success, which moves to the next kind,
 * stamps the time and lowers the flag.
 */
#include "game/session/ChallengeMgr.h"

#include <chrono>
#include "engine/Random.h"
#include "game/config/Config.h"
#include "game/data/ProfileMgr.h"
#include "game/session/GameMgr.h"

std::string_view ChallengeMgr::TitleOf(TYPE type)
{
    switch (type) {
    case TYPE::SPEED: return "CRAZY SPEED";
    case TYPE::BASKET: return "TUMBLEROO IN WONDERLAND";
    case TYPE::ALIGN: return "SPEEDY THUMB";
    case TYPE::BOMB: return "BOMB FEAST";
    }
    return {};
}

std::string_view ChallengeMgr::DescriptionOf(TYPE type)
{
    switch (type) {
    case TYPE::SPEED: return "Balls will fly at sonic speed. Are you ready to catch 'em all? ";
    case TYPE::BASKET: return "The basket has shrunk! Balls are harder to get through. Dare to play?";
    case TYPE::ALIGN: return "Balls are coming from everywhere like meteor shower! How fast can you catch?";
    case TYPE::BOMB: return "Catch the bomb. Try not to die. Good luck!";
    }
    return {};
}

void ChallengeMgr::Awake()
{
    Singleton<ChallengeMgr>::Awake();
    // The draw is cast straight to the enum, so NUM_TYPE must match the number of kinds.
    mType = static_cast<TYPE>(Random::Range(0, NUM_TYPE));
}

void ChallengeMgr::Accept()
{
    // Raised first: GetChallengeType below answers "None" while the flag is down.
    mIsActive = true;
    GameMgr& game = *GameMgr::Instance();
    game.PlayNextSong("Challenge");
    game.GetTracking().TrackingChallengeAccept(GetChallengeType());
}

void ChallengeMgr::Apply()
{
    // Nothing is put back here; ApplyDifficult restores the defaults before each run's values are
    // laid on.
    const ConfigChallenge& challenge = Config::Remote.Challenge;
    ConfigDifficult& live = Config::Remote.Difficult;
    switch (mType) {
    case TYPE::SPEED:
        live.BallFlyTimeMin = challenge.BallFlyTimeMin;
        live.BallFlyTimeMax = challenge.BallFlyTimeMax;
        live.DiamondFlyTime = challenge.DiamondFlyTime;
        break;
    case TYPE::BASKET: live.BasketScale = challenge.BasketScale; break;
    case TYPE::ALIGN: live.BallAlignmentDuration = challenge.BallAlignmentDuration; break;
    case TYPE::BOMB: Config::Remote.Obstacle.Max = challenge.BombMax; break;
    }
}

void ChallengeMgr::Success()
{
    // GameMgr reports ordinary wins here too, and those must not move the offer.
    if (!mIsActive) return;
    // Wraps round: BOMB is 3, and (3 + 1) % 4 gives 0, SPEED.
    mType = static_cast<TYPE>((static_cast<int32_t>(mType) + 1) % NUM_TYPE);
    using namespace std::chrono;
    const double now = NowSeconds ? NowSeconds() : duration<double>(system_clock::now().time_since_epoch()).count();
    if (::ProfileMgr* profile = GameMgr::Instance()->ProfileMgr) profile->SetChallengeTime(static_cast<int32_t>(now));
    mIsActive = false;
}

std::string ChallengeMgr::GetChallengeType() const
{
    if (!mIsActive) return "None";
    switch (mType) {
    case TYPE::SPEED: return "Speed";
    case TYPE::BASKET: return "Basket";
    case TYPE::ALIGN: return "Align";
    case TYPE::BOMB: return "Bomb";
    }
    return "None";
}
