// NoteCacheText — the text of an imported song's note cache: every note's timeAppear as decimal text (point
// separator, at most 7 significant digits), each followed by a comma: "0.5,1.25,2,". An empty list is empty text.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "game/content/NoteData.h"

class NoteCacheText {
public:
    static std::string Write(const std::vector<NoteData>& notes);
    // Absent when a part before the last comma is not a finite decimal number, or when the text holds more
    // notes than a song may have; what follows the last comma is ignored.
    static std::optional<std::vector<NoteData>> Read(std::string_view data);
};
