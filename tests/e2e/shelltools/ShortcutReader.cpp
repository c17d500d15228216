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
    T& operator*() const { return *p_; }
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

// The target as the shell opens the link: the path of its item ID list.
// (Wine keeps the link's other record of the path, the one GetPath gives,
// in the ANSI code page only: "?" for every letter the code page lacks.)
std::wstring IdListPath(IShellLinkW& link) {
    PIDLIST_ABSOLUTE ids = nullptr;
    Check(link.GetIDList(&ids), "GetIDList");
    if (!ids) return std::wstring();
    std::wstring path(0x8000, L'\0');
    const BOOL ok = SHGetPathFromIDListEx(ids, &path[0], static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
    CoTaskMemFree(ids);
    if (!ok) throw std::runtime_error("SHGetPathFromIDListEx failed");
    return path.c_str();
}

}  // namespace

ShortcutContents ReadShortcut(const std::wstring& file) {
    ComApartment apartment;
    Com<IShellLinkW> link;
    Check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Out()),
          "CoCreateInstance(CLSID_ShellLink)");
    Com<IPersistFile> persist;
    Check(link->QueryInterface(IID_IPersistFile, persist.Out()), "QueryInterface(IPersistFile)");
    Check(persist->Load(file.c_str(), STGM_READ), "IPersistFile::Load");

    // Each text comes through a getter that fills a buffer with room for
    // the longest path a shortcut can hold.
    const auto read = [](const char* what, auto get) {
        std::wstring buffer(0x8000, L'\0');
        Check(get(&buffer[0], static_cast<int>(buffer.size())), what);
        return std::wstring(buffer.c_str());
    };
    ShortcutContents c;
    c.target = IdListPath(*link);
    c.workingFolder = read("GetWorkingDirectory", [&](wchar_t* b, int n) { return link->GetWorkingDirectory(b, n); });
    c.description = read("GetDescription", [&](wchar_t* b, int n) { return link->GetDescription(b, n); });
    c.arguments = read("GetArguments", [&](wchar_t* b, int n) { return link->GetArguments(b, n); });
    c.iconPath = read("GetIconLocation", [&](wchar_t* b, int n) { return link->GetIconLocation(b, n, &c.iconIndex); });
    WORD hotkey = 0;
    Check(link->GetHotkey(&hotkey), "GetHotkey");
    c.hotkey = hotkey;
    Check(link->GetShowCmd(&c.showCommand), "GetShowCmd");
    return c;
}
