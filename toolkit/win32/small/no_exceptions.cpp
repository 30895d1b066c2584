// Linked into the shipped programs, which are built without exceptions: the
// few places where the C++ library would throw (out of memory, a length
// beyond max_size) end the process instead. Without this the library's
// exception machinery and its messages would more than double the size of a
// program that never throws.
#include <windows.h>

#include <exception>

namespace {
[[noreturn]] void Fail() { ExitProcess(3); }
}  // namespace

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
