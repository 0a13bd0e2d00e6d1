// Content benchmarks: reading a big MIDI file (MB/s), turning it into notes, and the whole load of a 4-minute
// song's content file (decrypt + read + notes), as the game does it when a run starts.
//   content_bench [--write-midi=PATH [--midi-mb=N]] [benchmark options]
// --write-midi writes the big file (or one of about N MB) and exits: compare_mido.py times mido and songc on the
// very same bytes.
// TUMBLEROO_BENCH_MIDI=PATH reads that file instead of the generated one.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "game/content/BinaryContentFile.h"
#include "game/content/ContentError.h"
#include "game/content/ContentNoteGenerator.h"
#include "game/content/CryptoHelper.h"
#include "game/content/NoteGeneration.h"

namespace {

using Bytes = std::vector<uint8_t>;

// About 2 million events over 32 tracks in 8.9 MB: the size of a long exported arrangement, and just under the
// reader's event cap. --write-midi makes other sizes (--midi-mb=N) for the linearity series.
constexpr double BIG_FILE_MB = 8.9;
constexpr int BIG_FILE_TRACKS = 32;  // a conductor track and 31 instrument tracks
constexpr uint16_t TICKS_PER_QUARTER = 480;

struct Rng {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    uint32_t Next(uint32_t bound)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>((state >> 33) % bound);
    }
};

void PutVlq(Bytes& out, uint32_t value)
{
    uint8_t reversed[4];
    int n = 0;
    do {
        reversed[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (n > 1) out.push_back(static_cast<uint8_t>(reversed[--n] | 0x80));
    out.push_back(reversed[0]);
}

void PutBig(Bytes& out, uint32_t value, int size)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

Bytes Header(uint16_t tracks)
{
    Bytes out{'M', 'T', 'h', 'd'};
    PutBig(out, 6, 4);
    PutBig(out, 1, 2);
    PutBig(out, tracks, 2);
    PutBig(out, TICKS_PER_QUARTER, 2);
    return out;
}

void AppendTrack(Bytes& file, const Bytes& events)
{
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutBig(file, static_cast<uint32_t>(events.size()), 4);
    file.insert(file.end(), events.begin(), events.end());
}

const Bytes END_OF_TRACK{0x00, 0xFF, 0x2F, 0x00};
const Bytes CONDUCTOR{0x00, 0xFF, 0x03, 0x04, 's', 'o', 'n', 'g', 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                      0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08};

// Dense multi-track music as an exported arrangement holds it: note pairs (closed by velocity-0 note-ons under
// running status, or by note-offs) with keys spread over every difficulty's band so that no difficulty passes the
// notes cap, between runs of pitch-bend and controller curves, the events such files are mostly made of.
Bytes BigMidi(size_t targetBytes)
{
    Rng rng;
    Bytes file = Header(BIG_FILE_TRACKS);
    Bytes conductor = CONDUCTOR;
    conductor.insert(conductor.end(), END_OF_TRACK.begin(), END_OF_TRACK.end());
    AppendTrack(file, conductor);
    const uint8_t LOW[] = {60, 72, 84, 96, 120};
    const uint8_t SPAN[] = {5, 5, 5, 7, 5};
    const size_t perTrack = (targetBytes - std::min(targetBytes, file.size())) / (BIG_FILE_TRACKS - 1);
    for (int t = 1; t < BIG_FILE_TRACKS; ++t) {
        Bytes events;
        events.reserve(perTrack + 64);
        const uint8_t channel = static_cast<uint8_t>(t % 16);
        events.insert(events.end(), {0x00, static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(rng.Next(128))});
        uint8_t running = 0;
        auto status = [&](uint8_t kind) {
            const uint8_t byte = static_cast<uint8_t>(kind | channel);
            if (byte != running) events.push_back(byte);
            running = byte;
        };
        while (events.size() + 8 < perTrack) {
            if (rng.Next(10) < 3) {
                const int band = static_cast<int>(rng.Next(5));
                // Easy also plays the keys of no band, as arrangements do
                const uint8_t key = band == 1 && rng.Next(2) ? static_cast<uint8_t>(36 + rng.Next(24))
                                                             : static_cast<uint8_t>(LOW[band] + rng.Next(SPAN[band]));
                if (rng.Next(5) == 0) {  // a sung syllable on the note; the reader runs the meta status on after it
                    static const char* SYLLABLES[] = {"la", "oh", "yeah", "na", "love"};
                    const char* syllable = SYLLABLES[rng.Next(5)];
                    const uint8_t length = static_cast<uint8_t>(std::strlen(syllable));
                    PutVlq(events, rng.Next(960));
                    events.insert(events.end(), {0xFF, 0x05, length});
                    events.insert(events.end(), syllable, syllable + length);
                    PutVlq(events, 0);
                    running = 0;
                } else {
                    PutVlq(events, rng.Next(960));
                }
                status(0x90);
                events.insert(events.end(), {key, static_cast<uint8_t>(40 + rng.Next(80))});
                PutVlq(events, 30 + rng.Next(450));
                if (rng.Next(3) == 0) {
                    status(0x90);
                    events.insert(events.end(), {key, 0x00});
                } else {
                    status(0x80);
                    events.insert(events.end(), {key, 0x40});
                }
            } else {
                const bool bend = rng.Next(2) == 0;
                const uint8_t controller = static_cast<uint8_t>(rng.Next(3) == 0 ? 1 : 11);
                for (uint32_t k = 0, n = 1 + rng.Next(2); k < n; ++k) {
                    PutVlq(events, rng.Next(800));
                    status(bend ? 0xE0 : 0xB0);
                    if (bend) events.insert(events.end(), {static_cast<uint8_t>(rng.Next(128)), static_cast<uint8_t>(rng.Next(128))});
                    else events.insert(events.end(), {controller, static_cast<uint8_t>(rng.Next(128))});
                }
            }
        }
        events.insert(events.end(), END_OF_TRACK.begin(), END_OF_TRACK.end());
        AppendTrack(file, events);
    }
    return file;
}

// Four minutes at 120 BPM with a chart for each difficulty: one note a beat in each band, every fourth held for a
// beat, and an off-beat eighth in the upper three, as a catalogue song's content file holds them.
Bytes FourMinuteSongMidi()
{
    Rng rng;
    Bytes file = Header(2);
    Bytes conductor = CONDUCTOR;
    conductor.insert(conductor.end(), END_OF_TRACK.begin(), END_OF_TRACK.end());
    AppendTrack(file, conductor);
    struct Pending { uint32_t tick; uint8_t key; bool on; };
    std::vector<Pending> timeline;
    const uint8_t LOW[] = {60, 72, 84, 96, 120};
    const uint8_t SPAN[] = {5, 5, 5, 7, 5};
    const uint32_t beats = 4 * 60 * 2;
    for (uint32_t beat = 0; beat < beats; ++beat) {
        for (int d = 0; d < 5; ++d) {
            const uint32_t start = beat * TICKS_PER_QUARTER;
            const uint8_t key = static_cast<uint8_t>(LOW[d] + rng.Next(SPAN[d]));
            const uint32_t held = beat % 4 == 0 ? TICKS_PER_QUARTER : 60;
            timeline.push_back({start, key, true});
            timeline.push_back({start + held - 1, key, false});
            if (d >= 2) {
                const uint8_t offBeat = static_cast<uint8_t>(LOW[d] + rng.Next(SPAN[d]));
                timeline.push_back({start + TICKS_PER_QUARTER / 2, offBeat, true});
                timeline.push_back({start + TICKS_PER_QUARTER / 2 + 30, offBeat, false});
            }
        }
    }
    std::stable_sort(timeline.begin(), timeline.end(), [](const Pending& a, const Pending& b) {
        return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on);  // close before opening at one tick
    });
    Bytes events;
    uint32_t now = 0;
    for (const Pending& p : timeline) {
        PutVlq(events, p.tick - now);
        now = p.tick;
        events.insert(events.end(), {0x90, p.key, static_cast<uint8_t>(p.on ? 100 : 0)});
    }
    events.insert(events.end(), END_OF_TRACK.begin(), END_OF_TRACK.end());
    AppendTrack(file, events);
    return file;
}

const Bytes& BigFile()
{
    static const Bytes bytes = [] {
        if (const char* path = std::getenv("TUMBLEROO_BENCH_MIDI")) {
            std::ifstream in(path, std::ios::binary);
            Bytes read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!read.empty()) return read;
            std::fprintf(stderr, "content_bench: cannot read %s, using the generated file\n", path);
        }
        return BigMidi(static_cast<size_t>(BIG_FILE_MB * 1e6));
    }();
    return bytes;
}

