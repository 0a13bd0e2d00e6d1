// BeatDetector — gives an imported song its notes: one note per onset the analyser finds, cached as a small
// text file per song ("<ID>.dat" in the persistent data folder) so each song is analysed once.
//
// Cache text: every note's timeAppear as decimal text (point separator, at most 7 significant digits), each
// followed by a comma: "0.5,1.25,2,". An empty list is an empty file.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "game/content/NoteData.h"
#include "game/content/onset/OnsetAnalyzer.h"
#include "game/core/Singleton.h"

struct SongInfo;

class BeatDetector : public Singleton<BeatDetector> {
public:
    using ProgressCallback = std::function<void(float)>;
    using NotesCallback = std::function<void(std::optional<std::vector<NoteData>>)>;

    static constexpr float QUERY_START = 0.0f;      // seconds: the span of the song turned into notes
    static constexpr float QUERY_END = 999.0f;

    // The analysis component; when the scene sets none, the one on this object is used (made if missing).
    OnsetAnalyzer* analyzer = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Delivers the notes of the song's audio once: from the cache before returning when it holds a list, else
    // after the analysis, in a later frame; absent only when the analysis failed (nothing is cached then). `progress` hears 0–1 once per frame meanwhile.
    // One analysis at a time: a second call that analyses replaces the first caller, who is not answered.
    void GenerateNotes(AudioClipPtr audioClip, const SongInfo& songInfo, ProgressCallback progress, NotesCallback callback);
    void GenerateNotes(AudioClipPtr audioClip, const std::string& songId, ProgressCallback progress, NotesCallback callback);

    static std::string GetPath(const std::string& path);
    // Absent when the file does not exist, or (with a log line) when its text is not a list of numbers.
    static std::optional<std::vector<NoteData>> GetNotesFromLocalFile(const std::string& path);
    static std::string NoteToData(const std::vector<NoteData>& notes);
    // Absent when a part before the last comma is not a decimal number, or past MAX_NOTES_PER_SONG parts; what
    // follows the last comma is ignored.
    static std::optional<std::vector<NoteData>> DataToNote(std::string_view data);
    // Notes of the onsets between QUERY_START and QUERY_END, in the given order, numbered from 0; at most
    // MAX_NOTES_PER_SONG of them.
    static std::vector<NoteData> NotesFromOnsets(const std::vector<Onset>& onsets);

private:
    OnsetAnalyzer* GetAnalyzer();
    void Subscribe();
    void OnAnalysisInitialized(OnsetAnalysisData& data);

    NotesCallback mCallback;
    ProgressCallback mProgress;
    std::string mPath;
    OnsetAnalyzer* mSubscribedTo = nullptr;
    int mSubscription = 0;
};
