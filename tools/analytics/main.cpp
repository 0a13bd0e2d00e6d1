// analytics-summary — summarises the game's analytics files: how many events of each name, and the first-session
// funnel (for each step, how many first sessions reached it and how often it was reported). Reads the files as the
// game leaves them: a torn last line and lines that are not events are skipped and counted.
//
//   analytics-summary [--destination NAME] PATH...
//
// A PATH is a file (engine.jsonl; its rotated files engine.jsonl.1… are read first) or a data folder's
// "analytics" folder (its files of the destination, "engine" unless --destination names another).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "platform/analytics/JsonLinesFile.h"

namespace {

constexpr const char* FUNNEL_PREFIX = "first_session_";
constexpr int KEPT_ROTATIONS = 9;               // more than the game keeps: read whatever is there
// The funnel's steps in the order a first session meets them.
const char* const FUNNEL_ORDER[] = {"logo", "headphone", "start_game", "loading_complete", "loading_fail",
                                    "loading_reload", "home_loading", "dead", "retry", "continue", "home_result",
                                    "finish", "home_finish", "suggest_song", "suggest_song_ads", "new_song",
                                    "new_song_ads", "shop", "shop_unlock_ball"};

struct Summary {
    std::map<std::string, int> perName;
    std::map<std::string, int> reached;          // step → first sessions with its report number 1
    std::map<std::string, int> reports;          // step → every report of it
    int events = 0;
    int properties = 0;
    int skipped = 0;
};

void Read(const std::string& path, Summary& summary)
{
    std::vector<std::string> lines = JsonLinesFile::ReadHistory(path, KEPT_ROTATIONS);
    for (const std::string& line : lines) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_object() || !event.contains("name") || !event["name"].is_string()) {
            ++summary.skipped;
            continue;
        }
        const std::string name = event["name"];
        if (name == "user_property") {
            ++summary.properties;
            continue;
        }
        ++summary.events;
        if (name.rfind(FUNNEL_PREFIX, 0) != 0) {
            ++summary.perName[name];
            continue;
        }
        ++summary.perName["first_session_* (the funnel below)"];
        const size_t last = name.rfind('_');
        const std::string step = name.substr(std::string(FUNNEL_PREFIX).size(), last - std::string(FUNNEL_PREFIX).size());
        ++summary.reports[step];
        if (name.substr(last + 1) == "1") ++summary.reached[step];
    }
    // A torn last line is left out by the reader; count it too.
    const std::optional<std::string> text = [&]() -> std::optional<std::string> {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return std::nullopt;
        std::string all;
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;) all.append(buffer, n);
        std::fclose(file);
        return all;
    }();
    if (text && !text->empty() && text->back() != '\n') ++summary.skipped;
}

void Print(const Summary& summary, const std::string& destination)
{
    std::printf("Events per name (%s): %d events, %d user properties, %d lines skipped\n", destination.c_str(),
                summary.events, summary.properties, summary.skipped);
    std::vector<std::pair<std::string, int>> rows(summary.perName.begin(), summary.perName.end());
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::printf("  %-40s %7s\n", "name", "count");
    for (const auto& [name, count] : rows) std::printf("  %-40s %7d\n", name.c_str(), count);

    int sessions = 0;
    for (const char* step : FUNNEL_ORDER)
        if (auto it = summary.reached.find(step); it != summary.reached.end()) sessions = std::max(sessions, it->second);
    std::printf("\nFirst-session funnel: %d first sessions\n", sessions);
    std::printf("  %-20s %8s %8s %6s\n", "step", "sessions", "reports", "share");
    for (const char* step : FUNNEL_ORDER) {
        const auto reached = summary.reached.find(step);
        const auto reports = summary.reports.find(step);
        if (reports == summary.reports.end()) continue;
        const int n = reached == summary.reached.end() ? 0 : reached->second;
        std::printf("  %-20s %8d %8d %5d%%\n", step, n, reports->second, sessions ? n * 100 / sessions : 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string destination = "engine";
    std::vector<std::string> paths;
    bool help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--destination" && i + 1 < argc) destination = argv[++i];
        else if (arg == "-h" || arg == "--help") help = true;
        else paths.push_back(arg);
    }
    if (help || paths.empty()) {
        std::fprintf(stderr, "usage: analytics-summary [--destination engine|cloud|social|attribution] FILE_OR_FOLDER...\n");
        return 2;
    }
    Summary summary;
    for (const std::string& path : paths) {
        std::error_code error;
        const bool folder = std::filesystem::is_directory(path, error);
        const std::string file = folder ? (std::filesystem::path(path) / (destination + ".jsonl")).string() : path;
        if (!std::filesystem::exists(file, error)) {
            std::fprintf(stderr, "analytics-summary: %s: no such file\n", file.c_str());
            return 1;
        }
        Read(file, summary);
    }
    Print(summary, destination);
    return 0;
}
