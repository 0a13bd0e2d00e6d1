// songc notes — the notes of one difficulty as JSON, exactly as the game receives them.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
#include "engine/CommandLine.h"
#include "engine/JsonValue.h"
#include "game/content/NoteGeneration.h"
#include "tools/songc/BufferedOutput.h"
#include "tools/songc/Commands.h"
#include "tools/songc/ContentInput.h"

namespace {

constexpr const char* ABOUT =
    "Prints the notes of difficulty N (0 SuperEasy, 1 Easy, 2 Normal, 3 Advanced, 4 SuperHard, or the name)\n"
    "as one JSON object, in the order the game receives them:\n"
    "  {\"notes\":[{\"timeAppear\":F,\"duration\":F,\"nodeID\":I,\"type\":\"Single\"|\"Multi\",\"stringIndex\":I,\"noteOrder\":I},...]}\n"
    "FILE is a MIDI file (.mid) or a content file (.bin), which is decrypted first. Times are seconds, printed\n"
    "as the shortest text that reads back as the same 32-bit float. A failed load prints one line\n"
    "'error: <reason>' to stderr and exits 1.\n";

void WriteNumber(BufferedOutput& out, float value)
{
    // The shared number form, so the text is the one every JSON of ours holds: the shortest digits that read back
    // as the same float.
    char text[JsonValue::SHORTEST_TEXT_SIZE];
    out.Write(std::string_view(text, JsonValue::ShortestText(value, text)));
}

void WriteInteger(BufferedOutput& out, int32_t value)
{
    char text[16];
    out.Write(std::string_view(text, static_cast<size_t>(std::to_chars(text, text + sizeof(text), value).ptr - text)));
}

// Written as it goes, member by member in the order the game's records hold them: a chart of tens of thousands of
// notes never stands in memory as a JSON tree or a whole text.
void WriteNotesJson(BufferedOutput& out, const std::vector<NoteData>& notes)
{
    out.Write("{\"notes\":[");
    for (size_t i = 0; i < notes.size(); ++i) {
        const NoteData& note = notes[i];
        out.Write(i == 0 ? "{\"timeAppear\":" : ",{\"timeAppear\":");
        WriteNumber(out, note.timeAppear);
        out.Write(",\"duration\":");
        WriteNumber(out, note.duration);
        out.Write(",\"nodeID\":");
        WriteInteger(out, note.nodeID);
        out.Write(note.type == NoteDataType::Multi ? ",\"type\":\"Multi\",\"stringIndex\":" : ",\"type\":\"Single\",\"stringIndex\":");
        WriteInteger(out, note.stringIndex);
        out.Write(",\"noteOrder\":");
        WriteInteger(out, note.noteOrder);
        out.Write('}');
    }
    out.Write("]}\n");
}

} // namespace

int RunNotes(int argc, char** argv)
{
    std::optional<Difficulty> difficulty;
    std::string path;
    const CommandLine line({"songc notes", ABOUT}, {
        {"--difficulty", "N", "0-4 or the difficulty's name (SuperEasy, Easy, Normal, Advanced, SuperHard)",
         [&difficulty](std::string_view value) -> std::string {
             difficulty = ParseDifficulty(std::string(value));
             return difficulty ? "" : "takes 0-4 or a difficulty's name, not '" + std::string(value) + "'";
         },
         true},
        {"FILE", "", "", CommandLine::Text(path)},
    });
    if (std::optional<int> exitCode = line.ParseOrExitCode(argc, argv)) return *exitCode;

    return RunReportingErrors([&] {
        const LoadedContent content = LoadContent(path);
        std::optional<std::vector<NoteData>> notes;
        std::string emptyReason;
        NoteGeneration::LoadMidiContent(
            content.midi, *difficulty, [&](std::vector<NoteData> list) { notes = std::move(list); },
            [&](const std::string& message) { emptyReason = message; });
        if (!notes) return ReportFailure(emptyReason.empty() ? "no notes were delivered" : emptyReason);
        BufferedOutput out(stdout);
        WriteNotesJson(out, *notes);
        return 0;
    });
}
