#include "game/content/BinaryContentFile.h"

#include <algorithm>
#include <cstring>
#include <queue>
#include "game/content/ContentError.h"

namespace {

using Meta = BinaryContentHelper::MidiMetaEvent;
using Channel = BinaryContentHelper::MidiChannelEvent;

constexpr const char* NOT_MIDI = "Not a valid midi file!";
constexpr const char* INVALID_TRACK = "Invalid track!";
constexpr const char* INVALID_VAR_INT = "Invalid Var Int";
constexpr const char* PAST_TRACK_END = "Event runs past the end of its track";
constexpr const char* PAST_FILE_END = "Unexpected end of file";
constexpr const char* CHUNK_PAST_FILE_END = "Track chunk runs past the end of the file";
constexpr const char* NEGATIVE_TRACK_COUNT = "Negative track count";

constexpr uint8_t PERCUSSION_CHANNEL = 9;
constexpr size_t HEADER_SIZE = 14;  // "MThd", length, format, track count, division

// Big-endian reads over the whole file, each checked against its end.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const uint8_t> bytes) : mBytes(bytes) {}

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
    std::span<const uint8_t> TakeSpan(size_t size)
    {
        std::span<const uint8_t> span = mBytes.subspan(mPos, size);
        mPos += size;
        return span;
    }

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

} // namespace

BinaryContentFile::BinaryContentFile(std::span<const uint8_t> byteArray) : mBytes(byteArray.begin(), byteArray.end())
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
    size_t eventCount = 0;
    for (const BinaryContentTrack& track : tracks) {
        for (uint8_t program : track.programs) AddDistinct(combined.programs, program);
        for (uint8_t program : track.drumPrograms) AddDistinct(combined.drumPrograms, program);
        combined.notesPlayed += track.notesPlayed;
        eventCount += track.midiEvents.size();
    }
    combined.midiEvents.reserve(eventCount);

    // Every track's ticks only grow, so a merge that takes the lowest tick first, and the earlier track on a tie,
    // lays the events out exactly as grouping them by tick in track order and file order would.
    struct Cursor { uint64_t tick; size_t track; size_t next; };
    auto later = [](const Cursor& a, const Cursor& b) { return a.tick != b.tick ? a.tick > b.tick : a.track > b.track; };
    std::priority_queue<Cursor, std::vector<Cursor>, decltype(later)> heads(later);
    for (size_t t = 0; t < tracks.size(); ++t)
        if (!tracks[t].midiEvents.empty()) heads.push({tracks[t].midiEvents[0]->sampleTime, t, 0});

    uint64_t previousTick = 0;
    while (!heads.empty()) {
        Cursor head = heads.top();  // head.tick is the tick of events[head.next]
        heads.pop();
        const std::vector<BinaryContentEvent*>& events = tracks[head.track].midiEvents;
        BinaryContentEvent* event = events[head.next];
        const uint64_t tick = head.tick;
        if (++head.next < events.size()) {
            head.tick += events[head.next]->sampleTime;
            heads.push(head);
        }
        event->sampleTime = static_cast<uint32_t>(tick - previousTick);
        combined.totalTime += event->sampleTime;
        previousTick = tick;
        combined.midiEvents.push_back(event);
    }
    combinedTrack = std::move(combined);
}

void BinaryContentFile::SetMicroSecondsPerQuarterNote(uint32_t value)
{
    if (value == 0) throw ContentError("Tempo of 0 microseconds per quarter note");
    MPQN = value;
    BPM = 60000000u / value;
}

std::vector<BinaryContentEvent*> BinaryContentFile::getAllMidiEventsofType(Channel eventChannelType, Meta eventMetaType,
                                                                           bool isRequireOriginal) const
{
    std::vector<BinaryContentEvent*> found;
    auto search = [&](const BinaryContentTrack& track) {
        for (BinaryContentEvent* event : track.midiEvents)
            if (event->midiChannelEvent == eventChannelType && event->midiMetaEvent == eventMetaType)
                found.push_back(event);
    };
    if (combinedTrack && !isRequireOriginal) {
        search(*combinedTrack);
    } else {
        for (const BinaryContentTrack& track : tracks) search(track);
    }
    return found;
}

