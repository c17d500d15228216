/*
 * Reads, writes, lists and deletes registry values, turning key, type and data between text and
 * the forms the registry API takes. A key is split into root and subkey, then opened, created or
 * deleted by the call that needs it. EncodeValue and DecodeValue are the two directions of the
 * data, but not exact opposites: a REG_QWORD is written from a decimal number and read back as
 * hex. A missing key or value is a normal result when reading or deleting, while other registry
 * errors throw DriverError.
 */
#include "RegistryAccess.h"

#include <windows.h>

#include <cstring>
#include <map>

#include "DriverError.h"
#include "Handles.h"
#include "Text.h"

namespace {

const std::map<std::string, DWORD>& TypeNames() {
    static const std::map<std::string, DWORD> names = {{"REG_NONE", REG_NONE},           {"REG_SZ", REG_SZ},
                                                       {"REG_EXPAND_SZ", REG_EXPAND_SZ}, {"REG_BINARY", REG_BINARY},
                                                       {"REG_DWORD", REG_DWORD},         {"REG_MULTI_SZ", REG_MULTI_SZ},
                                                       {"REG_QWORD", REG_QWORD}};
    return names;
}

// A type outside the table comes back as its number, for example "5" for REG_DWORD_BIG_ENDIAN;
// TypeValue accepts numbers too.
std::string TypeName(DWORD type) {
    for (const auto& [name, value] : TypeNames()) {
        if (value == type) return name;
    }
    return std::to_string(type);
}

DWORD TypeValue(const std::string& name) {
    auto it = TypeNames().find(name);
    if (it != TypeNames().end()) return it->second;
    return static_cast<DWORD>(ParseInt(name));
}

HKEY SplitRoot(const std::string& key, std::wstring* subkey) {
    // "HKCU\A\B" gives the root HKCU and the subkey "A\B". Without a backslash find returns npos,
    // so substr takes the whole text as the root and the subkey is empty.
    size_t slash = key.find('\\');
    std::string root = key.substr(0, slash);
    *subkey = slash == std::string::npos ? L"" : Widen(key.substr(slash + 1));
    // Root names must match in case. The handles returned are predefined ones that need no
    // closing.
    if (root == "HKCU" || root == "HKEY_CURRENT_USER") return HKEY_CURRENT_USER;
    if (root == "HKLM" || root == "HKEY_LOCAL_MACHINE") return HKEY_LOCAL_MACHINE;
    if (root == "HKCR" || root == "HKEY_CLASSES_ROOT") return HKEY_CLASSES_ROOT;
    throw DriverError("unknown registry root '" + root + "'");
}

bool OpenKey(const std::string& key, REGSAM access, RegKey* out) {
    std::wstring subkey;
    HKEY root = SplitRoot(key, &subkey);
    LONG rc = RegOpenKeyExW(root, subkey.c_str(), 0, access, out->out());
    // Only a missing key gives false; an error such as denied access throws, so that it cannot
    // pass for absence.
    if (rc == ERROR_FILE_NOT_FOUND) return false;
    if (rc != ERROR_SUCCESS) throw DriverError("RegOpenKeyEx failed: " + std::to_string(rc));
    return true;
}

std::vector<unsigned char> EncodeValue(DWORD type, const std::string& value) {
    // Checked before the type, so that a value can have a size its type would not give it. A
    // string whose own text starts with "hex:" has to be passed as bytes.
    if (value.rfind("hex:", 0) == 0) return ParseHexBytes(value.substr(4));
    std::vector<unsigned char> bytes;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::wstring w = Widen(value);
        // The terminating null is stored too: "ab" takes (2 + 1) * 2 = 6 bytes.
        bytes.resize((w.size() + 1) * sizeof(wchar_t));
        std::memcpy(bytes.data(), w.c_str(), bytes.size());
    } else if (type == REG_DWORD) {
        DWORD v = static_cast<DWORD>(ParseInt(value));
        bytes.resize(sizeof v);
        std::memcpy(bytes.data(), &v, sizeof v);
    } else if (type == REG_QWORD) {
        unsigned long long v = static_cast<unsigned long long>(ParseInt(value));
        bytes.resize(sizeof v);
        std::memcpy(bytes.data(), &v, sizeof v);
    } else {
        // The other types, REG_BINARY and REG_MULTI_SZ among them, take hex digits even without
        // the prefix.
        bytes = ParseHexBytes(value);
    }
    return bytes;
}

