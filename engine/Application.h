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
    static const std::string& Identifier() { return sIdentifier; }      // the store's bundle identifier
    static const std::string& ProductName() { return sProductName; }
    static void SetVersion(std::string version) { sVersion = std::move(version); }
    // Display pacing the game asks for; the app honours them. A sync count of 0 means no vertical sync.
    static int TargetFrameRate() { return sTargetFrameRate; }
    static void SetTargetFrameRate(int fps) { sTargetFrameRate = fps; }
    static int VSyncCount() { return sVSyncCount; }
    static void SetVSyncCount(int count) { sVSyncCount = count; }

private:
    static inline bool sIsPlaying = false;
    static inline bool sQuitRequested = false;
    static inline std::string sPlatform = "LinuxPlayer";
    static inline std::string sVersion = "0.1.0";
    static inline std::string sIdentifier = "org.tumbleroo.game";
    static inline std::string sProductName = "Tumbleroo";
    static inline int sTargetFrameRate = -1;     // -1: as fast as the display allows
    static inline int sVSyncCount = 1;
};
