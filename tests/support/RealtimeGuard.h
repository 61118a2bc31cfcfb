#pragma once

// Counts the heap calls (malloc, calloc, realloc, free, aligned allocations,
// and so every operator new and delete) and the mutex locks that the calling
// thread makes while a guard is alive. Other threads are not counted.
//
// Locks are counted in the plain build only: under a sanitizer the runtime
// owns pthread_mutex_lock.
class RealtimeGuard
{
public:
    RealtimeGuard() noexcept;
    ~RealtimeGuard();

    RealtimeGuard (const RealtimeGuard&) = delete;
    RealtimeGuard& operator= (const RealtimeGuard&) = delete;

    long heapCalls() const noexcept;
    long locks() const noexcept;

    static bool countsLocks() noexcept;
};
