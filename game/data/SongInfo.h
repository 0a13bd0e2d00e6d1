// SongInfo — one song of the list: where its files are, its price and lock, the player's best result on it and
// its per-song tuning. Records are shared: the catalogue, the profile and the song cells hold the same record.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json_fwd.hpp>
#include "game/config/Config.h"

struct SongInfo {
    std::string ID;                    // the key progress is matched by; empty = absent
    std::string Name;                  // title; the song list shows it in upper case
    std::string Path;                  // "Audios" file name, network address or "file:///…", without extension
    int32_t Difficulty = 0;            // the Difficulty band whose notes the run plays
    bool Locked = false;
    int32_t Score = 0;                 // carried from the profile; no run raises it
    int32_t Star = 0;                  // best star count
    int32_t Percent = 0;               // best completion, 0–100
    int32_t Diamond = 0;               // price; 0 = unlocked by a rewarded video
    bool Completed = false;
    std::string Tag = "hidden";        // list badge; "new" marks a new song
    std::string Category = "all";      // comma-separated tab names
    int32_t Background = -1;
    float MaxDuration = 0.0f;
    float BallFlyTimeDecreaseRate = 0.0f;   // the per-song overrides apply when above 0
    float BallAlignmentDuration = 0.0f;
    float BallFlyTimeMin = 0.0f;
    float BallFlyTimeMax = 0.0f;
    float BasketScale = 0.0f;
    // Taken from the live tuning when the record is made, so records read after the remote values arrived carry
    // the remote defaults.
    int32_t ObstacleMax = Config::Remote.Obstacle.Max;
    float ObstacleThrowDuration = Config::Remote.Obstacle.ThrowDuration;

    bool operator==(const SongInfo&) const = default;

    // The JSON object form, members named as the fields. Reading starts from a new record, so a missing member
    // keeps its default; `context` names the text in the log lines. Nothing when `value` is not an object.
    // `clean` turns false when a member had the wrong type, or a tuning override lay outside the range of the
    // value it overrides, and kept its default.
    static std::shared_ptr<SongInfo> FromJsonValue(const nlohmann::ordered_json& value, std::string_view context, bool& clean);
    static nlohmann::ordered_json ToJsonValue(const SongInfo& song);
};

using SongInfoPtr = std::shared_ptr<SongInfo>;
using SongInfoList = std::vector<SongInfoPtr>;
using SongInfoListPtr = std::shared_ptr<SongInfoList>;
