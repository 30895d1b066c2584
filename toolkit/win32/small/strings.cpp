// The shipped programs' own copy of std::string and std::wstring. The C++
// library declares their members as instantiated inside the library, so every
// program would otherwise link the library's prebuilt copy, which was compiled
// with exceptions and brings the exception machinery and unwinder along.
// Asking for the instantiation here compiles those members with this
// program's flags (no exceptions); the linker keeps only the members used.
#include <string>

template class std::basic_string<char>;
template class std::basic_string<wchar_t>;
