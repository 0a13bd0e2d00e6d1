// Difficulty — the content difficulty of a catalogue song; each one selects a band of MIDI pitches.
#pragma once
#include <cstdint>

enum class Difficulty : int32_t { SuperEasy = 0, Easy = 1, Normal = 2, Advanced = 3, SuperHard = 4, NUM_TYPE = 5 };