uint32_t BinaryContentFile::ReadDeltaTime(std::span<const uint8_t> data, size_t currentIndex, int& numOfBytes)
{
    uint32_t value = 0;
    for (int k = 0; k < 4; ++k) {
        if (currentIndex + k >= data.size()) throw ContentError(PAST_TRACK_END);
        const uint8_t byte = data[currentIndex + k];
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            numOfBytes = k + 1;
            return value;
        }
    }
    throw ContentError(INVALID_VAR_INT);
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

    // Sized from what the bytes can hold, not from what the header claims: a track chunk takes at least eight
    // bytes, an event at least two.
    tracks.reserve(std::min<size_t>(trackCount, cursor.Remaining() / 8 + 1));
    mEvents.reserve(std::min((mBytes.size() - std::min(mBytes.size(), HEADER_SIZE)) / 2, MAX_EVENTS));
    std::vector<std::pair<size_t, size_t>> ranges;  // each track's events in mEvents, as indices until all are read
    for (int16_t t = 0; t < trackCount; ++t) {
        BinaryContentTrack& track = tracks.emplace_back();
        track.programs.push_back(0);
        track.drumPrograms.push_back(0);
        if (!cursor.TakeTag("MTrk")) throw ContentError(INVALID_TRACK);
        const uint32_t length = cursor.TakeU32();
        if (length > cursor.Remaining()) throw ContentError(CHUNK_PAST_FILE_END);
        const size_t first = mEvents.size();
        ReadTrack(cursor.TakeSpan(length), track);
        ranges.emplace_back(first, mEvents.size());
    }
    // mEvents no longer grows, so pointers into it now stay valid for the life of the file.
    for (size_t t = 0; t < tracks.size(); ++t) {
        tracks[t].midiEvents.reserve(ranges[t].second - ranges[t].first);
        for (size_t e = ranges[t].first; e < ranges[t].second; ++e) tracks[t].midiEvents.push_back(&mEvents[e]);
    }
}

