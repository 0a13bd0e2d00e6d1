/*
 * Converts between a note list and comma-terminated text that carries only the appearance times.
 * Reading numbers the notes anew by position and leaves their other fields at the defaults, so
 * key, duration and type do not survive a round trip.
 */
#include "game/content/NoteCacheText.h"

#include <charconv>
#include <cmath>

std::string NoteCacheText::Write(const std::vector<NoteData>& notes)
{
    std::string text;
    // A guess that fits "123.4567,"; longer text just grows the string.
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

std::optional<std::vector<NoteData>> NoteCacheText::Read(std::string_view data)
{
    std::vector<NoteData> notes;
    size_t start = 0;
    for (size_t comma = data.find(','); comma != std::string_view::npos; comma = data.find(',', start)) {
        std::string_view part = data.substr(start, comma - start);
        float value = 0.0f;
        auto result = std::from_chars(part.data(), part.data() + part.size(), value, std::chars_format::general);
        // from_chars stops at the first character it cannot use, so "1.5x" is caught by the end
        // pointer; it also accepts "inf" and "nan", hence isfinite.
        if (part.empty() || result.ec != std::errc() || result.ptr != part.data() + part.size() || !std::isfinite(value))
            return std::nullopt;
        if (notes.size() == MAX_NOTES_PER_SONG) return std::nullopt;
        NoteData note;
        note.timeAppear = value;
        note.noteOrder = static_cast<int32_t>(notes.size());
        notes.push_back(note);
        start = comma + 1;
    }
    return notes;
}
