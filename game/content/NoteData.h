// NoteData — one note of a song: when it falls, its key and length, and its place in the delivered list.
#pragma once
#include <cstddef>
#include <cstdint>
#include "game/content/NoteDataType.h"

// The most notes one song may have: an hour at 25 notes a second, far past any chart a person can play. Past
// it a load fails, so content can never make the game hold more notes than it sensibly can.
constexpr size_t MAX_NOTES_PER_SONG = 90000;

struct NoteData {
    float timeAppear = 0.0f;           // seconds from the start of the song's audio
    int32_t nodeID = 0;                // MIDI key for catalogue content, 0 for detected beats
    float duration = 0.0f;             // seconds held; 0 for a short note
    int32_t stringIndex = 0;           // pitch class, nodeID % 12, for catalogue content
    int32_t noteOrder = 0;             // 0-based position in the delivered list
    NoteDataType type = NoteDataType::Single;
    bool isSlash = false;              // carried for completeness: no producer sets the last three
    bool isShake = false;
    int32_t numberNoteID = 0;
};
