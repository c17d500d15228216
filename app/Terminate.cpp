// What ends the program when an exception leaves a function that lets none
// pass, or finds no handler at all: the runtime's abort, at once.
//
// The C++ runtime's own handler for this writes the exception's type to the
// standard error, which a windowed program does not have, and for that it
// brings the runtime's name demangler into the exe, some 50 KB of code that
// would never run. Defining it here keeps the library's copy out of the
// link; the runtime still calls it as its default handler.

#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
