// MidiBuilder — makes small Standard MIDI Files byte by byte for the content tests.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes Vlq(uint32_t value)
{
    Bytes reversed{static_cast<uint8_t>(value & 0x7F)};
    while (value >>= 7) reversed.push_back(static_cast<uint8_t>(0x80 | (value & 0x7F)));
    return Bytes(reversed.rbegin(), reversed.rend());
}

// One event: its delta time, then its bytes as they stand (status included or left out for running status).
inline Bytes Ev(uint32_t delta, std::initializer_list<uint8_t> bytes)
{
    Bytes event = Vlq(delta);
    event.insert(event.end(), bytes);
    return event;
}

inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline void PutBig(Bytes& out, uint32_t value, int size)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

inline Bytes TrackChunk(const Bytes& events)
{
    Bytes chunk{'M', 'T', 'r', 'k'};
    PutBig(chunk, static_cast<uint32_t>(events.size()), 4);
    chunk.insert(chunk.end(), events.begin(), events.end());
    return chunk;
}

inline Bytes HeaderChunk(uint16_t format, uint16_t trackCount, uint16_t division)
{
    Bytes header{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    PutBig(header, format, 2);
    PutBig(header, trackCount, 2);
    PutBig(header, division, 2);
    return header;
}

// A whole file: one track chunk per entry of `tracks` (each the events' bytes), format 1 unless there is one track.
inline Bytes MidiFile(std::initializer_list<Bytes> tracks, uint16_t division = 480)
{
    Bytes file = HeaderChunk(tracks.size() == 1 ? 0 : 1, static_cast<uint16_t>(tracks.size()), division);
    for (const Bytes& events : tracks) {
        const Bytes chunk = TrackChunk(events);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

inline Bytes EndOfTrack(uint32_t delta = 0) { return Ev(delta, {0xFF, 0x2F, 0x00}); }
inline Bytes NoteOn(uint32_t delta, uint8_t key, uint8_t velocity = 100, uint8_t channel = 0)
{
    return Ev(delta, {static_cast<uint8_t>(0x90 | channel), key, velocity});
}
inline Bytes NoteOff(uint32_t delta, uint8_t key, uint8_t channel = 0)
{
    return Ev(delta, {static_cast<uint8_t>(0x80 | channel), key, 0});
}
inline Bytes Tempo(uint32_t delta, uint32_t microsecondsPerQuarterNote)
{
    return Ev(delta, {0xFF, 0x51, 0x03, static_cast<uint8_t>(microsecondsPerQuarterNote >> 16),
                      static_cast<uint8_t>(microsecondsPerQuarterNote >> 8), static_cast<uint8_t>(microsecondsPerQuarterNote)});
}

// A conductor track and two busy tracks of `bars` bars each (14 events a bar): chords closed by velocity-0
// note-ons under running status and by note-offs, on keys of every band, with controllers, a pitch bend, a
// program change and a lyric (too long to be held without an allocation) between them; a name at the start of each track.
inline Bytes BusySong(size_t bars)
{
    auto track = [bars](uint8_t channel, uint8_t low) {
        Bytes events = Ev(0, {0xFF, 0x03, 0x04, 'b', 'u', 's', 'y'});
        events.reserve(bars * 40 + 16);
        const uint8_t on = static_cast<uint8_t>(0x90 | channel);
        for (size_t bar = 0; bar < bars; ++bar) {
            const uint8_t key = static_cast<uint8_t>(low + bar % 5);
            const Bytes parts[] = {
                Ev(0, {0xFF, 0x05, 0x12, 'l', 'a', ' ', 'l', 'a', ' ', 'l', 'a', ' ', 'l', 'a', ' ', 'l', 'a', ' ',
                       'l', 'a', '!'}), Ev(10, {on, key, 100}), Ev(0, {static_cast<uint8_t>(key + 12), 90}),
                Ev(30, {static_cast<uint8_t>(0xB0 | channel), 7, 100}), Ev(5, {1, 64}),
                Ev(40, {static_cast<uint8_t>(0xE0 | channel), 0, 64}), Ev(20, {static_cast<uint8_t>(0x80 | channel), key, 0}),
                Ev(0, {on, static_cast<uint8_t>(key + 12), 0}), Ev(0, {103, 80}), Ev(120, {103, 0}),
                Ev(0, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(bar % 3)}),
                Ev(0, {on, 122, 70}), Ev(100, {122, 0}), Ev(0, {static_cast<uint8_t>(0xD0 | channel), 20}),
            };
            for (const Bytes& part : parts) events.insert(events.end(), part.begin(), part.end());
        }
        events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
        return events;
    };
    return MidiFile({Join({Tempo(0, 500000), EndOfTrack()}), track(0, 60), track(9, 84)});
}
