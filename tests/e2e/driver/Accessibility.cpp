/*
 * Reads what a window exposes to assistive tools and changes the user's display settings around a
 * running program. AccessibleFactsOf queries the window's IAccessible, with ComRef and Bstr
 * releasing what COM hands over. SetHighContrast stores the flags, has the hook change the colours
 * inside the program, and only then broadcasts the change, so that its handlers find the new
 * colours in place.
 */
#include "Accessibility.h"

// clang-format off
#include <windows.h>
#include <oleacc.h>
// clang-format on

#include <cwchar>

#include "DriverError.h"
#include "Handles.h"
#include "HighContrastScheme.h"
#include "ProgramHook.h"
#include "WindowFinder.h"

namespace {

// Releases a COM interface and frees a BSTR at the end of a scope.
template <class T>
struct ComRef {
    T* p = nullptr;
    ~ComRef() {
        if (p) p->Release();
    }
};
struct Bstr {
    BSTR s = nullptr;
    ~Bstr() { SysFreeString(s); }
    // Takes the length from the BSTR itself, so embedded null characters survive.
    std::wstring Text() const { return s ? std::wstring(s, SysStringLen(s)) : std::wstring(); }
};

std::string Hex(HRESULT hr) {
    char buf[16];
    snprintf(buf, sizeof buf, "%08lx", static_cast<unsigned long>(hr));
    return buf;
}

// HKCU\Control Panel\Accessibility\HighContrast "Flags", as Windows keeps it
// (HCF_AVAILABLE and its companions, with or without HCF_HIGHCONTRASTON).
const wchar_t* const kHighContrastKey = L"Control Panel\\Accessibility\\HighContrast";
const wchar_t* const kFlagsOn = L"127";
const wchar_t* const kFlagsOff = L"126";

}  // namespace

AccessibleFacts AccessibleFactsOf(HWND hwnd) {
    // A static initialiser runs once, so COM is set up only on the first thread that calls this.
    static const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    (void)com;
    ComRef<IAccessible> acc;
    // __uuidof: mingw's IID_IAccessible is an import of oleacc.dll, which a
    // static link resolves to the wrong bytes.
    HRESULT hr =
        AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&acc.p));
    if (FAILED(hr) || !acc.p) throw DriverError("AccessibleObjectFromWindow: " + Hex(hr));
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    AccessibleFacts facts{};
    Bstr name, shortcut;
    // Compared with S_OK because S_FALSE, also a success code, means there is no name.
    if (acc.p->get_accName(self, &name.s) == S_OK) facts.name = name.Text();
    VARIANT role;
    VariantInit(&role);
    // A role can also arrive as a string; facts.role then keeps its initial value and VariantClear
    // frees the string.
    if (acc.p->get_accRole(self, &role) == S_OK && role.vt == VT_I4) facts.role = role.lVal;
    VariantClear(&role);
    if (acc.p->get_accKeyboardShortcut(self, &shortcut.s) == S_OK) facts.shortcut = shortcut.Text();
    return facts;
}

void SetKeyboardCues(bool always) {
    // This setting travels in the pointer argument itself, not in a variable it points to.
    if (!SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<void*>(static_cast<UINT_PTR>(always)),
                               SPIF_UPDATEINIFILE | SPIF_SENDCHANGE))
        throw DriverError("SPI_SETKEYBOARDCUES failed: " + std::to_string(GetLastError()));
}

std::vector<std::string> HighContrastColours() {
    std::vector<std::string> out;
    for (const SchemeColour& c : kHighContrastScheme) {
        char buf[40];
        // A pure red colour gives "name=ff0000": red comes first, although COLORREF keeps it in
        // the lowest byte.
        snprintf(buf, sizeof buf, "%s=%02x%02x%02x", c.name, GetRValue(c.colour), GetGValue(c.colour),
                 GetBValue(c.colour));
        out.push_back(buf);
    }
    return out;
}

void SetHighContrast(bool on, HWND appWindow) {
    RegKey key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kHighContrastKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.out(),
                        nullptr) != ERROR_SUCCESS)
        throw DriverError("cannot open the high-contrast settings");
    const wchar_t* flags = on ? kFlagsOn : kFlagsOff;
    // The size counts the terminating null: "127" is 4 characters, 8 bytes.
    RegSetValueExW(key.get(), L"Flags", 0, REG_SZ, reinterpret_cast<const BYTE*>(flags),
                   static_cast<DWORD>((wcslen(flags) + 1) * sizeof(wchar_t)));
    HookProgramThread(GetWindowThreadProcessId(appWindow, nullptr));

    // The colours, set inside the program by the hook.
    UniqueHandle done(CreateEventW(nullptr, FALSE, FALSE, kSchemeDoneEvent));
    if (!done) throw DriverError("CreateEvent failed");
    PostMessageW(appWindow, RegisterWindowMessageW(kSchemeMessage), on ? 1 : 0, 0);
    if (WaitForSingleObject(done.get(), 5000) != WAIT_OBJECT_0) throw DriverError("the colours were not set");

    // What Windows sends when the setting changes.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs,
                        &result);
    WaitUntilInputHandled(GetWindowThreadProcessId(appWindow, nullptr));
    // Without RDW_INVALIDATE this paints only areas already marked as needing it.
    RedrawWindow(appWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RoundTrip(appWindow);
}
