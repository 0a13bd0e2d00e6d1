/*
 * Supplies the notes of a song, from a text file saved earlier or from an onset analysis of its
 * audio. GenerateNotes either answers at once from the file or parks the request in mCallback,
 * mProgress and mPath and starts the analyser. Update passes the progress on until
 * OnAnalysisInitialized turns the onsets into notes, saves them and answers the caller. Those
 * three members hold a single request, and an empty mCallback means that none is waiting.
 */
#include "game/content/BeatDetector.h"
#include <cmath>
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "game/content/NoteCacheText.h"
#include "game/data/SongInfo.h"

namespace {

// A song identifier names a file in the data folder; one that could name anything else is never used as one.
bool IsPlainFileName(std::string_view name)
{
    // The limit leaves room for the ".dat" that GetPath adds, below the 255 bytes common file
    // systems allow for a name.
    if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters without the cast.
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
    // Makes repeated calls harmless: Start and each analysis come through here, and a second
    // subscription would deliver every result twice. If the public analyzer field was changed
    // meanwhile, the subscription moves to the new one.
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
        // Tests whether there is a list, not its length, so a saved list without notes is an
        // answer too. On this path progress is not called, and an analysis already running for
        // another caller goes on.
        if (std::optional<std::vector<NoteData>> notes = GetNotesFromLocalFile(songId)) {
            if (callback) callback(std::move(notes));
            return;
        }
        // The bad file is replaced by the analysis below.
    }
    Log::Info("BeatDetector load notes by Analyze");
    Subscribe();
    // Must be in place before the result arrives: without a callback OnAnalysisInitialized drops
    // the result and saves nothing.
    mCallback = std::move(callback);
    mProgress = std::move(progress);
    // An empty mPath marks a result that must not be saved.
    mPath = cacheable ? songId : std::string();
    // Rounded down, so 183.7 becomes 183; read before the clip is moved away below.
    const int seconds = audioClip ? static_cast<int>(audioClip->GetLength()) : 0;
    GetAnalyzer()->Analyze(std::move(audioClip), seconds);
}

void BeatDetector::OnAnalysisInitialized(OnsetAnalysisData& data)
{
    if (!mCallback) return;                       // not an analysis of ours
    std::optional<std::vector<NoteData>> notes;
    if (data.IsFailed()) {
        // Nothing is cached, so the next load analyses again; this one fails.
        Log::Warning("BeatDetector: the analysis of ", mPath.empty() ? std::string("the song") : mPath, " failed");
    } else {
        std::vector<Onset> onsets;
        data.GetOnsets(onsets, QUERY_START, QUERY_END);
        notes = NotesFromOnsets(onsets);
        // A failed write costs only the saved copy; the caller still gets the notes.
        if (!mPath.empty() && !Files::WriteText(GetPath(mPath), NoteToData(*notes)))
            Log::Warning("BeatDetector: cannot write the note cache of ", mPath, "; the song will be analysed again next time");
    }
    // Slots are cleared first: the callback may start the next analysis.
    NotesCallback callback = std::move(mCallback);
    // A moved-from std::function need not be empty, and the test at the top of this method relies
    // on it being so.
    mCallback = nullptr;
    mProgress = nullptr;
    mPath.clear();
    callback(std::move(notes));
}

// Expects a plain file name; GenerateNotes checks the song's id before it comes here.
std::string BeatDetector::GetPath(const std::string& path) { return Paths::Join(Paths::PersistentDataFolder(), path + ".dat"); }

std::optional<std::vector<NoteData>> BeatDetector::GetNotesFromLocalFile(const std::string& path)
{
    const std::string file = GetPath(path);
    // A missing file is the normal first-time case and is not logged, unlike the two failures
    // below.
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

std::string BeatDetector::NoteToData(const std::vector<NoteData>& notes) { return NoteCacheText::Write(notes); }

std::optional<std::vector<NoteData>> BeatDetector::DataToNote(std::string_view data) { return NoteCacheText::Read(data); }

std::vector<NoteData> BeatDetector::NotesFromOnsets(const std::vector<Onset>& onsets)
{
    std::vector<NoteData> notes;
    notes.reserve(onsets.size());
    for (const Onset& onset : onsets) {
        if (onset.time < QUERY_START || onset.time > QUERY_END) continue;
        // Checked after the time filter, so skipped onsets do not use up the limit.
        if (notes.size() == MAX_NOTES_PER_SONG) break;  // the rest of an implausibly busy song goes unplayed
        NoteData note;
        note.timeAppear = onset.time;
        // The size before the push is the next number: onsets at -0.1, 0.5 and 1.25 give note 0 at
        // 0.5 and note 1 at 1.25.
        note.noteOrder = static_cast<int32_t>(notes.size());
        notes.push_back(note);
    }
    return notes;
}
