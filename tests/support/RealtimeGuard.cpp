/*
 * Counts heap calls and mutex locks per thread while at least one RealtimeGuard is alive on that
 * thread. Under a sanitizer it installs the sanitizer's allocator hooks. Otherwise it defines the
 * C allocation functions and pthread_mutex_lock and pthread_mutex_trylock itself, forwarding to
 * glibc or to the next definition in lookup order. Guards nest, and only the outermost one resets
 * the counters, so an inner guard reports the totals since the outer one began.
 */
#include "RealtimeGuard.h"

#include <cerrno>
#include <cstddef>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  // Clang reports sanitizers through __has_feature, and GCC through the __SANITIZE_ macros.
  #define TOVALEN_UNDER_SANITIZER 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define TOVALEN_UNDER_SANITIZER 1
#endif

namespace
{
// How many guards are alive on this thread; counting happens only while it is above 0.
thread_local int activeGuards = 0;
thread_local long heapCallCount = 0;
thread_local long lockCount = 0;

void noteHeapCall() noexcept
{
    if (activeGuards > 0)
        ++heapCallCount;
}
} // namespace

RealtimeGuard::RealtimeGuard() noexcept
{
    // With an outer guard and an inner one, only the outer resets, so the inner one also sees
    // calls made before it started.
    if (activeGuards++ == 0)
    {
        heapCallCount = 0;
        lockCount = 0;
    }
}

RealtimeGuard::~RealtimeGuard() { --activeGuards; }

long RealtimeGuard::heapCalls() const noexcept { return heapCallCount; }
long RealtimeGuard::locks() const noexcept { return lockCount; }

#if TOVALEN_UNDER_SANITIZER

#include <sanitizer/allocator_interface.h>

namespace
{
void onMalloc (const volatile void*, size_t) { noteHeapCall(); }
void onFree (const volatile void*) { noteHeapCall(); }

// The call runs at static initialisation, so the hooks are in place before any test makes a guard;
// the value is kept only so that the call runs.
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onMalloc, onFree);
} // namespace

// Nothing under a sanitizer raises lockCount, so locks() stays 0 there.
bool RealtimeGuard::countsLocks() noexcept { return false; }

#else

#include <dlfcn.h>
#include <pthread.h>

// glibc lets a program replace its allocator; these forward to glibc's own.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

void* malloc (size_t size)
{
    noteHeapCall();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    noteHeapCall();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size)
{
    noteHeapCall();
    return __libc_realloc (pointer, size);
}

void free (void* pointer)
{
    // free of null does nothing, so it is not counted.
    if (pointer != nullptr)
        noteHeapCall();

    __libc_free (pointer);
}

void* memalign (size_t alignment, size_t size)
{
    noteHeapCall();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    noteHeapCall();
    // aligned_alloc is served by glibc's memalign.
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
    noteHeapCall();
    auto* pointer = __libc_memalign (alignment, size);

    // posix_memalign reports failure by its return value and leaves *result untouched.
    if (pointer == nullptr)
        return ENOMEM;

    *result = pointer;
    return 0;
}

using MutexCall = int (*) (pthread_mutex_t*);

// Looks up the next definition of name after this one, once per function, and keeps it in cache.
static MutexCall realMutexCall (MutexCall& cache, const char* name)
{
    if (cache == nullptr)
        cache = reinterpret_cast<MutexCall> (dlsym (RTLD_NEXT, name));

    return cache;
}

int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    static MutexCall real = nullptr;

    // The lock is counted before it is taken, even when the call then fails or trylock finds the
    // mutex busy.
    if (activeGuards > 0)
        ++lockCount;

    return realMutexCall (real, "pthread_mutex_lock") (mutex);
}

int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    static MutexCall real = nullptr;

    if (activeGuards > 0)
        ++lockCount;

    return realMutexCall (real, "pthread_mutex_trylock") (mutex);
}
}

bool RealtimeGuard::countsLocks() noexcept { return true; }

#endif
