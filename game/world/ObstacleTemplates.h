// ObstacleTemplates — the twelve obstacle templates of the main scene, one per ObstacleType: a low-poly model in
// the obstacle's colours, its animator, effects and trigger volumes tagged "Obstacle_Die", "Obstacle_Jump" or
// "Obstacle_Collectible". Meshes are built once and shared by every copy.
#pragma once
#include <array>
#include <string_view>
#include "engine/Scene.h"
#include "game/world/ObstacleType.h"

class ObstacleTemplates {
public:
    static constexpr std::string_view TAG_DIE = "Obstacle_Die";
    static constexpr std::string_view TAG_JUMP = "Obstacle_Jump";
    static constexpr std::string_view TAG_COLLECTIBLE = "Obstacle_Collectible";

    static Scene::Template Make(ObstacleType type);
    static std::array<Scene::Template, OBSTACLE_TYPE_COUNT> MakeAll();
};
