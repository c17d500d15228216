// The standard exceptions (std::runtime_error and its kin) keep their message
// in the runtime's older, reference-counted string, whatever string the
// program uses. Their code in the C++ runtime calls the members below; made
// here, as in StringMembers.cpp, they keep the runtime's object file of that
// whole string type (and what it brings: the random device) out of the link.

// This file alone is compiled with the older string.
#define _GLIBCXX_USE_CXX11_ABI 0
#include <string>

template std::string::_Rep* std::string::_Rep::_S_create(size_type, size_type, const std::allocator<char>&);
template void std::string::_Rep::_M_destroy(const std::allocator<char>&) throw();
template void std::string::_Rep::_M_dispose(const std::allocator<char>&);
template char* std::string::_Rep::_M_clone(const std::allocator<char>&, size_type);
template char* std::string::_S_construct(size_type, char, const std::allocator<char>&);
template void std::string::swap(std::string&);
template std::string& std::string::assign(const std::string&);
