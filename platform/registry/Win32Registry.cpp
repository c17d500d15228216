/*
 * Reads and writes values under HKEY_CURRENT_USER through one key handle. An open sets key_, and
 * the other calls work on it or take their no-key path when it is empty. Both string reads share
 * QueryText, which asks for the size, reads and cuts at the first zero; they differ in the API
 * call and character type they hand it. Both writes end in SetValue, which turns any failure into
 * RegistryError.
 */
#include "platform/registry/Win32Registry.h"

namespace {

RegistryError WrongData(const std::string& name, const char* expected) {
    return RegistryError("registry value '" + name + "' is not " + expected);
}

bool IsString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// A string value through query, which is RegQueryValueExA or W on the open
// key and value (type, data, size as they take them), as a text of that
// call's characters up to its first zero.
template <class Text, class Query>
Text QueryText(const std::string& name, Query query) {
    using Char = typename Text::value_type;
    // Rounds up, so that an odd number of bytes still fits in whole characters: 5 bytes need 3
    // wide units, while for char the count is unchanged.
    const auto length = [](DWORD bytes) { return (bytes + sizeof(Char) - 1) / sizeof(Char); };
    DWORD type = 0;
    DWORD size = 0;
    // With a null data pointer the call reports only the type and size.
    LONG rc = query(&type, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND) return Text();
    if (rc != ERROR_SUCCESS || !IsString(type)) throw WrongData(name, "a string");

    // The value may change between asking its size and reading it; then
    // the second call reports the new size and we try again.
    Text text;
    do {
        // A value without bytes is an empty text and needs no second call.
        if (size == 0) return Text();
        text.assign(length(size), Char());
        // size goes in as the room available and comes back as the bytes read, or as the bytes
        // needed when the room was too small.
        rc = query(&type, reinterpret_cast<BYTE*>(&text[0]), &size);
    } while (rc == ERROR_MORE_DATA);
    // The type is tested again because the value may have been replaced by one of another type
    // since the first call.
    if (rc != ERROR_SUCCESS || !IsString(type)) throw WrongData(name, "a string");
    // The value may also have shrunk, so the text is cut to what the last call delivered.
    text.resize(length(size));
    return text.substr(0, text.find(Char()));
}

// Value names are the program's own, in the code page the A calls take.
std::wstring WideName(const std::string& name) {
    // The first call only counts. As the length is passed explicitly, the count includes no
    // terminator; an empty name gives 0 and stays empty.
    const int length = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (length > 0) MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), &wide[0], length);
    return wide;
}

}  // namespace

bool Win32Registry::OpenKey(const std::string& path, bool canCreate) {
    // Closes the old key first, so a failure below leaves none open.
    key_.reset();
    HKEY key = nullptr;
    // RegCreateKeyExA opens the key when it already exists, so no test for it is needed.
    const LONG rc = canCreate ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                KEY_ALL_ACCESS, nullptr, &key, nullptr)
                              : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (rc != ERROR_SUCCESS) return false;
    key_.reset(key);
    return true;
}

bool Win32Registry::OpenKeyReadOnly(const std::string& path) {
    key_.reset();
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    key_.reset(key);
    return true;
}

void Win32Registry::CloseKey() { key_.reset(); }

bool Win32Registry::ValueExists(const std::string& name) {
    if (!key_) return false;
    // Asks for neither type nor data, so a value of any type counts as existing.
    return RegQueryValueExA(key_.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::string Win32Registry::ReadString(const std::string& name) {
    if (!key_) return "";
    return QueryText<std::string>(name, [&](DWORD* type, BYTE* data, DWORD* size) {
        return RegQueryValueExA(key_.get(), name.c_str(), nullptr, type, data, size);
    });
}

std::wstring Win32Registry::ReadWideString(const std::string& name) {
    if (!key_) return L"";
    // Only the W call needs the wide name; the error text keeps the narrow one.
    const std::wstring wideName = WideName(name);
    return QueryText<std::wstring>(name, [&](DWORD* type, BYTE* data, DWORD* size) {
        return RegQueryValueExW(key_.get(), wideName.c_str(), nullptr, type, data, size);
    });
}

int Win32Registry::ReadInteger(const std::string& name) {
    if (!key_) throw WrongData(name, "a 4-byte DWORD");
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LONG rc = RegQueryValueExA(key_.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    // A longer value fails with ERROR_MORE_DATA, and a 2-byte DWORD succeeds but leaves size at 2,
    // so both raise.
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) throw WrongData(name, "a 4-byte DWORD");
    return static_cast<int>(value);
}

void Win32Registry::WriteString(const std::string& name, const std::string& value) {
    // The extra byte is the terminator that c_str() supplies: "JO40HA" is stored as 7 bytes.
    SetValue(name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1));
}

void Win32Registry::WriteInteger(const std::string& name, int value) {
    const DWORD data = static_cast<DWORD>(value);
    SetValue(name, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

void Win32Registry::SetValue(const std::string& name, DWORD type, const BYTE* data, DWORD size) {
    if (!key_ || RegSetValueExA(key_.get(), name.c_str(), 0, type, data, size) != ERROR_SUCCESS)
        throw RegistryError("registry value '" + name + "' could not be written");
}
