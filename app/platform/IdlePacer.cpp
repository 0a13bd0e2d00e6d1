/*
 * Counts repeated signatures up to the resting threshold; a new one restarts.
 */
#include "app/platform/IdlePacer.h"

void IdlePacer::Observe(uint64_t signature)
{
    if (signature == mLast) {
        if (mStill < STILL_FRAMES) ++mStill;
        return;
    }
    mLast = signature;
    mStill = 0;
}
