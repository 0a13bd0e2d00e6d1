#include "game/content/BeatDetector.h"
#include <charconv>
#include <cmath>
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "game/data/SongInfo.h"

namespace {

// A song identifier names a file in the data folder; one that could name anything else is never used as one.
bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace

void BeatDetector::Start() { Subscribe(); }

void BeatDetector::OnDestroy()
{
    if (mSubscribedTo) mSubscribedTo->onAnalysisInitialized.Unsubscribe(mSubscription);
    mSubscribedTo = nullptr;
    Singleton<BeatDetector>::OnDestroy();
}

OnsetAnalyzer* BeatDetector::GetAnalyzer()
{
    if (!analyzer) {
        analyzer = GetComponent<OnsetAnalyzer>();
        if (!analyzer) analyzer = GetGameObject().AddComponent<OnsetAnalyzer>();
    }
    return analyzer;
}

void BeatDetector::Subscribe()
{
    OnsetAnalyzer* target = GetAnalyzer();
    if (target == mSubscribedTo) return;
    if (mSubscribedTo) mSubscribedTo->onAnalysisInitialized.Unsubscribe(mSubscription);
    mSubscribedTo = target;
    mSubscription = target->onAnalysisInitialized.Subscribe([this](OnsetAnalysisData& data) { OnAnalysisInitialized(data); });
}

void BeatDetector::Update()
{
    if (mProgress && analyzer && !analyzer->IsDone()) mProgress(analyzer->GetProgress());
}

void BeatDetector::GenerateNotes(AudioClipPtr audioClip, const SongInfo& songInfo, ProgressCallback progress, NotesCallback callback)
{
    GenerateNotes(std::move(audioClip), songInfo.ID, std::move(progress), std::move(callback));
}

void BeatDetector::GenerateNotes(AudioClipPtr audioClip, const std::string& songId, ProgressCallback progress, NotesCallback callback)
{
    const bool cacheable = IsPlainFileName(songId);
    if (!cacheable) Log::Warning("BeatDetector: song id '", songId, "' cannot name a cache file; analysing without one");
    if (cacheable && Files::Exists(GetPath(songId))) {
        Log::Info("BeatDetector load notes from save file");
        if (std::optional<std::vector<NoteData>> notes = GetNotesFromLocalFile(songId)) {
            if (callback) callback(std::move(notes));
            return;
        }
        // The bad file is replaced by the analysis below.
    }
    Log::Info("BeatDetector load notes by Analyze");
    Subscribe();
    mCallback = std::move(callback);
    mProgress = std::move(progress);
    mPath = cacheable ? songId : std::string();
    const int seconds = audioClip ? static_cast<int>(audioClip->GetLength()) : 0;
    GetAnalyzer()->Analyze(std::move(audioClip), seconds);
}

void BeatDetector::OnAnalysisInitialized(OnsetAnalysisData& data)
{
    if (!mCallback) return;                       // not an analysis of ours
    std::vector<Onset> onsets;
    data.GetOnsets(onsets, QUERY_START, QUERY_END);
    std::vector<NoteData> notes = NotesFromOnsets(onsets);
    if (!mPath.empty() && !Files::WriteText(GetPath(mPath), NoteToData(notes)))
        Log::Warning("BeatDetector: cannot write the note cache of ", mPath, "; the song will be analysed again next time");
    // Slots are cleared first: the callback may start the next analysis.
    NotesCallback callback = std::move(mCallback);
    mCallback = nullptr;
    mProgress = nullptr;
    mPath.clear();
    callback(std::move(notes));
}

std::string BeatDetector::GetPath(const std::string& path) { return Paths::Join(Paths::PersistentDataFolder(), path + ".dat"); }

std::optional<std::vector<NoteData>> BeatDetector::GetNotesFromLocalFile(const std::string& path)
{
    const std::string file = GetPath(path);
    if (!Files::Exists(file)) return std::nullopt;
    std::optional<std::string> text = Files::ReadText(file);
    if (!text) {
        Log::Warning("BeatDetector: cannot read ", file);
        return std::nullopt;
    }
    std::optional<std::vector<NoteData>> notes = DataToNote(*text);
    if (!notes) Log::Warning("BeatDetector: ", file, " is not a list of times");
    return notes;
}

std::string BeatDetector::NoteToData(const std::vector<NoteData>& notes)
{
    std::string text;
    text.reserve(notes.size() * 9);
    char buffer[32];
    for (const NoteData& note : notes) {
        // Shortest general form with 7 significant digits, independent of the locale: 0.5, 1.25, 2, 1e-05.
        auto result = std::to_chars(buffer, buffer + sizeof buffer, note.timeAppear, std::chars_format::general, 7);
        text.append(buffer, result.ptr);
        text += ',';
    }
    return text;
}

std::optional<std::vector<NoteData>> BeatDetector::DataToNote(std::string_view data)
{
    std::vector<NoteData> notes;
    size_t start = 0;
    for (size_t comma = data.find(','); comma != std::string_view::npos; comma = data.find(',', start)) {
        std::string_view part = data.substr(start, comma - start);
        float value = 0.0f;
        auto result = std::from_chars(part.data(), part.data() + part.size(), value, std::chars_format::general);
        if (part.empty() || result.ec != std::errc() || result.ptr != part.data() + part.size() || !std::isfinite(value))
            return std::nullopt;
        NoteData note;
        note.timeAppear = value;
        note.noteOrder = static_cast<int32_t>(notes.size());
        notes.push_back(note);
        start = comma + 1;
    }
    return notes;
}

std::vector<NoteData> BeatDetector::NotesFromOnsets(const std::vector<Onset>& onsets)
{
    std::vector<NoteData> notes;
    notes.reserve(onsets.size());
    for (const Onset& onset : onsets) {
        if (onset.time < QUERY_START || onset.time > QUERY_END) continue;
        NoteData note;
        note.timeAppear = onset.time;
        note.noteOrder = static_cast<int32_t>(notes.size());
        notes.push_back(note);
    }
    return notes;
}
