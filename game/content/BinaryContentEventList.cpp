#include "game/content/BinaryContentEventList.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr int TRACK_BITS = 15;  // a header counts at most 32767 tracks
constexpr uint64_t TRACK_MASK = (uint64_t{1} << TRACK_BITS) - 1;

// Ticks stay below 2^49 (at most 2^21 events of at most 2^28 ticks each), so tick and track share one word and
// one comparison orders by tick, then by track.
uint64_t MergeKey(uint64_t tick, size_t track) { return (tick << TRACK_BITS) | track; }
constexpr uint64_t DONE = UINT64_MAX;  // the key of a chunk with no events left: above every real key

} // namespace

BinaryContentEventList::Iterator::Iterator(const Chunk* chunks, size_t count, size_t only) : mOnly(only)
{
    if (count == 1) {
        mSingle = BinaryContentDecoder(chunks[0].bytes, chunks[0].length, chunks[0].fileOffset);
        ++*this;
        return;
    }
    mMerging = true;
    mLeaves = 1;
    while (mLeaves < count) mLeaves *= 2;
    mDecoders.reserve(count);
    mHeads.resize(count);
    mTree.assign(2 * mLeaves, DONE);
    for (size_t c = 0; c < count; ++c) {
        mDecoders.emplace_back(chunks[c].bytes, chunks[c].length, chunks[c].fileOffset);
        if (mDecoders[c].Next(mHeads[c]) == BinaryContentDecoder::RESULT::EVENT)
            mTree[mLeaves + c] = MergeKey(mHeads[c].deltaTimeFromStart, c);
    }
    for (size_t node = mLeaves - 1; node >= 1; --node) mTree[node] = std::min(mTree[2 * node], mTree[2 * node + 1]);
    ++*this;
}

BinaryContentEventList::Iterator& BinaryContentEventList::Iterator::operator++()
{
    if (!mMerging) {
        // The bytes were checked when the file was read, so anything but an event is the end.
        mDone = mSingle.Next(mEvent) != BinaryContentDecoder::RESULT::EVENT;
        return *this;
    }
    do {
        TakeNextInMerge();
    } while (!mDone && mOnly != ALL && mTrack != mOnly);
    return *this;
}

void BinaryContentEventList::Iterator::TakeNextInMerge()
{
    const uint64_t key = mTree[1];
    if (key == DONE) {
        mDone = true;
        return;
    }
    const size_t track = static_cast<size_t>(key & TRACK_MASK);
    const uint64_t tick = key >> TRACK_BITS;
    mEvent = mHeads[track];
    mEvent.sampleTime = static_cast<uint32_t>(tick - mPreviousTick);
    mPreviousTick = tick;
    mTrack = track;
    const bool more = mDecoders[track].Next(mHeads[track]) == BinaryContentDecoder::RESULT::EVENT;
    // Replays the winner's path only, with the running least key in hand and no branch on the keys: which track
    // comes next is unpredictable.
    size_t node = mLeaves + track;
    uint64_t least = more ? MergeKey(mHeads[track].deltaTimeFromStart, track) : DONE;
    mTree[node] = least;
    for (; node > 1; node /= 2) {
        least = std::min(least, mTree[node ^ 1]);
        mTree[node / 2] = least;
    }
}

BinaryContentEvent BinaryContentEventList::operator[](size_t index) const
{
    assert(index < mSize && "BinaryContentEventList: index past the last event");
    Iterator it = begin();
    for (size_t i = 0; i < index && !(it == end()); ++i) ++it;
    return *it;
}
