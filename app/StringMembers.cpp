// The members of std::string and std::wstring that the program calls, made
// here instead of taken from the C++ runtime.
//
// The runtime's string code comes as one object file per string type, each
// function in it with its unwind entry, and the linker keeps an object's
// unwind entries, and so every function of it, as soon as one of them is
// called: the two files brought 67 KB to the i686 exe, most of it functions
// that nothing calls. Defined here, only the members named below are made,
// and the runtime's files stay out of the link.
//
// A member called anywhere in the program and missing here still links, from
// the runtime, and brings the whole file back: tests/release/exe_size.py says
// whether the runtime's string files are in the exe, and which of its members
// the program calls.

#include <string>

template std::string::pointer std::string::_M_create(size_type&, size_type);
template void std::string::_M_dispose();
template void std::string::_M_construct(size_type, char);
template void std::string::_M_assign(const std::string&);
template std::string& std::string::_M_append(const char*, size_type);
template void std::string::_M_erase(size_type, size_type);
template void std::string::_M_mutate(size_type, size_type, const char*, size_type);
template std::string& std::string::_M_replace(size_type, size_type, const char*, size_type);
template std::string& std::string::_M_replace_aux(size_type, size_type, size_type, char);
template std::string::basic_string(std::string&&);
template std::string& std::string::append(const char*);
template void std::string::reserve(size_type);
template void std::string::resize(size_type, char);
template int std::string::compare(const char*) const;
template std::string::size_type std::string::find(const char*, size_type, size_type) const;
template std::string::size_type std::string::find(char, size_type) const;
template std::string::size_type std::string::find_first_of(const char*, size_type, size_type) const;
template std::string& std::string::replace(size_type, size_type, const char*, size_type);
template std::string::basic_string(const std::string&, size_type, size_type);
template void std::string::push_back(char);

template std::wstring::pointer std::wstring::_M_create(size_type&, size_type);
template void std::wstring::_M_dispose();
template void std::wstring::_M_construct(size_type, wchar_t);
template std::wstring& std::wstring::_M_append(const wchar_t*, size_type);
template void std::wstring::_M_mutate(size_type, size_type, const wchar_t*, size_type);
template std::wstring& std::wstring::_M_replace(size_type, size_type, const wchar_t*, size_type);
template std::wstring& std::wstring::_M_replace_aux(size_type, size_type, size_type, wchar_t);
template void std::wstring::resize(size_type, wchar_t);
template std::wstring::size_type std::wstring::find(wchar_t, size_type) const;
template std::wstring::size_type std::wstring::find_last_of(const wchar_t*, size_type, size_type) const;
template std::wstring& std::wstring::replace(size_type, size_type, const wchar_t*, size_type);
template std::wstring::basic_string(std::wstring&&);
template std::wstring::basic_string(const std::wstring&, size_type, size_type);
