#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

#include "platform/registry/Registry.h"

// The registry of the current user through the Win32 API. One object per
// occasion; the key it holds is closed when the object goes.
class Win32Registry final : public Registry {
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

   private:
    struct KeyCloser {
        void operator()(HKEY key) const { RegCloseKey(key); }
    };
    using KeyHandle = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

    void SetValue(const std::string& name, DWORD type, const BYTE* data, DWORD size);

    KeyHandle key_;
};
