// songc notes — the notes of one difficulty as JSON, exactly as the game receives them.
#include <cstdio>
#include <string>
#include "engine/CommandLine.h"
#include "engine/JsonValue.h"
#include "game/content/NoteGeneration.h"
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

std::string NotesJson(const std::vector<NoteData>& notes)
{
    JsonValue::Json list = JsonValue::Json::array();
    for (const NoteData& note : notes) {
        JsonValue::Json entry = JsonValue::Json::object();
        entry["timeAppear"] = JsonValue::Shortest(note.timeAppear);
        entry["duration"] = JsonValue::Shortest(note.duration);
        entry["nodeID"] = note.nodeID;
        entry["type"] = note.type == NoteDataType::Multi ? "Multi" : "Single";
        entry["stringIndex"] = note.stringIndex;
        entry["noteOrder"] = note.noteOrder;
        list.push_back(std::move(entry));
    }
    JsonValue::Json root = JsonValue::Json::object();
    root["notes"] = std::move(list);
    return JsonValue::Dump(root) + "\n";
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
        const std::string json = NotesJson(*notes);
        std::fwrite(json.data(), 1, json.size(), stdout);
        return 0;
    });
}
