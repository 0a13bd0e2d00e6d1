#include "game/content/BinaryContentFile.h"

#include <algorithm>
#include <cstring>
#include "game/content/BinaryContentDecoder.h"
#include "game/content/ContentError.h"

namespace {

using Meta = BinaryContentHelper::MidiMetaEvent;
using Channel = BinaryContentHelper::MidiChannelEvent;
using RESULT = BinaryContentDecoder::RESULT;

constexpr const char* NOT_MIDI = "Not a valid midi file!";
constexpr const char* INVALID_TRACK = "Invalid track!";
constexpr const char* INVALID_VAR_INT = "Invalid Var Int";
constexpr const char* PAST_TRACK_END = "Event runs past the end of its track";
constexpr const char* PAST_FILE_END = "Unexpected end of file";
constexpr const char* CHUNK_PAST_FILE_END = "Track chunk runs past the end of the file";
constexpr const char* NEGATIVE_TRACK_COUNT = "Negative track count";

constexpr uint8_t PERCUSSION_CHANNEL = 9;

// Big-endian reads over the whole file, each checked against its end.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const uint8_t> bytes) : mBytes(bytes) {}

    size_t Position() const { return mPos; }
    size_t Remaining() const { return mBytes.size() - mPos; }
    bool TakeTag(const char* tag)
    {
        if (Remaining() < 4) {
            mPos = mBytes.size();
            return false;
        }
        const bool same = std::memcmp(mBytes.data() + mPos, tag, 4) == 0;
        mPos += 4;
        return same;
    }
    uint32_t TakeU32() { return Take(4); }
    uint16_t TakeU16() { return static_cast<uint16_t>(Take(2)); }
    void Skip(size_t size) { mPos += size; }

private:
    uint32_t Take(size_t size)
    {
        if (Remaining() < size) throw ContentError(PAST_FILE_END);
        uint32_t value = 0;
        for (size_t k = 0; k < size; ++k) value = (value << 8) | mBytes[mPos + k];
        mPos += size;
        return value;
    }

    std::span<const uint8_t> mBytes;
    size_t mPos = 0;
};

void AddDistinct(std::vector<uint8_t>& list, uint8_t value)
{
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

const char* Describe(RESULT result)
{
    switch (result) {
    case RESULT::INVALID_VAR_INT: return INVALID_VAR_INT;
    case RESULT::DATA_BEFORE_STATUS: return INVALID_TRACK;
    case RESULT::EVENT: case RESULT::END: case RESULT::PAST_TRACK_END: break;
    }
    return PAST_TRACK_END;
}

uint32_t KindBit(uint8_t kind) { return uint32_t{1} << kind; }
constexpr uint32_t NOTE_KINDS = (1u << static_cast<uint8_t>(Channel::Note_On)) | (1u << static_cast<uint8_t>(Channel::Note_Off));

bool Matches(const BinaryContentEvent& event, Channel channel, Meta meta)
{
    return event.midiChannelEvent == channel && event.midiMetaEvent == meta;
}

} // namespace

BinaryContentFile::BinaryContentFile(std::span<const uint8_t> byteArray, STORAGE storage)
{
    if (storage == STORAGE::COPY) {
        mOwned.assign(byteArray.begin(), byteArray.end());
        mBytes = mOwned;
    } else {
        mBytes = byteArray;
    }
    try {
        loadStream();
    } catch (const ContentError& e) {
        throw MidiLoadError(e.what());
    }
}

BinaryContentFile::BinaryContentFile(std::vector<uint8_t>&& byteArray) : mOwned(std::move(byteArray)), mBytes(mOwned)
{
    try {
        loadStream();
    } catch (const ContentError& e) {
        throw MidiLoadError(e.what());
    }
}

BinaryContentTrack* BinaryContentFile::CombinedTrack()
{
    if (!combinedTrack) CombineTracks();
    return combinedTrack ? &*combinedTrack : nullptr;
}