// A file past the reader's limits is timed too: refusing it must be as quick as reading one (counter "refused").
void BM_ReadMidiFile(benchmark::State& state)
{
    const Bytes& bytes = BigFile();
    size_t events = 0;
    bool refused = false;
    for (auto _ : state) {
        try {
            BinaryContentFile file(bytes, BinaryContentFile::STORAGE::BORROW);
            events = 0;
            for (const BinaryContentTrack& track : file.tracks) events += track.midiEvents.size();
        } catch (const ContentError&) {
            refused = true;
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["events"] = static_cast<double>(events);
    state.counters["refused"] = refused;
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadMidiFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ReadAndGenerateNotes(benchmark::State& state)
{
    const Bytes& bytes = BigFile();
    size_t notes = 0;
    bool refused = false;
    for (auto _ : state) {
        try {
            ContentNoteGenerator().GenerateNotes(bytes, Difficulty::Easy, nullptr,
                                                 [&](std::vector<NoteData> list) { notes = list.size(); }, nullptr);
        } catch (const ContentError&) {
            refused = true;
        }
        benchmark::DoNotOptimize(notes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["refused"] = refused;
}
BENCHMARK(BM_ReadAndGenerateNotes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LoadFourMinuteSongContent(benchmark::State& state)
{
    const Bytes stored = CryptoHelper::EnCryptContentFile(FourMinuteSongMidi());
    const Difficulty difficulty = static_cast<Difficulty>(state.range(0));
    size_t notes = 0;
    for (auto _ : state) {
        NoteGeneration::LoadFileContent(stored, difficulty, [&](std::vector<NoteData> list) { notes = list.size(); }, nullptr);
        benchmark::DoNotOptimize(notes);
    }
    state.counters["notes"] = static_cast<double>(notes);
    state.counters["file_KB"] = static_cast<double>(stored.size()) / 1e3;
}
BENCHMARK(BM_LoadFourMinuteSongContent)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_DecryptFourMinuteSongContent(benchmark::State& state)
{
    const Bytes stored = CryptoHelper::EnCryptContentFile(FourMinuteSongMidi());
    for (auto _ : state) benchmark::DoNotOptimize(CryptoHelper::DeCryptContentFile(stored));
}
BENCHMARK(BM_DecryptFourMinuteSongContent)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const char* writeTo = nullptr;
    double megabytes = BIG_FILE_MB;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write-midi=", 13) == 0) writeTo = argv[i] + 13;
        if (std::strncmp(argv[i], "--midi-mb=", 10) == 0) megabytes = std::atof(argv[i] + 10);
    }
    if (writeTo) {
        if (!(megabytes > 0.0 && megabytes < 1000.0)) return 2;
        const Bytes bytes = BigMidi(static_cast<size_t>(megabytes * 1e6));
        std::ofstream out(writeTo, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return out ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
