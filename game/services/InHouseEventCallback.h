// InHouseEventCallback — the callback messages the cross-promotion plugin sends back, one text per event. Each
// constant holds its own name.
#pragma once
#include <algorithm>
#include <iterator>
#include <string_view>

namespace InHouseEventCallback {
// The views point at string literals, which last as long as the program, so a copy of a constant
// can be kept without copying its text.
inline constexpr std::string_view Cpro_init_fail = "Cpro_init_fail";
inline constexpr std::string_view Cpro_loaded = "Cpro_loaded";
inline constexpr std::string_view Cpro_error = "Cpro_error";
// Mind the capital R: the names are compared letter by letter, so "Cpro_request" would not match.
inline constexpr std::string_view Cpro_Request = "Cpro_Request";
inline constexpr std::string_view fullads_init = "fullads_init";
inline constexpr std::string_view fullads_show = "fullads_show";
inline constexpr std::string_view fullads_click = "fullads_click";
inline constexpr std::string_view fullads_close = "fullads_close";
inline constexpr std::string_view fullads_end = "fullads_end";
inline constexpr std::string_view fullads_error = "fullads_error";
inline constexpr std::string_view videoads_init = "videoads_init";
inline constexpr std::string_view videoads_show = "videoads_show";
inline constexpr std::string_view videoads_click = "videoads_click";
inline constexpr std::string_view videoads_close = "videoads_close";
inline constexpr std::string_view videoads_end = "videoads_end";
inline constexpr std::string_view videoads_error = "videoads_error";
inline constexpr std::string_view bannerads_show = "bannerads_show";
inline constexpr std::string_view bannerads_click = "bannerads_click";
inline constexpr std::string_view bannerads_close = "bannerads_close";

// IsKnown searches this hand-kept list, not the constants themselves: a name added above but left
// out here is reported as unknown. The array takes its size from the entries, so no count needs
// updating.
inline constexpr std::string_view ALL[] = {
    Cpro_init_fail, Cpro_loaded, Cpro_error, Cpro_Request, fullads_init, fullads_show, fullads_click,
    fullads_close, fullads_end, fullads_error, videoads_init, videoads_show, videoads_click, videoads_close,
    videoads_end, videoads_error, bannerads_show, bannerads_click, bannerads_close,
};

// Whether `message` is one of the names above, exactly.
inline bool IsKnown(std::string_view message)
{
    // Compares whole texts, case included: "fullads_show" is found, while "fullads",
    // "Fullads_show" and an empty text run to the end and give false.
    return std::find(std::begin(ALL), std::end(ALL), message) != std::end(ALL);
}
}
