// NoteDataType — what kind of note a NoteData is. Only Single and Multi are ever produced.
#pragma once
#include <cstdint>

enum class NoteDataType : int32_t { Single = 0, Multi = 1, Slash = 2, Shake = 3 };
