#pragma once

#include <windows.h>

// A function of a system library found by its name: nullptr when the
// library is not there or this Windows lacks the function. Newer functions
// and libraries that the program loads only when needed are reached so.
template <class Function>
Function DllFunction(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// The same into a table's member, its type taken from the member; true when found.
template <class Function>
bool FindDllFunction(HMODULE module, Function& function, const char* name) {
    function = DllFunction<Function>(module, name);
    return function != nullptr;
}
