// GeneralConfig — switches for the pause button, the back key and the song import.
#pragma once

struct GeneralConfig {
    bool UsePauseButton = true;            // also pauses the run when the app goes to the background
    bool UsePauseBackKey = true;
    bool UseAutoSearch = true;             // the file browser searches the device by itself when it opens
    bool UseImportSongFreeTrial = true;    // copied into the profile's ImportSongFree when the remote values arrive

    bool operator==(const GeneralConfig&) const = default;
};
