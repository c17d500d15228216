#pragma once

// Registry values of the test's user, read and written with their exact types
// and sizes (a DWORD value of 2 or 8 bytes included), for setting up a state
// and for checking what the program stored.
//
// Keys are written "HKCU\Aetherhof\Gitterpeil" (HKCU, HKLM or HKCR first).
// Types are the system's names: REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ,
// REG_DWORD, REG_QWORD, REG_BINARY, REG_NONE. A value written "hex:0a0b"
// gives the raw bytes for any type.

#include <string>
#include <vector>

// {type, size in bytes, value} or {"absent"} when the value (or key) is missing.
// Strings come back as text, a 4-byte REG_DWORD as a decimal number, the
// rest as hex bytes.
std::vector<std::string> RegGet(const std::string& key, const std::string& name);
void RegSet(const std::string& key, const std::string& name, const std::string& type, const std::string& value);
// Deletes one value, or the whole key with its subkeys when name is empty.
// Deleting what is not there is not an error.
void RegDelete(const std::string& key, const std::string& name);
std::vector<std::string> RegValueNames(const std::string& key);
