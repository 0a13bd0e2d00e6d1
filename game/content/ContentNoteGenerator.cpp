#include "game/content/ContentNoteGenerator.h"

#include <algorithm>
#include <optional>
#include <span>
#include <variant>
#include <vector>
#include "engine/Log.h"
#include "game/content/BinaryContentFile.h"
#include "game/content/ContentError.h"

namespace {

using Meta = BinaryContentHelper::MidiMetaEvent;
using Channel = BinaryContentHelper::MidiChannelEvent;

constexpr float MICROSECONDS_PER_SECOND = 1000000.0f;

// Calls play(word) for the note events of all tracks on the keys marked in `keys`, in the combined track's order:
// by tick, then by track, then as in the file. A tournament tree over each track's next merge key (tick << 15 |
// track, which orders exactly so, ticks staying below 2^49): leaves from `leaves` on, each node the least key below
// it. Replaying the winner's path takes no branch on the keys, since which track comes next is unpredictable.
template <typename Play> void MergeNoteEvents(const BinaryContentFile& file, const std::array<bool, 256>& keys, Play&& play)
{
    constexpr int TRACK_BITS = 15;             // a header counts at most 32767 tracks
    constexpr uint64_t DONE = UINT64_MAX;      // a track with no events left: above every real key
    const size_t count = file.tracks.size();
    size_t leaves = 1;
    while (leaves < count) leaves *= 2;
    struct Rest { const uint64_t* next; const uint64_t* end; };
    std::vector<Rest> rest(count);
    std::vector<uint64_t> tree(2 * leaves, DONE);
    auto skip = [&](Rest& r) {
        while (r.next != r.end && !keys[BinaryContentFile::NoteEventKey(*r.next)]) ++r.next;
    };
    auto keyOf = [&](size_t track) {
        const Rest& r = rest[track];
        return r.next == r.end ? DONE : BinaryContentFile::NoteEventTick(*r.next) << TRACK_BITS | track;
    };
    for (size_t t = 0; t < count; ++t) {
        const std::span<const uint64_t> words = file.NoteEventsOfTrack(t);
        rest[t] = {words.data(), words.data() + words.size()};
        skip(rest[t]);
        tree[leaves + t] = keyOf(t);
    }
    for (size_t node = leaves - 1; node >= 1; --node) tree[node] = std::min(tree[2 * node], tree[2 * node + 1]);
    while (tree[1] != DONE) {
        const size_t track = static_cast<size_t>(tree[1] & ((uint64_t{1} << TRACK_BITS) - 1));
        play(*rest[track].next++);
        skip(rest[track]);
        size_t node = leaves + track;
        uint64_t least = keyOf(track);
        tree[node] = least;
        for (; node > 1; node /= 2) {
            least = std::min(least, tree[node ^ 1]);
            tree[node / 2] = least;
        }
    }
}

[[noreturn]] [[gnu::noinline]] void ThrowUnmatchedNoteOff(uint8_t key, uint64_t tick)
{
    throw ContentError("Note off for key " + std::to_string(key) + " at tick " + std::to_string(tick) +
                       " has no note on to close");
}

[[noreturn]] [[gnu::noinline]] void ThrowTooManyNotes()
{
    throw ContentError("Too many notes: the chart holds more than " + std::to_string(MAX_NOTES_PER_SONG) +
                       " at this difficulty");
}

} // namespace

Difficulty ContentNoteGenerator::GetSuitableDifficulty(uint8_t note)
{
    for (size_t d = 0; d < lowestNotes.size(); ++d)
        if (note >= lowestNotes[d] && note <= highestNotes[d]) return static_cast<Difficulty>(d);
    return Difficulty::Easy;
}