void BinaryContentFile::CombineTracks()
{
    if (tracks.size() < 2) return;

    BinaryContentTrack combined;
    for (const BinaryContentTrack& track : tracks) {
        for (uint8_t program : track.programs) AddDistinct(combined.programs, program);
        for (uint8_t program : track.drumPrograms) AddDistinct(combined.drumPrograms, program);
        combined.notesPlayed += track.notesPlayed;
        // The merged delta times add up to the tick of the last event merged, the latest tick of any track.
        combined.totalTime = std::max(combined.totalTime, track.totalTime);
        combined.metaKinds |= track.metaKinds;
        combined.channelKinds |= track.channelKinds;
    }
    // Every track's ticks only grow, so a merge that takes the lowest tick first, and the earlier track on a tie,
    // lays the events out exactly as grouping them by tick in track order and file order would.
    combined.midiEvents = BinaryContentEventList(mChunks.data(), mChunks.size(), mEventCount);
    for (size_t t = 0; t < tracks.size(); ++t)
        tracks[t].midiEvents = BinaryContentEventList(mChunks.data(), mChunks.size(), tracks[t].midiEvents.size(), t);
    combinedTrack = std::move(combined);
}

void BinaryContentFile::SetMicroSecondsPerQuarterNote(uint32_t value)
{
    if (value == 0) throw ContentError("Tempo of 0 microseconds per quarter note");
    MPQN = value;
    BPM = 60000000u / value;
}

template <typename Visit>
void BinaryContentFile::Search(Channel eventChannelType, Meta eventMetaType, bool isRequireOriginal, Visit visit) const
{
    auto search = [&](const BinaryContentTrack& track) {
        if (!(track.metaKinds & KindBit(static_cast<uint8_t>(eventMetaType))) ||
            !(track.channelKinds & KindBit(static_cast<uint8_t>(eventChannelType))))
            return true;
        for (const BinaryContentEvent& event : track.midiEvents)
            if (Matches(event, eventChannelType, eventMetaType) && !visit(event)) return false;
        return true;
    };
    if (combinedTrack && !isRequireOriginal) {
        search(*combinedTrack);
        return;
    }
    for (const BinaryContentTrack& track : tracks)
        if (!search(track)) return;
}

std::vector<BinaryContentEvent> BinaryContentFile::getAllMidiEventsofType(Channel eventChannelType, Meta eventMetaType,
                                                                          bool isRequireOriginal) const
{
    std::vector<BinaryContentEvent> found;
    Search(eventChannelType, eventMetaType, isRequireOriginal, [&](const BinaryContentEvent& event) {
        found.push_back(event);
        return true;
    });
    return found;
}

std::optional<BinaryContentEvent> BinaryContentFile::FirstMidiEventOfType(Channel eventChannelType, Meta eventMetaType,
                                                                          bool isRequireOriginal) const
{
    std::optional<BinaryContentEvent> found;
    Search(eventChannelType, eventMetaType, isRequireOriginal, [&](const BinaryContentEvent& event) {
        found = event;
        return false;
    });
    return found;
}

uint32_t BinaryContentFile::ReadDeltaTime(std::span<const uint8_t> data, size_t currentIndex, int& numOfBytes)
{
    uint32_t value = 0;
    const RESULT result = BinaryContentDecoder::ReadVarInt(data.data(), data.size(), currentIndex, value, numOfBytes);
    if (result != RESULT::EVENT) throw ContentError(Describe(result));
    return value;
}

void BinaryContentFile::loadStream()
{
    combinedTrack.reset();
    ByteCursor cursor(mBytes);
    if (!cursor.TakeTag("MThd")) throw ContentError(NOT_MIDI);
    cursor.TakeU32();  // the header length: the header is always read as six bytes
    mheader.setMidiFormat(cursor.TakeU16());
    const int16_t trackCount = static_cast<int16_t>(cursor.TakeU16());
    const uint16_t division = cursor.TakeU16();
    mheader.deltaTicksPerQuarterNote = division & 0x7FFF;
    mheader.TimeFormat = (division & 0x8000) ? BinaryContentHelper::MidiTimeFormat::FamesPerSecond
                                             : BinaryContentHelper::MidiTimeFormat::TicksPerBeat;
    if (trackCount < 0) throw ContentError(NEGATIVE_TRACK_COUNT);
    if (trackCount == 0) return;

    // Sized from what the bytes can hold, not from what the header claims: a track chunk takes at least eight bytes.
    const size_t room = std::min<size_t>(trackCount, cursor.Remaining() / 8 + 1);
    tracks.reserve(room);
    mChunks.reserve(room);
    mNoteRanges.reserve(room + 1);
    // An event takes at least two bytes; one word more takes the write of the last event, note or not.
    mNoteEvents.reset(new uint64_t[std::min(cursor.Remaining() / 2, MAX_EVENTS) + 1]);
    for (int16_t t = 0; t < trackCount; ++t) {
        BinaryContentTrack& track = tracks.emplace_back();
        track.programs.push_back(0);
        track.drumPrograms.push_back(0);
        if (!cursor.TakeTag("MTrk")) throw ContentError(INVALID_TRACK);
        const uint32_t length = cursor.TakeU32();
        if (length > cursor.Remaining()) throw ContentError(CHUNK_PAST_FILE_END);
        mChunks.push_back({mBytes.data() + cursor.Position(), length, cursor.Position()});
        cursor.Skip(length);
        ReadTrack(mChunks.back(), track);
    }
    // mChunks no longer grows, so the lists may point into it for the life of the file.
    for (size_t t = 0; t < tracks.size(); ++t)
        tracks[t].midiEvents = BinaryContentEventList(&mChunks[t], 1, tracks[t].midiEvents.size());
}

