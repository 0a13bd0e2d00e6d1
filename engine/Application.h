// Application — process-wide facts: whether the game loop is running, the platform, quitting.
#pragma once
#include <string>

class Application {
public:
    static bool IsPlaying() { return sIsPlaying; }
    static void SetPlaying(bool playing) { sIsPlaying = playing; }
    static bool QuitRequested() { return sQuitRequested; }
    static void Quit() { sQuitRequested = true; }
    static void ClearQuit() { sQuitRequested = false; }
    static const std::string& Platform() { return sPlatform; }   // "Android", "IPhonePlayer", "LinuxPlayer"…
    static void SetPlatform(std::string platform) { sPlatform = std::move(platform); }
    static const std::string& Version() { return sVersion; }
    static void SetVersion(std::string version) { sVersion = std::move(version); }

private:
    static inline bool sIsPlaying = false;
    static inline bool sQuitRequested = false;
    static inline std::string sPlatform = "LinuxPlayer";
    static inline std::string sVersion = "0.1.0";
};