void ContentNoteGenerator::GenerateNotes(std::span<const uint8_t> source, Difficulty difficulty,
                                         const ProgressCallback& OnProgress, const CompleteCallback& OnComplete,
                                         const ErrorCallback& OnError)
{
    if (source.empty()) {
        Log::Warning("Trying to parse note data from empty MIDI content, stopping progress...");
        if (OnError) OnError("MIDI file is empty");
        return;
    }
    // The bytes outlive the file, so it reads them in place.
    BinaryContentFile file(source, BinaryContentFile::STORAGE::BORROW);

    // Only the first tempo counts: the charts were timed against it, later changes included.
    if (const std::optional<BinaryContentEvent> tempo = file.FirstMidiEventOfType(Channel::None, Meta::Tempo, false)) {
        const ContentParameter microseconds = tempo->Parameter(0);
        if (const uint32_t* value = std::get_if<uint32_t>(&microseconds)) file.SetMicroSecondsPerQuarterNote(*value);
    }
    const int32_t ticksPerQuarterNote = file.MidiHeader().deltaTicksPerQuarterNote;
    if (ticksPerQuarterNote == 0) throw ContentError("MIDI resolution of 0 ticks per quarter note");
    const float secondsPerTick = (static_cast<float>(file.MPQN) / MICROSECONDS_PER_SECOND) /
                                 static_cast<float>(ticksPerQuarterNote);

    // Each note needs a note-on of its key, so the keys' note-on counts bound the list: one allocation.
    std::array<bool, 256> inBand{};
    size_t bound = 0;
    for (int key = 0; key < 256; ++key) {
        inBand[key] = GetSuitableDifficulty(static_cast<uint8_t>(key)) == difficulty;
        if (inBand[key]) bound += file.NoteOnCount(static_cast<uint8_t>(key));
    }
    std::vector<NoteData> notes;
    notes.reserve(std::min(bound, MAX_NOTES_PER_SONG));

    // One stack of note-on ticks per key across all channels and tracks: two channels playing one key close each
    // other's notes.
    std::array<std::vector<uint64_t>, 256> pending;
    auto play = [&](uint64_t word) {
        const uint8_t key = BinaryContentFile::NoteEventKey(word);
        const uint64_t tick = BinaryContentFile::NoteEventTick(word);
        if (BinaryContentFile::IsNoteOn(word)) {
            pending[key].push_back(tick);
            return;
        }
        if (pending[key].empty()) ThrowUnmatchedNoteOff(key, tick);
        const uint64_t onTick = pending[key].back();
        pending[key].pop_back();
        if (!inBand[key]) return;
        if (notes.size() == MAX_NOTES_PER_SONG) ThrowTooManyNotes();
        const uint64_t held = tick - onTick;
        NoteData& note = notes.emplace_back();
        note.duration = held > HELD_NOTE_TICKS ? secondsPerTick * static_cast<float>(held) : 0.0f;
        note.nodeID = key;
        note.type = note.duration > 0.0f ? NoteDataType::Multi : NoteDataType::Single;
        note.stringIndex = key % 12;
        note.timeAppear = secondsPerTick * static_cast<float>(onTick);
        note.noteOrder = static_cast<int32_t>(notes.size() - 1);
    };
    // The note events of the combined track, in its order: the tracks' note events merged by tick, then track.
    // A single track is already in time order, so it serves as the combined track; no tracks, no notes.
    // Only the order among one key's events pairs them, and only the order among the band's note-offs orders the
    // list, so the merge may leave out the other keys, unless one of them can fail the generation: then it takes
    // every key, so that the first failure in the combined order is the one reported.
    std::array<bool, 256> merged = inBand;
    for (int key = 0; key < 256; ++key)
        if (!inBand[key] && file.ClosesUnopenedNote(static_cast<uint8_t>(key))) merged.fill(true);
    if (file.CombinedTrack()) {
        MergeNoteEvents(file, merged, play);
    } else if (file.tracks.size() == 1) {
        for (const uint64_t word : file.NoteEventsOfTrack(0)) play(word);
    }
    if (OnProgress) OnProgress(1.0f, notes);
    if (OnComplete) OnComplete(std::move(notes));
}
