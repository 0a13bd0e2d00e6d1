// AllocationCounter — counts heap allocations between Start and Stop. AllocationCounter.cpp replaces the global
// operator new for the whole test program (it counts only while started, and otherwise behaves like the
// standard one), so every per-frame allocation test shares this one counter.
#pragma once

namespace AllocationCounter {
void Start();          // from zero
long Stop();           // the allocations since Start
}
