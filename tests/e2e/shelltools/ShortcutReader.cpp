#include "ShortcutReader.h"

#include <windows.h>
// clang-format off
#include <shlobj.h>
#include <shlguid.h>
// clang-format on

#include <cstdio>
#include <stdexcept>

namespace {

// Releases the interface when the reading ends.
template <typename T>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p_) p_->Release();
    }
    T* operator->() const { return p_; }
    void** Out() { return reinterpret_cast<void**>(&p_); }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

class ComApartment {
public:
    ComApartment() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (ok_) CoUninitialize();
    }

private:
    bool ok_;
};

void Check(HRESULT hr, const char* what) {
    if (FAILED(hr)) {
        char code[16];
        snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(hr));
        throw std::runtime_error(std::string(what) + " failed: 0x" + code);
    }
}

}  // namespace

ShortcutContents ReadShortcut(const std::wstring& file) {
    ComApartment apartment;
    Com<IShellLinkA> link;
    Check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.Out()),
          "CoCreateInstance(CLSID_ShellLink)");
    Com<IPersistFile> persist;
    Check(link->QueryInterface(IID_IPersistFile, persist.Out()), "QueryInterface(IPersistFile)");
    Check(persist->Load(file.c_str(), STGM_READ), "IPersistFile::Load");

    ShortcutContents c;
    char buffer[MAX_PATH * 4];
    // SLGP_RAWPATH: the path as stored, not resolved against the file system.
    buffer[0] = '\0';
    Check(link->GetPath(buffer, sizeof buffer, nullptr, SLGP_RAWPATH), "GetPath");
    c.target = buffer;
    buffer[0] = '\0';
    Check(link->GetWorkingDirectory(buffer, sizeof buffer), "GetWorkingDirectory");
    c.workingFolder = buffer;
    buffer[0] = '\0';
    Check(link->GetDescription(buffer, sizeof buffer), "GetDescription");
    c.description = buffer;
    buffer[0] = '\0';
    Check(link->GetArguments(buffer, sizeof buffer), "GetArguments");
    c.arguments = buffer;
    buffer[0] = '\0';
    Check(link->GetIconLocation(buffer, sizeof buffer, &c.iconIndex), "GetIconLocation");
    c.iconPath = buffer;
    WORD hotkey = 0;
    Check(link->GetHotkey(&hotkey), "GetHotkey");
    c.hotkey = hotkey;
    Check(link->GetShowCmd(&c.showCommand), "GetShowCmd");
    return c;
}
