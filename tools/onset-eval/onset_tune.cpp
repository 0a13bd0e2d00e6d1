// onset-tune — the game's onset detector with its settings changed on the command line, for choosing them on
// the development clips (tune.py drives it). Decodes every FILE once, then runs one analysis per settings line
// read from standard input ("name=value name=value", an empty line for the defaults) on every file, all on
// worker threads, and prints one line per line and file: "SET<TAB>FILE<TAB>t1,t2,...". A name it does not know
// is an error before any work. `onset-tune --trace FILE [name=value ...]` prints what one analysis saw instead,
// frame by frame, and the hits it was offered.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "engine/audio/Mp3Decoder.h"
#include "game/content/onset/BandFluxOnsetAnalysis.h"
#include "game/content/onset/OnsetAnalyzer.h"

namespace {

using Settings = BandFluxOnsetAnalysis::Settings;

// A table row ties a setting's name to its member of Settings. Just one of value and count is
// non-null in each row: Apply tests value and otherwise goes through count, so a row with both
// null would write through a null member pointer.
struct Field {
    const char* name;
    float Settings::*value = nullptr;
    int Settings::*count = nullptr;
};

// The text is made from the member's own name, so the two cannot drift apart, and renaming a
// member of Settings breaks the build here.
#define FLOAT_FIELD(n) Field{#n, &Settings::n, nullptr}
#define INT_FIELD(n) Field{#n, nullptr, &Settings::n}
// A setting without a row here is refused by Apply as unknown. The lookup is by name, so the order
// of the rows is free.
const Field FIELDS[] = {
    FLOAT_FIELD(windowSeconds), FLOAT_FIELD(hopSeconds), FLOAT_FIELD(lowHz), FLOAT_FIELD(highHz),
    INT_FIELD(bandsPerOctave), FLOAT_FIELD(hitWindowSeconds), FLOAT_FIELD(hitLowHz), INT_FIELD(hitBandsPerOctave),
    FLOAT_FIELD(hitSpanSeconds), FLOAT_FIELD(hitWeight), FLOAT_FIELD(swellWindowSeconds),
    FLOAT_FIELD(swellLagSeconds), FLOAT_FIELD(swellSpanSeconds), FLOAT_FIELD(swellRisingSeconds),
    FLOAT_FIELD(swellWeight), FLOAT_FIELD(compression), FLOAT_FIELD(floorDb), FLOAT_FIELD(whitenSeconds),
    FLOAT_FIELD(whitenFloorDb), FLOAT_FIELD(lagSeconds), FLOAT_FIELD(spanSeconds), FLOAT_FIELD(peakSeconds),
    FLOAT_FIELD(meanBefore), FLOAT_FIELD(meanAfter), FLOAT_FIELD(meanWeight), FLOAT_FIELD(delta),
    FLOAT_FIELD(minGapSeconds), FLOAT_FIELD(firstRatio), FLOAT_FIELD(echoSeconds), FLOAT_FIELD(echoRatio),
    FLOAT_FIELD(proposeHitRise), FLOAT_FIELD(proposeSpecflux), FLOAT_FIELD(proposeThreshold), FLOAT_FIELD(proposeReachSeconds),
    FLOAT_FIELD(proposeApartSeconds), FLOAT_FIELD(proposeFlatness), FLOAT_FIELD(proposeFlatHz), FLOAT_FIELD(proposeFlatTopHz),
    FLOAT_FIELD(proposeFlatSeconds), FLOAT_FIELD(audibleFloor), FLOAT_FIELD(audibleSeconds),
    FLOAT_FIELD(audibleLocalRatio), FLOAT_FIELD(audibleLocalSeconds), FLOAT_FIELD(audibleMinimum),
    FLOAT_FIELD(audibleStrongFlux), FLOAT_FIELD(audibleStrongFloor), FLOAT_FIELD(audibleHitRise), FLOAT_FIELD(audibleHitFloor),
    FLOAT_FIELD(lastingShare), FLOAT_FIELD(lastingSeconds), FLOAT_FIELD(lastingHit), FLOAT_FIELD(hitReachSeconds),
    FLOAT_FIELD(snapRise), FLOAT_FIELD(snapBackSeconds), FLOAT_FIELD(snapAheadSeconds), FLOAT_FIELD(snapFarSeconds),
    FLOAT_FIELD(snapFarRise), FLOAT_FIELD(attackFraction), FLOAT_FIELD(attackSeconds),
};
#undef FLOAT_FIELD
#undef INT_FIELD

// Overwrites just the settings the line names, so the caller fills in the defaults first. Words
// apply from left to right and the last of a repeated name wins: "delta=1 delta=2" leaves 2. After
// false, the words before the bad one have already been applied; both callers then drop the
// settings.
bool Apply(const std::string& line, Settings& settings, std::string& error)
{
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const auto field = std::find_if(std::begin(FIELDS), std::end(FIELDS), [&name](const Field& f) { return name == f.name; });
        // A word without '=' needs its own test: substr up to npos yields the whole word, so a
        // bare "delta" would be found in the table.
        if (equals == std::string::npos || field == std::end(FIELDS)) {
            error = "unknown setting '" + word + "'";
            return false;
        }
        const double value = std::stod(word.substr(equals + 1));
        // Integer settings are parsed as a double too and cut towards zero: "bandsPerOctave=12.9"
        // gives 12.
        if (field->value) settings.*(field->value) = static_cast<float>(value);
        else settings.*(field->count) = static_cast<int>(value);
    }
    return true;
}

