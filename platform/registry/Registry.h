#pragma once

#include <stdexcept>
#include <string>

// Raised by a registry read of the wrong type or size and by every failed
// write. Nobody shows its message; it ends the step list it interrupts.
class RegistryError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

// Access to the current user's registry for one occasion: open one key,
// read or write its values, close it. Keys are relative to
// HKEY_CURRENT_USER. A failed open is not an error in itself: every
// ValueExists then answers false and every write raises, so a reader
// quietly gets nothing and a writer stops at its first value.
class Registry {
   public:
    virtual ~Registry() = default;

    // Opens (and with canCreate creates) the key with full access, closing
    // any key open before. False on failure; never throws.
    virtual bool OpenKey(const std::string& path, bool canCreate) = 0;
    // Opens an existing key for reading only; never creates anything.
    virtual bool OpenKeyReadOnly(const std::string& path) = 0;
    // Closes the open key, if any. No flush to disk is forced.
    virtual void CloseKey() = 0;

    // False when no key is open.
    virtual bool ValueExists(const std::string& name) = 0;
    // A REG_SZ or REG_EXPAND_SZ value (not expanded). A missing or empty
    // value gives ""; the text ends at its first zero byte. Any other type
    // raises.
    virtual std::string ReadString(const std::string& name) = 0;
    // The same value as UTF-16, with the same rules: for texts from outside
    // the program (folder names) that need not fit the ANSI code page.
    virtual std::wstring ReadWideString(const std::string& name) = 0;
    // A REG_DWORD of exactly 4 bytes; anything else, or a missing value,
    // raises.
    virtual int ReadInteger(const std::string& name) = 0;
    bool ReadBool(const std::string& name) { return ReadInteger(name) != 0; }

    // REG_SZ with its terminating zero byte. Raises on failure, also when no
    // key is open.
    virtual void WriteString(const std::string& name, const std::string& value) = 0;
    // REG_DWORD. Raises on failure, also when no key is open.
    virtual void WriteInteger(const std::string& name, int value) = 0;
    void WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }
};
