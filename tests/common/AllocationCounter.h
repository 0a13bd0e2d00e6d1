// AllocationCounter — counts the test program's heap allocations while it lives: the program's operator new is
// replaced (AllocationCounter.cpp) by one that counts while a counter is alive and otherwise behaves like the
// standard one. One counter at a time.
#pragma once

class AllocationCounter {
public:
    AllocationCounter();   // counts from 0
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const;
};
