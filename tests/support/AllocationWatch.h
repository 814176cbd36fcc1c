#pragma once
// The largest single heap block allocated, on any thread, while a watch lives: for tests that a
// hostile input makes no giant allocation. Only a build with AddressSanitizer can watch (its
// allocator calls hooks on every allocation); elsewhere Available() is false and a test skips the
// check. One watch at a time.

#if defined(__SANITIZE_ADDRESS__)
#define QEL_ALLOCATION_WATCH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QEL_ALLOCATION_WATCH 1
#endif
#endif

#include <atomic>
#include <cstddef>

#ifdef QEL_ALLOCATION_WATCH
// The sanitizer runtime's hook installer (declared here: GCC ships no sanitizer headers).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace testing_support
{
class AllocationWatch
{
public:
    AllocationWatch()
    {
        FLargest.store(0);
        FWatching.store(true);
#ifdef QEL_ALLOCATION_WATCH
        // The hooks cannot be taken off again; they count only while a watch lives.
        static const int Installed = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);
        (void)Installed;
#endif
    }
    ~AllocationWatch()
    {
        FWatching.store(false);
    }
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    static constexpr bool Available()
    {
#ifdef QEL_ALLOCATION_WATCH
        return true;
#else
        return false;
#endif
    }
    std::size_t LargestBlock() const
    {
        return FLargest.load();
    }

private:
    static void OnAllocate(const volatile void*, std::size_t Size)
    {
        if (!FWatching.load(std::memory_order_relaxed))
            return;
        std::size_t Seen = FLargest.load(std::memory_order_relaxed);
        while (Size > Seen && !FLargest.compare_exchange_weak(Seen, Size, std::memory_order_relaxed))
        {}
    }
    static void OnFree(const volatile void*) {}

    static inline std::atomic<std::size_t> FLargest{0};
    static inline std::atomic<bool> FWatching{false};
};
} // namespace testing_support
