/*
 * Keeps a registry as nested maps: folded key path, then folded value name, then type and bytes.
 * The Registry calls first add a line to the log and then work on the key in openKey_, which a
 * successful open must have set; lookups go through Find and writes through Store, where the write
 * faults take effect. Put, Get and their relatives name the key themselves and leave the log and
 * the open key alone.
 */
#include "platform/registry/MemoryRegistry.h"

namespace {

// Folds ASCII letters only; other bytes stay as they are, whatever the locale. Paths and names
// must pass through here before they touch the maps, or lookups would miss.
std::string Fold(const std::string& text) {
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// Lowest byte first, as Windows stores a REG_DWORD: 258 becomes 02 01 00 00.
std::string DwordBytes(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Reads four bytes unchecked, so the caller must have tested the size. The cast to unsigned char
// keeps a byte such as 0xFF from being sign-extended over the higher bits.
std::uint32_t DwordOf(const std::string& bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

}  // namespace

bool MemoryRegistry::OpenKey(const std::string& path, bool canCreate) {
    log_.push_back("OpenKey " + path + (canCreate ? " create" : ""));
    // The earlier key is given up before the outcome is known, so a failed open leaves no key
    // open.
    openKey_.reset();
    const std::string folded = Fold(path);
    if (failOpens_ || (!canCreate && !keys_.count(folded))) return false;
    // Adds an empty key when there is none and leaves the values of an existing one untouched.
    keys_[folded];
    openKey_ = folded;
    openReadOnly_ = false;
    return true;
}

bool MemoryRegistry::OpenKeyReadOnly(const std::string& path) {
    log_.push_back("OpenKeyReadOnly " + path);
    openKey_.reset();
    const std::string folded = Fold(path);
    if (failOpens_ || !keys_.count(folded)) return false;
    openKey_ = folded;
    openReadOnly_ = true;
    return true;
}

void MemoryRegistry::CloseKey() {
    log_.push_back("CloseKey");
    openKey_.reset();
}

bool MemoryRegistry::ValueExists(const std::string& name) {
    log_.push_back("ValueExists " + name);
    return Find(name) != nullptr;
}

std::string MemoryRegistry::ReadString(const std::string& name) {
    log_.push_back("ReadString " + name);
    const RegValue* value = Find(name);
    if (!value) return "";
    if (value->type != RegType::Sz && value->type != RegType::ExpandSz)
        throw RegistryError("registry value '" + name + "' is not a string");
    // Without a zero byte find gives npos, and substr then returns all the bytes.
    return value->data.substr(0, value->data.find('\0'));
}

std::wstring MemoryRegistry::ReadWideString(const std::string& name) {
    log_.push_back("ReadWideString " + name);
    const RegValue* value = Find(name);
    if (!value) return L"";
    if (value->type != RegType::Sz && value->type != RegType::ExpandSz)
        throw RegistryError("registry value '" + name + "' is not a string");
    // Little-endian UTF-16 units; an odd last byte is a unit of its own.
    std::wstring text;
    // The bytes 41 00 42 give the unit 0x0041 and then 0x0042, the missing high byte counting as
    // 0.
    for (std::size_t i = 0; i < value->data.size(); i += 2) {
        const unsigned low = static_cast<unsigned char>(value->data[i]);
        const unsigned high = i + 1 < value->data.size() ? static_cast<unsigned char>(value->data[i + 1]) : 0;
        const wchar_t unit = static_cast<wchar_t>(low | (high << 8));
        if (unit == L'\0') break;
        text += unit;
    }
    return text;
}

int MemoryRegistry::ReadInteger(const std::string& name) {
    log_.push_back("ReadInteger " + name);
    const RegValue* value = Find(name);
    // The size test also protects DwordOf: a planted 2-byte DWORD raises here instead of being
    // read past its end.
    if (!value || value->type != RegType::Dword || value->data.size() != 4)
        throw RegistryError("registry value '" + name + "' is not a 4-byte DWORD");
    return static_cast<int>(DwordOf(value->data));
}

void MemoryRegistry::WriteString(const std::string& name, const std::string& value) {
    // Logged before Store runs, so a write that raises still shows in the log.
    log_.push_back("WriteString " + name + "=" + value);
    Store(name, RegType::Sz, value + '\0');
}

void MemoryRegistry::WriteInteger(const std::string& name, int value) {
    log_.push_back("WriteInteger " + name + "=" + std::to_string(value));
    Store(name, RegType::Dword, DwordBytes(static_cast<std::uint32_t>(value)));
}

void MemoryRegistry::Put(const std::string& key, const std::string& name, RegType type, const std::string& bytes) {
    // Creates the key if needed and replaces type and bytes together, even when the old value had
    // another type.
    keys_[Fold(key)][Fold(name)] = RegValue{type, bytes};
}

void MemoryRegistry::PutString(const std::string& key, const std::string& name, const std::string& text, RegType type) {
    Put(key, name, type, text + '\0');
}

void MemoryRegistry::PutWideString(const std::string& key, const std::string& name, const std::wstring& text,
                                   RegType type) {
    std::string bytes;
    // The appended zero goes through the loop like any other unit, so "A" is stored as 41 00 00
    // 00.
    for (const wchar_t unit : text + L'\0') {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    }
    Put(key, name, type, bytes);
}

void MemoryRegistry::PutDword(const std::string& key, const std::string& name, std::uint32_t value) {
    Put(key, name, RegType::Dword, DwordBytes(value));
}

std::optional<RegValue> MemoryRegistry::Get(const std::string& key, const std::string& name) const {
    const auto k = keys_.find(Fold(key));
    if (k == keys_.end()) return std::nullopt;
    const auto v = k->second.find(Fold(name));
    if (v == k->second.end()) return std::nullopt;
    return v->second;
}

bool MemoryRegistry::HasKey(const std::string& key) const { return keys_.count(Fold(key)) != 0; }

// A missing key and an empty one both give 0; HasKey tells them apart.
std::size_t MemoryRegistry::ValueCount(const std::string& key) const {
    const auto k = keys_.find(Fold(key));
    return k == keys_.end() ? 0 : k->second.size();
}

void MemoryRegistry::FailWritesTo(const std::string& name) { failWritesTo_ = Fold(name); }

const RegValue* MemoryRegistry::Find(const std::string& name) const {
    if (!openKey_) return nullptr;
    // at() finds the key because both opens set openKey_ only to a path present in keys_, and no
    // method erases keys.
    const Values& values = keys_.at(*openKey_);
    const auto v = values.find(Fold(name));
    return v == values.end() ? nullptr : &v->second;
}

void MemoryRegistry::Store(const std::string& name, RegType type, const std::string& bytes) {
    const std::string folded = Fold(name);
    // An unset failWritesTo_ equals no name, not even an empty one. The throw comes before the map
    // is touched, so the old value survives a failed write.
    if (!openKey_ || openReadOnly_ || failAllWrites_ || failWritesTo_ == folded)
        throw RegistryError("registry value '" + name + "' could not be written");
    keys_[*openKey_][folded] = RegValue{type, bytes};
}
