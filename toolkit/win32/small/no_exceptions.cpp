// Linked into the shipped programs, which are built without exceptions: the
// few places where the C++ library would throw (out of memory, a length
// beyond max_size) end the process instead, and so does running out of memory
// in operator new. The library's own operator new throws std::bad_alloc, and
// its throw helpers build exception objects; either would link the whole
// exception machinery and stack unwinder into a program that never throws.
// scripts/build refuses a shipped program in which that machinery appears.
#include <windows.h>

#include <cstdlib>
#include <exception>
#include <new>

namespace {
[[noreturn]] void Fail() { ExitProcess(3); }

void* Allocate(std::size_t size) {
    // A zero-byte request still gets an object of its own.
    void* p = std::malloc(size ? size : 1);
    if (!p) Fail();
    return p;
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace std {
void __throw_bad_alloc() { Fail(); }
void __throw_bad_array_new_length() { Fail(); }
void __throw_length_error(const char*) { Fail(); }
void __throw_logic_error(const char*) { Fail(); }
void __throw_out_of_range(const char*) { Fail(); }
void __throw_out_of_range_fmt(const char*, ...) { Fail(); }
void __throw_invalid_argument(const char*) { Fail(); }
void __throw_bad_function_call() { Fail(); }
void __throw_bad_weak_ptr() { Fail(); }
}  // namespace std

namespace __gnu_cxx {
void __verbose_terminate_handler() { Fail(); }
}  // namespace __gnu_cxx
