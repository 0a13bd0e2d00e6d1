// BinaryContentEventList — the events of a track, decoded from the file's bytes as they are walked: a track as read,
// the combined track (a merge of all tracks in tick order, then track order), or one track's events within it.
// It stores no event; walking it allocates at most its merge state, once per walk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>
#include "game/content/BinaryContentDecoder.h"
#include "game/content/BinaryContentEvent.h"

class BinaryContentEventList {
public:
    // Where one track's events lie in the file's bytes.
    struct Chunk {
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        size_t fileOffset = 0;
    };
    static constexpr size_t ALL = SIZE_MAX;

    // Yields each event by value; only `== end()` ends it. With several chunks, each event's sampleTime is its tick
    // minus the tick of the event before it in the merge.
    class Iterator {
    public:
        using value_type = BinaryContentEvent;
        using difference_type = std::ptrdiff_t;

        const BinaryContentEvent& operator*() const { return mEvent; }
        const BinaryContentEvent* operator->() const { return &mEvent; }
        Iterator& operator++();
        bool operator==(std::default_sentinel_t) const { return mDone; }
        size_t Track() const { return mTrack; }  // the chunk the current event comes from

    private:
        friend class BinaryContentEventList;
        Iterator(const Chunk* chunks, size_t count, size_t only);
        void TakeNextInMerge();

        BinaryContentEvent mEvent;
        size_t mTrack = 0;
        bool mDone = false;
        bool mMerging = false;
        size_t mOnly = ALL;
        BinaryContentDecoder mSingle;             // one chunk: its events as read
        uint64_t mPreviousTick = 0;
        // The merge: a decoder and the next event for each chunk, and a tournament tree over their keys
        // (tick << 15 | chunk): leaves from mLeaves on, each node the least key below it, the root at 1.
        std::vector<BinaryContentDecoder> mDecoders;
        std::vector<BinaryContentEvent> mHeads;
        std::vector<uint64_t> mTree;
        size_t mLeaves = 0;
    };

    BinaryContentEventList() = default;
    // One chunk is a track as read; several are merged. `only` keeps the merge's events of that chunk alone.
    BinaryContentEventList(const Chunk* chunks, size_t count, size_t size, size_t only = ALL)
        : mChunks(chunks), mCount(count), mSize(size), mOnly(only) {}

    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    Iterator begin() const { return Iterator(mChunks, mCount, mOnly); }
    std::default_sentinel_t end() const { return {}; }
    // These walk the list from its start: for tests and tools, not for loops.
    BinaryContentEvent operator[](size_t index) const;
    BinaryContentEvent back() const { return (*this)[mSize - 1]; }

private:
    const Chunk* mChunks = nullptr;
    size_t mCount = 0;
    size_t mSize = 0;
    size_t mOnly = ALL;
};
