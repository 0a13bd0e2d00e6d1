// ObstacleType — which obstacle; the value is also the index of its object template in the spawner.
#pragma once
#include <cstdint>
#include "game/world/ObstacleGroup.h"

// A new type needs the next free number, a higher OBSTACLE_TYPE_COUNT, a case in GroupOf and one
// in ObstacleTemplates::Make.
enum class ObstacleType : int32_t {
    SINGLE_LOG = 0,
    SINGLE_STONE01 = 1,
    SINGLE_STONE02 = 2,
    SINGLE_STONE03 = 3,
    SINGLE_BEAR = 4,
    SINGLE_DEER = 5,
    RUNNING_STONE = 6,
    RUNNING_BEAR = 7,
    RUNNING_DEER = 8,
    JUMP_LOG = 9,
    DROP_METEOR = 10,
    COLLECTIBLE_DIAMOND = 11,
};

// One more than the last value, 11; it sizes the template array and bounds the loop that fills it.
constexpr int OBSTACLE_TYPE_COUNT = 12;

// Without a default label, a compiler can warn when a new type has no case here.
constexpr ObstacleGroup GroupOf(ObstacleType type)
{
    switch (type) {
    case ObstacleType::SINGLE_LOG:
    case ObstacleType::SINGLE_STONE01:
    case ObstacleType::SINGLE_STONE02:
    case ObstacleType::SINGLE_STONE03:
    case ObstacleType::SINGLE_BEAR:
    case ObstacleType::SINGLE_DEER: return ObstacleGroup::SINGLE;
    case ObstacleType::RUNNING_STONE:
    case ObstacleType::RUNNING_BEAR:
    case ObstacleType::RUNNING_DEER: return ObstacleGroup::RUNNING;
    case ObstacleType::JUMP_LOG: return ObstacleGroup::JUMP;
    case ObstacleType::DROP_METEOR: return ObstacleGroup::DROP;
    case ObstacleType::COLLECTIBLE_DIAMOND: return ObstacleGroup::COLLECTIBLE;
    }
    // Reached only by a number outside the enum's named values.
    return ObstacleGroup::SINGLE;
}