void BinaryContentFile::ReadTrack(std::span<const uint8_t> chunk, BinaryContentTrack& track)
{
    const size_t length = chunk.size();
    uint8_t runningStatus = 0;
    uint8_t runningChannel = 0;
    uint64_t absoluteTime = 0;
    size_t index = 0;
    while (index < length) {
        BinaryContentEvent event;
        int deltaBytes = 0;
        const uint32_t delta = ReadDeltaTime(chunk, index, deltaBytes);
        index += deltaBytes;
        event.sampleTime = delta;
        event.deltaTime = delta;
        absoluteTime += delta;
        event.deltaTimeFromStart = absoluteTime;
        if (index >= length) throw ContentError(PAST_TRACK_END);

        // `at` is where the status byte is or would be: the data always starts at at + 1.
        size_t at = index;
        const uint8_t peek = chunk[index];
        if (peek & 0x80) {
            // Channel messages run on by kind; system messages keep their whole status byte so that
            // system-exclusive packets can be told from the undefined statuses.
            runningStatus = (peek == 0xFF || peek >= 0xF0) ? peek : (peek & 0xF0);
            runningChannel = GetChannel(peek);
        } else {
            if (runningStatus == 0) throw ContentError(INVALID_TRACK);  // data before any status
            at = index - 1;
        }

        size_t next = 0;
        auto need = [&](size_t end) {
            if (end > length) throw ContentError(PAST_TRACK_END);
            next = end;
        };
        if (runningStatus < 0xF0) {
            event.channel = runningChannel;
            const uint8_t kind = runningStatus & 0xF0;
            const bool oneDataByte = kind == 0xC0 || kind == 0xD0;
            need(at + (oneDataByte ? 2 : 3));
            event.parameter1 = chunk[at + 1];
            if (!oneDataByte) event.parameter2 = chunk[at + 2];
            switch (kind) {
            case 0x80: event.midiChannelEvent = Channel::Note_Off; break;
            case 0x90:
                event.midiChannelEvent = event.parameter2 == 0 ? Channel::Note_Off : Channel::Note_On;
                ++track.notesPlayed;
                break;
            case 0xA0: event.midiChannelEvent = Channel::Note_Aftertouch; break;
            case 0xB0: event.midiChannelEvent = Channel::Controller; break;
            case 0xC0:
                event.midiChannelEvent = Channel::Program_Change;
                AddDistinct(runningChannel == PERCUSSION_CHANNEL ? track.drumPrograms : track.programs, event.parameter1);
                break;
            case 0xD0: event.midiChannelEvent = Channel::Channel_Aftertouch; break;
            case 0xE0: event.midiChannelEvent = Channel::Pitch_Bend; break;
            default: break;
            }
        } else if (runningStatus == 0xFF) {
            need(at + 3);
            const uint8_t type = chunk[at + 1];
            const uint8_t metaLength = chunk[at + 2];
            event.metaLength = metaLength;
            const size_t dataAt = at + 3;
            auto withData = [&](size_t size) {
                need(dataAt + size);
                event.data = chunk.data() + dataAt;
                event.dataSize = static_cast<uint32_t>(size);
            };
            switch (type) {
            case 0x00: event.midiMetaEvent = Meta::Sequence_Number; withData(metaLength); break;
            case 0x01: event.midiMetaEvent = Meta::Text_Event; event.parameter1 = metaLength; withData(metaLength); break;
            case 0x02: event.midiMetaEvent = Meta::Copyright_Notice; event.parameter1 = metaLength; withData(metaLength); break;
            case 0x03:
                event.midiMetaEvent = Meta::Sequence_Or_Track_Name;
                event.parameter1 = metaLength;
                withData(metaLength);
                track.trackName = event.Text();
                break;
            case 0x04: event.midiMetaEvent = Meta::Instrument_Name; withData(metaLength); break;
            case 0x05: event.midiMetaEvent = Meta::Lyric_Text; withData(metaLength); track.lyricText = event.Text(); break;
            case 0x06: event.midiMetaEvent = Meta::Marker_Text; withData(metaLength); track.markerText = event.Text(); break;
            case 0x07: event.midiMetaEvent = Meta::Cue_Point; withData(metaLength); break;
            // The next three have fixed sizes whatever their length byte says: stored files are read that way.
            case 0x20: event.midiMetaEvent = Meta::Midi_Channel_Prefix_Assignment; event.parameter1 = metaLength; withData(1); break;
            case 0x2F: event.midiMetaEvent = Meta::End_of_Track; need(at + 3); break;
            case 0x51: event.midiMetaEvent = Meta::Tempo; withData(3); break;
            case 0x54: event.midiMetaEvent = Meta::Smpte_Offset; withData(metaLength); break;
            case 0x58: event.midiMetaEvent = Meta::Time_Signature; withData(metaLength); break;
            case 0x59: event.midiMetaEvent = Meta::Key_Signature; withData(metaLength); break;
            case 0x7F: event.midiMetaEvent = Meta::Sequencer_Specific_Event; withData(metaLength); break;
            default: withData(metaLength); break;  // kept as an event of neither kind
            }
        } else if (runningStatus == 0xF0 || runningStatus == 0xF7) {
            // System-exclusive packets and escapes are skipped by their length, as the file format defines them.
            int lengthBytes = 0;
            const uint32_t size = ReadDeltaTime(chunk, at + 1, lengthBytes);
            need(at + 1 + lengthBytes + size);
        } else {
            // An undefined system status has no length: skip through the next end-of-exclusive byte.
            const auto end = std::find(chunk.begin() + at, chunk.end(), 0xF7);
            if (end == chunk.end()) throw ContentError(PAST_TRACK_END);
            need(static_cast<size_t>(end - chunk.begin()) + 1);
        }

        track.totalTime += event.sampleTime;
        if (mEvents.size() == MAX_EVENTS)
            throw ContentError("Too many events: more than " + std::to_string(MAX_EVENTS) + " in the file");
        mEvents.push_back(event);
        index = next;
    }
}
