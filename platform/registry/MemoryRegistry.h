#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"

// Registry value types, numbered as Windows numbers them.
enum class RegType : std::uint32_t { None = 0, Sz = 1, ExpandSz = 2, Binary = 3, Dword = 4, MultiSz = 7, Qword = 11 };

struct RegValue {
    RegType type = RegType::None;
    std::string data;  // the raw bytes, as the registry keeps them
};

// A registry in memory for tests. It keeps each value's type and raw bytes,
// so a test can plant what the program would never write itself (an
// expandable string, a number where a string belongs, a 2-byte DWORD),
// can be told to fail opening or writing, and records every call in order.
// Key paths and value names compare without regard to case, as in Windows.
// Unlike the real one, one object may serve several occasions in a row, and
// it does not convert strings between the narrow and the wide reads: each
// takes the stored bytes in its own form, so a test plants a string with
// PutString for ReadString and with PutWideString for ReadWideString.
class MemoryRegistry final : public Registry {
   public:
    bool OpenKey(const std::string& path, bool canCreate) override;
    bool OpenKeyReadOnly(const std::string& path) override;
    void CloseKey() override;

    bool ValueExists(const std::string& name) override;
    std::string ReadString(const std::string& name) override;
    std::wstring ReadWideString(const std::string& name) override;
    int ReadInteger(const std::string& name) override;

    void WriteString(const std::string& name, const std::string& value) override;
    void WriteInteger(const std::string& name, int value) override;

    // Contents, bypassing the record and the faults.
    void Put(const std::string& key, const std::string& name, RegType type, const std::string& bytes);
    // The text with its terminating zero byte.
    void PutString(const std::string& key, const std::string& name, const std::string& text,
                   RegType type = RegType::Sz);
    // The text as UTF-16 units with their terminating zero, the bytes
    // ReadWideString reads (ReadString reads the stored bytes as they are).
    void PutWideString(const std::string& key, const std::string& name, const std::wstring& text,
                       RegType type = RegType::Sz);
    void PutDword(const std::string& key, const std::string& name, std::uint32_t value);
    std::optional<RegValue> Get(const std::string& key, const std::string& name) const;
    bool HasKey(const std::string& key) const;
    std::size_t ValueCount(const std::string& key) const;

    // Faults: every open answers false; every write raises; or only writes
    // of the named value raise.
    void FailOpens() { failOpens_ = true; }
    void FailAllWrites() { failAllWrites_ = true; }
    void FailWritesTo(const std::string& name);

    // One line per call, e.g. "OpenKey Aetherhof\Gitterpeil create",
    // "ValueExists LastLoc1", "ReadString LastLoc1",
    // "WriteString LastLoc1=JO40HA", "WriteInteger LeftPos=-8", "CloseKey".
    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }

   private:
    using Values = std::map<std::string, RegValue>;

    const RegValue* Find(const std::string& name) const;
    void Store(const std::string& name, RegType type, const std::string& bytes);

    std::map<std::string, Values> keys_;
    std::optional<std::string> openKey_;  // folded path of the open key
    bool openReadOnly_ = false;
    bool failOpens_ = false;
    bool failAllWrites_ = false;
    std::optional<std::string> failWritesTo_;
    std::vector<std::string> log_;
};