void BinaryContentFile::ReadTrack(const BinaryContentEventList::Chunk& chunk, BinaryContentTrack& track)
{
    BinaryContentDecoder decoder(chunk.bytes, chunk.length, chunk.fileOffset);
    BinaryContentEvent event;
    // The texts are decoded once, from the last event of each kind, so a track of many texts allocates once.
    struct Text { const uint8_t* data = nullptr; uint32_t size = 0; };
    Text name, lyric, marker;
    // Counted in locals and stored once: the note words are written through a pointer that, as far as the compiler
    // knows, could alias any of these, which would otherwise be reloaded and stored at every event.
    size_t count = 0;
    size_t events = mEventCount;
    size_t noteWords = mNoteEventCount;
    uint64_t* const words = mNoteEvents.get();
    uint32_t notesPlayed = 0, metaKinds = 0, channelKinds = 0;
    uint64_t totalTime = 0;
    std::array<int32_t, 256> depth{};                   // note-ons the track has open, by key
    std::array<uint64_t, 4> unopened = mUnopened;
    for (;;) {
        const RESULT result = decoder.Next(event);
        if (result == RESULT::END) break;
        if (result != RESULT::EVENT) throw ContentError(Describe(result));
        if (events == MAX_EVENTS)
            throw ContentError("Too many events: more than " + std::to_string(MAX_EVENTS) + " in the file");
        ++events;
        ++count;

        // Noted without a branch on the kind: in a busy file which kind comes next is anybody's guess. Every event
        // writes the next note word; only a note event keeps it.
        const uint32_t kind = KindBit(static_cast<uint8_t>(event.midiChannelEvent));
        const bool isNote = (kind & NOTE_KINDS) != 0;
        const bool on = event.midiChannelEvent == Channel::Note_On;
        notesPlayed += event.midiMetaEvent == Meta::None && decoder.RunningStatus() == 0x90;
        mNoteOns[event.parameter1] += on;
        const int32_t open = depth[event.parameter1] += isNote ? (on ? 1 : -1) : 0;
        unopened[event.parameter1 / 64] |= uint64_t{open < 0} << (event.parameter1 % 64);
        words[noteWords] = event.deltaTimeFromStart << 9 | uint64_t{event.parameter1} << 1 | uint64_t{on};
        noteWords += isNote;
        metaKinds |= KindBit(static_cast<uint8_t>(event.midiMetaEvent));
        channelKinds |= kind;
        totalTime += event.sampleTime;
        if (event.midiMetaEvent == Meta::None) {
            if (event.midiChannelEvent == Channel::Program_Change)
                AddDistinct(event.channel == PERCUSSION_CHANNEL ? track.drumPrograms : track.programs, event.parameter1);
        } else if (event.midiMetaEvent == Meta::Sequence_Or_Track_Name) {
            name = {event.data, event.dataSize};
        } else if (event.midiMetaEvent == Meta::Lyric_Text) {
            lyric = {event.data, event.dataSize};
        } else if (event.midiMetaEvent == Meta::Marker_Text) {
            marker = {event.data, event.dataSize};
        }
    }
    mEventCount = events;
    mUnopened = unopened;
    mNoteEventCount = noteWords;
    track.notesPlayed = notesPlayed;
    track.metaKinds = metaKinds;
    track.channelKinds = channelKinds;
    track.totalTime = totalTime;
    auto decode = [](const Text& text) {
        BinaryContentEvent holder;
        holder.data = text.data;
        holder.dataSize = text.size;
        return holder.Text();
    };
    if (name.data) track.trackName = decode(name);
    if (lyric.data) track.lyricText = decode(lyric);
    if (marker.data) track.markerText = decode(marker);
    track.midiEvents = BinaryContentEventList(nullptr, 0, count);  // pointed at its chunk once all are read
    mNoteRanges.push_back(mNoteEventCount);
}
