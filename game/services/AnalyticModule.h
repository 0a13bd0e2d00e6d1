// AnalyticModule — which analytics destinations one event goes to, and in which order they are called.
#pragma once
#include <cstdint>
#include <span>

enum class ANALYTIC_MODULE : int32_t {
    ALL = 0,
    ENGINE = 1,
    CLOUD = 2,
    ATTRIBUTION = 3,
    SOCIAL = 4,
    ENGINE_CLOUD = 5,
    ENGINE_ATTRIBUTION = 6,
    ENGINE_SOCIAL = 7,
    ENGINE_CLOUD_ATTRIBUTION = 8,
    ENGINE_ATTRIBUTION_SOCIAL = 9,
    ENGINE_SOCIAL_CLOUD = 10,
    ALL_EXCLUDE_ATTRIBUTION = 11,
};

enum class ANALYTIC_DESTINATION : int32_t { ENGINE, CLOUD, SOCIAL, ATTRIBUTION };

namespace AnalyticModule {
// The destinations of `module` in call order; a value outside the enumeration is ALL. Some sets are not what
// their names say (SOCIAL is every destination, ENGINE_SOCIAL the social one alone): the game's events were
// counted that way from the start, and a dashboard compares like with like.
std::span<const ANALYTIC_DESTINATION> Destinations(ANALYTIC_MODULE module);
}