std::string DecodeValue(DWORD type, const std::vector<unsigned char>& bytes) {
    // String data of an odd size is not made of whole UTF-16 units and falls through to the hex
    // form.
    if ((type == REG_SZ || type == REG_EXPAND_SZ) && bytes.size() % sizeof(wchar_t) == 0) {
        std::wstring w(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
        // Only one null is dropped: data stored without a terminator keeps all its characters, and
        // a second null stays in the text.
        if (!w.empty() && w.back() == L'\0') w.pop_back();
        return Narrow(w);
    }
    // A REG_DWORD of any other size is given as hex, since it cannot be copied into a DWORD as it
    // is.
    if (type == REG_DWORD && bytes.size() == sizeof(DWORD)) {
        DWORD v;
        std::memcpy(&v, bytes.data(), sizeof v);
        return std::to_string(v);
    }
    return HexBytes(bytes.data(), bytes.size());
}

}  // namespace

std::vector<std::string> RegGet(const std::string& key, const std::string& name) {
    RegKey k;
    if (!OpenKey(key, KEY_QUERY_VALUE, &k)) return {"absent"};
    std::wstring wname = Widen(name);
    DWORD type = 0, size = 0;
    // With no buffer the call gives only type and size. If the value grows before the second call,
    // that one fails and throws.
    LONG rc = RegQueryValueExW(k.get(), wname.c_str(), nullptr, &type, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND) return {"absent"};
    if (rc != ERROR_SUCCESS) throw DriverError("RegQueryValueEx failed: " + std::to_string(rc));
    std::vector<unsigned char> bytes(size);
    rc = RegQueryValueExW(k.get(), wname.c_str(), nullptr, &type, bytes.data(), &size);
    if (rc != ERROR_SUCCESS) throw DriverError("RegQueryValueEx failed: " + std::to_string(rc));
    // The second call sets size to what it really copied, which is less if the value has shrunk
    // meanwhile.
    bytes.resize(size);
    // The size counts the stored bytes, terminator included: "ab" set as REG_SZ gives {"REG_SZ",
    // "6", "ab"}.
    return {TypeName(type), std::to_string(size), DecodeValue(type, bytes)};
}

void RegSet(const std::string& key, const std::string& name, const std::string& type, const std::string& value) {
    std::wstring subkey;
    HKEY root = SplitRoot(key, &subkey);
    RegKey k;
    // Creates the key, with any missing parents, or opens it if it is there.
    LONG rc = RegCreateKeyExW(root, subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, k.out(), nullptr);
    if (rc != ERROR_SUCCESS) throw DriverError("RegCreateKeyEx failed: " + std::to_string(rc));
    DWORD typeValue = TypeValue(type);
    std::vector<unsigned char> bytes = EncodeValue(typeValue, value);
    rc = RegSetValueExW(k.get(), Widen(name).c_str(), 0, typeValue, bytes.data(), static_cast<DWORD>(bytes.size()));
    if (rc != ERROR_SUCCESS) throw DriverError("RegSetValueEx failed: " + std::to_string(rc));
}

void RegDelete(const std::string& key, const std::string& name) {
    // An empty name means the key's default value in RegGet and RegSet, but the whole key here.
    if (name.empty()) {
        std::wstring subkey;
        HKEY root = SplitRoot(key, &subkey);
        LONG rc = RegDeleteTreeW(root, subkey.c_str());
        if (rc == ERROR_SUCCESS) rc = RegDeleteKeyW(root, subkey.c_str());
        // Not found counts as done, whether the key was missing from the start or was already gone
        // by the second call.
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
            throw DriverError("deleting the key failed: " + std::to_string(rc));
        }
        return;
    }
    RegKey k;
    if (!OpenKey(key, KEY_SET_VALUE, &k)) return;
    LONG rc = RegDeleteValueW(k.get(), Widen(name).c_str());
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
        throw DriverError("RegDeleteValue failed: " + std::to_string(rc));
    }
}

std::vector<std::string> RegValueNames(const std::string& key) {
    RegKey k;
    std::vector<std::string> names;
    // A missing key gives the same empty list as a key without values.
    if (!OpenKey(key, KEY_QUERY_VALUE, &k)) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        // Set anew in each round, because the call overwrites it with the length of the name
        // found, terminator not counted. The buffer fits the longest value name Windows allows,
        // 16383 characters, and its null.
        DWORD length = 16384;
        LONG rc = RegEnumValueW(k.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS) throw DriverError("RegEnumValue failed: " + std::to_string(rc));
        // The default value, if set, appears as an empty name.
        names.push_back(Narrow(std::wstring(name, length)));
    }
    return names;
}
