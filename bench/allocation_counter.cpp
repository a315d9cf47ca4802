// Counts every heap allocation of the bench process: the malloc family is
// replaced by counting wrappers over glibc's own allocator, so operator new
// (which allocates through malloc), C code and the libraries we call (SDL's
// renderer among them) are all seen. Only the count is added.
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>

#include "AllocationCounter.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> news{0};

void Count() { allocations.fetch_add(1, std::memory_order_relaxed); }

void* New(std::size_t size) {
    news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

uint64_t sq::bench::Allocations() { return allocations.load(std::memory_order_relaxed); }
uint64_t sq::bench::NewAllocations() { return news.load(std::memory_order_relaxed); }

// operator new is counted on its own too (it allocates through malloc, so it
// is in both counts): C++ code, ours and the standard library's, as against C
// libraries. Aligned new keeps the library's own version (over aligned_alloc).
void* operator new(std::size_t size) { return New(size); }
void* operator new[](std::size_t size) { return New(size); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t) noexcept { free(p); }

extern "C" {

void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) {
    Count();
    return __libc_realloc(p, size);
}

void free(void* p) { __libc_free(p); }

void* memalign(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p && size) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"
