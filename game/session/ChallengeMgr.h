// ChallengeMgr — the challenge on offer, or running: one of four kinds that change a run's tuning. Accepting it
// starts the next song with its values; a won run completes it, moves the offer to the next kind and starts the
// cool-down that the main menu counts down from the profile's ChallengeTime.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include "game/core/Singleton.h"
#include "game/session/IChallenges.h"

class ChallengeMgr : public Singleton<ChallengeMgr>, public IChallenges {
public:
    enum class TYPE : int32_t { SPEED = 0, BASKET = 1, ALIGN = 2, BOMB = 3 };
    static constexpr int32_t NUM_TYPE = 4;

    static std::string_view TitleOf(TYPE type);
    static std::string_view DescriptionOf(TYPE type);

    void Awake() override;                         // the kind on offer is a fresh draw at every launch

    std::string_view GetTitle() const { return TitleOf(mType); }
    std::string_view GetDescription() const { return DescriptionOf(mType); }
    // Starts the offered challenge on the catalogue's next song, and reports it.
    void Accept();
    void Apply() override;
    void Success() override;
    void StartChallenge() { mIsActive = true; }
    void StopChallenge() override { mIsActive = false; }
    bool IsActive() const override { return mIsActive; }
    // "None" unless a challenge runs; otherwise its kind with only the first letter upper-case ("Speed").
    std::string GetChallengeType() const;
    std::string TypeName() const override { return GetChallengeType(); }
    TYPE GetType() const { return mType; }
    void SetType(TYPE type) { mType = type; }

    // Seconds since 1970-01-01 UTC; the completion's time stamp (tests set their own).
    std::function<double()> NowSeconds;

private:
    TYPE mType = TYPE::SPEED;
    bool mIsActive = false;
};