// The decoded file, or nothing after one error line.
AudioClipPtr Decode(const std::string& path)
{
    std::string why;
    AudioClipPtr clip = Mp3Decoder::DecodeFile(path, &why);
    if (!clip) std::fprintf(stderr, "error: %s: not a playable MP3 (%s)\n", path.c_str(), why.c_str());
    return clip;
}

// onset-tune --trace FILE [name=value ...]
int RunTrace(const std::vector<std::string>& args)
{
    std::string line, error;
    // The settings start after "--trace" and the file; joined with spaces they form the same kind
    // of line that standard input supplies.
    for (size_t i = 2; i < args.size(); ++i) line += args[i] + " ";
    Settings settings = BandFluxOnsetAnalysis::DefaultSettings();
    if (!Apply(line, settings, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    const AudioClipPtr clip = Decode(args[1]);
    if (!clip) return 1;
    BandFluxOnsetAnalysis analysis(settings);
    BandFluxOnsetAnalysis::Trace trace;
    // Attached before the analysis runs, because the loops below print what that run leaves in the
    // trace; the onsets it returns are not used.
    analysis.SetTrace(&trace);
    OnsetAnalyzer::AnalyzeClip(*clip, analysis, nullptr);
    for (const Onset& proposal : trace.proposals) std::printf("# proposal %.4f %d\n", proposal.time, static_cast<int>(proposal.strength));
    // A cursor into trace.peaks, which holds frame indices and must be ascending without repeats.
    // With peaks 3 and 7, frame 3 prints 1 and moves the cursor on, and the next 1 comes at frame
    // 7.
    size_t peak = 0;
    for (size_t k = 0; k < trace.flux.size(); ++k) {
        const bool picked = peak < trace.peaks.size() && static_cast<size_t>(trace.peaks[peak]) == k;
        if (picked) ++peak;
        std::printf("%.3f %.4f %.4f %d %.4f %.4f\n", k * trace.secondsPerFrame, trace.flux[k], trace.hit[k], picked ? 1 : 0, trace.audible[k], trace.lasting[k]);
    }
    return 0;
}

// onset-tune FILE ... < settings lines
int RunSets(const std::vector<std::string>& files)
{
    std::vector<Settings> sets;
    for (std::string line; std::getline(std::cin, line);) {
        // Starts from the defaults for each line, so nothing carries over from the line before.
        Settings settings = BandFluxOnsetAnalysis::DefaultSettings();
        std::string error;
        if (!Apply(line, settings, error)) {
            // Every accepted line, even an empty one, has added one set, so the size plus one is
            // the number of the failing line.
            std::fprintf(stderr, "error: line %zu: %s\n", sets.size() + 1, error.c_str());
            return 2;
        }
        sets.push_back(settings);
    }
    std::vector<AudioClipPtr> clips(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        if (!(clips[i] = Decode(files[i]))) return 1;

    // Jobs run through all files of one set before the next set: with 3 files, job 7 is set 7 / 3
    // = 2 and file 7 % 3 = 1.
    const size_t jobs = sets.size() * files.size();
    // Sized before the threads start, so each job writes its own slot without a lock and the
    // printed order does not depend on which job finishes first.
    std::vector<std::string> out(jobs);
    std::atomic<size_t> next{0};
    // hardware_concurrency may return 0 when the count is unknown; at least one worker must exist
    // or no job would run.
    std::vector<std::thread> workers(std::max(1u, std::thread::hardware_concurrency()));
    for (std::thread& worker : workers)
        worker = std::thread([&] {
            // The atomic increment hands each job number to one worker only; a worker stops at its
            // first number past the end.
            for (size_t job; (job = next++) < jobs;) {
                const BandFluxOnsetAnalysis analysis(sets[job / files.size()]);
                std::string text;
                for (const Onset& onset : OnsetAnalyzer::AnalyzeClip(*clips[job % files.size()], analysis, nullptr)) {
                    char number[32];
                    std::snprintf(number, sizeof number, "%.4f,", onset.time);
                    text += number;
                }
                // SET counts from 0, unlike the line number in the error above. Each time brings
                // its own comma, so the list ends in one, and a file without onsets has nothing
                // after the second tab.
                out[job] = std::to_string(job / files.size()) + "\t" + files[job % files.size()] + "\t" + text;
            }
        });
    // All workers must be done before out is read, and a thread still joinable when destroyed
    // would end the program.
    for (std::thread& worker : workers) worker.join();
    for (const std::string& line : out) std::puts(line.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help") {
        std::fputs("usage: onset-tune FILE.mp3 ... < settings lines (name=value ...; empty: the defaults)\n"
                   "       onset-tune --trace FILE.mp3 [name=value ...]: every frame's time, onset function, hit rise,\n"
                   "                  1 where a peak was picked, how much louder the clip got and how much louder\n"
                   "                  than the last fifth of a second; before them, the hits proposed and why each\n"
                   "                  was or was not taken\n", stderr);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--trace" && args.size() >= 2) return RunTrace(args);
    return RunSets(args);
}
