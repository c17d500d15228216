#pragma once

#include "platform/DllFunction.h"

// ole32.dll, loaded when COM is first needed (a shortcut, an address to
// open): the program starts without it and the libraries it brings along.
inline HMODULE Ole32() {
    static const HMODULE module = LoadLibraryW(L"ole32.dll");
    return module;
}

// A function of ole32.dll, or nullptr when the library or the function is missing.
template <typename Function>
Function Ole32Function(const char* name) {
    return DllFunction<Function>(Ole32(), name);
}
