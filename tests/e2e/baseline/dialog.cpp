// The dialog baseline: the program's main window built the standard way, from
// a dialog template made in memory (CreateDialogIndirectParam), for the
// start-up benchmark. The same 24 controls of the same classes and styles at
// the same places with the same texts, the same fonts and colours, the same
// menu with its keyboard shortcuts (an accelerator table), icon and
// manifest, the common controls initialised, the stored settings and the
// desktop folder read, shown; the usual dialog message loop. Like the
// program it leaves out what the window does not need to appear: COM is not
// initialised (nothing at start-up uses it), the input method is disabled
// for the thread (its hidden window is never made), and the link's tooltip
// is made when the mouse first rests on the link.
//
// Built a second time with GP_BASELINE_EAGER as the dialog twin of earlier
// figures: COM initialised and the tooltip made at start, the input method
// kept, a 25th control (a hidden owner-drawn picture) and the short menu
// without shortcuts.
//
// Places are pixels at 96 dpi. The template's font is chosen so that one
// dialog unit is one pixel at 96 dpi (base units 4 x 8), so the template's
// numbers are the pixels and the dialog manager alone places every control;
// at another dpi the system scales that font and with it every control and
// the client area, as it does for any dialog. The controls' own fonts are
// made at dpi / 96 of their pixel heights. When the dialog units do not come
// out as dpi / 96 pixels the program ends with exit code 2, rather than
// being measured with other places.

#include <windows.h>
// commctrl.h needs windows.h before it
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BuildSettings.h"

namespace {

constexpr int MenuResource = 1;
constexpr int IconResource = 1;
constexpr int AcceleratorResource = 1;
constexpr int IdQuit = 202;  // "Programm beenden" in the menu resource
constexpr int ExitUnitsNotPixels = 2;

constexpr WORD ButtonClass = 0x0080, EditClass = 0x0081, StaticClass = 0x0082;

// The template's font: 5 points gives dialog base units of 4 x 8 pixels at
// 96 dpi, so one horizontal and one vertical dialog unit are one pixel.
constexpr wchar_t TemplateFace[] = L"MS Shell Dlg";
constexpr WORD TemplatePoints = 5;

struct FontChoice {
    const wchar_t* face;
    int height;  // pixels at 96 dpi
    bool bold, underline;
};
enum FontRole { FormFont, GroupFont, OptionFont, TextFont, LinkFont, FontCount };
constexpr FontChoice Fonts[FontCount] = {
    {L"MS Sans Serif", 11, false, false},  // the window's own font
    {L"Verdana", 11, true, false},         // group boxes and their labels
    {L"Verdana", 11, false, false},        // check boxes, compass letters
    {L"Verdana", 13, false, false},        // locators and results
    {L"Verdana", 15, false, true},         // the home-page link
};

constexpr COLORREF Black = RGB(0, 0, 0), Navy = RGB(0, 0, 128), Blue = RGB(0, 0, 255);

enum class Drawn { No, Bevel, Circle, Letter, Picture };

struct Item {
    WORD cls;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;  // client pixels at 96 dpi
    const wchar_t* text;
    FontRole font;
    COLORREF colour;
    Drawn drawn;
    bool hand;  // hand cursor over it
};

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD LocatorEdit = Child | WS_TABSTOP | ES_AUTOHSCROLL | ES_UPPERCASE;
constexpr DWORD TextLabel = Child | SS_LEFT;
constexpr DWORD OwnerDrawn = Child | SS_OWNERDRAW;

// In the main window's z-order, which is also the tab order: each caption
// just before its field (Alt with the caption's letter goes to the field),
// the tab stops in the program's tab order, the other controls with the later
// drawn ones on top, the two group boxes beneath all.
constexpr Item Items[] = {
    {StaticClass, TextLabel, 0, 16, 34, 65, 13, L"Locator &1:", GroupFont, Navy, Drawn::No, false},
    {EditClass, LocatorEdit, WS_EX_CLIENTEDGE, 88, 32, 65, 21, L"", TextFont, Black, Drawn::No, false},
    {StaticClass, TextLabel, 0, 16, 58, 65, 13, L"Locator &2:", GroupFont, Navy, Drawn::No, false},
    {EditClass, LocatorEdit, WS_EX_CLIENTEDGE, 88, 56, 65, 21, L"", TextFont, Black, Drawn::No, false},
    {ButtonClass, Child | WS_TABSTOP | BS_PUSHBUTTON, 0, 16, 114, 138, 25, L"&Berechnung starten", FormFont, Black,
     Drawn::No, true},
    {EditClass, WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 24, 200, 121, 21, L"LCache", FormFont, Black,
     Drawn::No, false},
    {ButtonClass, Child | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 24, 82, 129, 17, L"&Eingabe speichern", OptionFont, Navy,
     Drawn::No, false},
    {ButtonClass, Child | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 24, 96, 97, 17, L"nur &Locator 1", OptionFont, Navy,
     Drawn::No, false},
    {ButtonClass, Child | WS_TABSTOP | BS_PUSHBUTTON, 0, 248, 150, 81, 17, L"&News abrufen", FormFont, Black,
     Drawn::No, true},
    {StaticClass, TextLabel | SS_NOPREFIX | SS_NOTIFY, 0, 8, 148, 233, 18, L"" GP_HOMEPAGE_URL, LinkFont, Blue,
     Drawn::No, true},
#ifdef GP_BASELINE_EAGER
    {StaticClass, WS_CHILD | SS_OWNERDRAW, 0, 176, 72, 64, 64, L"", FormFont, Black, Drawn::Picture, false},
#endif
    {StaticClass, OwnerDrawn, 0, 217, 69, 64, 64, L"", FormFont, Black, Drawn::Picture, false},
    {StaticClass, OwnerDrawn, 0, 176, 63, 145, 2, L"", FormFont, Black, Drawn::Bevel, false},
    {StaticClass, OwnerDrawn, 0, 244, 127, 8, 13, L"S", OptionFont, Navy, Drawn::Letter, false},
    {StaticClass, OwnerDrawn, 0, 276, 95, 9, 13, L"O", OptionFont, Navy, Drawn::Letter, false},
    {StaticClass, OwnerDrawn, 0, 210, 95, 11, 13, L"W", OptionFont, Navy, Drawn::Letter, false},
    {StaticClass, OwnerDrawn, 0, 244, 63, 8, 13, L"N", OptionFont, Navy, Drawn::Letter, false},
    {StaticClass, OwnerDrawn, 0, 216, 74, 65, 55, L"", FormFont, Black, Drawn::Circle, false},
    {StaticClass, TextLabel | SS_NOPREFIX, 0, 256, 46, 22, 16, L"n/a", TextFont, Black, Drawn::No, false},
    {StaticClass, TextLabel | SS_NOPREFIX, 0, 256, 30, 22, 16, L"n/a", TextFont, Black, Drawn::No, false},
    {StaticClass, TextLabel | SS_NOPREFIX, 0, 176, 48, 76, 13, L"Peilung......:", GroupFont, Navy, Drawn::No,
     false},
    {StaticClass, TextLabel | SS_NOPREFIX, 0, 176, 32, 76, 13, L"Entfernung:", GroupFont, Navy, Drawn::No, false},
    {StaticClass, OwnerDrawn, 0, 16, 80, 137, 2, L"", FormFont, Black, Drawn::Bevel, false},
    {ButtonClass, Child | BS_GROUPBOX, 0, 8, 8, 153, 137, L" Daten eingeben: ", GroupFont, Navy, Drawn::No, false},
    {ButtonClass, Child | BS_GROUPBOX, 0, 168, 8, 161, 137, L" Ergebniss: ", GroupFont, Navy, Drawn::No, false},
};
constexpr int ItemCount = sizeof Items / sizeof Items[0];
constexpr int FirstId = 100;
constexpr int Locator1 = 1, Locator2 = 3, SaveInput = 6, Locator1Only = 7, Link = 9;
constexpr int ClientWidth = 339, ClientHeight = 172;

// The template in memory, as a resource compiler lays out a DIALOGEX.
class TemplateWriter {
public:
    void Word(WORD w) { words_.push_back(w); }
    void Dword(DWORD d) {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void Text(const wchar_t* s) {
        while (*s) Word(static_cast<WORD>(*s++));
        Word(0);
    }
    void Ordinal(WORD id) {
        Word(0xFFFF);
        Word(id);
    }
    void AlignDword() {
        if (words_.size() % 2) Word(0);
    }
    const DLGTEMPLATE* Data() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    std::vector<WORD> words_;
};

TemplateWriter MainWindowTemplate() {
    TemplateWriter t;
    t.Word(1);       // DLGTEMPLATEEX
    t.Word(0xFFFF);  // its signature
    t.Dword(0);      // help ID
    t.Dword(WS_EX_APPWINDOW);
    t.Dword(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_CENTER);
    t.Word(ItemCount);
    t.Word(0);  // x, y: centred
    t.Word(0);
    t.Word(ClientWidth);
    t.Word(ClientHeight);
    t.Ordinal(MenuResource);
    t.Word(0);  // the dialog class
    t.Text(L"Gitterpeil 1.0");
    t.Word(TemplatePoints);
    t.Word(FW_NORMAL);
    t.Word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, charset
    t.Text(TemplateFace);
    for (int i = 0; i < ItemCount; ++i) {
        const Item& c = Items[i];
        t.AlignDword();
        t.Dword(0);  // help ID
        t.Dword(c.exStyle);
        t.Dword(c.style);
        t.Word(static_cast<WORD>(c.x));
        t.Word(static_cast<WORD>(c.y));
        t.Word(static_cast<WORD>(c.cx));
        t.Word(static_cast<WORD>(c.cy));
        t.Dword(FirstId + i);
        t.Ordinal(c.cls);
        t.Text(c.text);
        t.Word(0);  // no creation data
    }
    return t;
}

struct Window {
    HFONT fonts[FontCount] = {};
    HWND tooltip = nullptr;
    HICON bigIcon = nullptr, smallIcon = nullptr;
    int exitCode = 0;
    ~Window() {
        for (HFONT f : fonts)
            if (f) DeleteObject(f);
        if (bigIcon) DestroyIcon(bigIcon);
        if (smallIcon) DestroyIcon(smallIcon);
    }
};
Window TheWindow;

const Item* ItemOf(int id) { return id >= FirstId && id < FirstId + ItemCount ? &Items[id - FirstId] : nullptr; }

void MakeFonts(int dpi) {
    for (int role = 0; role < FontCount; ++role) {
        const FontChoice& f = Fonts[role];
        TheWindow.fonts[role] = CreateFontW(-MulDiv(f.height, dpi, 96), 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                            f.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, f.face);
    }
}

bool ReadText(HKEY key, const wchar_t* subKey, const wchar_t* name, std::wstring& text) {
    wchar_t buffer[MAX_PATH];
    DWORD size = sizeof buffer;
    if (RegGetValueW(key, subKey, name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) return false;
    text = buffer;
    return true;
}

bool ReadNumber(HKEY key, const wchar_t* name, DWORD& number) {
    DWORD size = sizeof number;
    return RegGetValueW(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &number, &size) == ERROR_SUCCESS;
}

// The stored inputs, options and place, and the desktop folder, as the
// program reads them at start-up.
void ReadSettings(HWND dialog) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Aetherhof\\Gitterpeil", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
        std::wstring text;
        if (ReadText(key, nullptr, L"LastLoc1", text)) SetDlgItemTextW(dialog, FirstId + Locator1, text.c_str());
        if (ReadText(key, nullptr, L"LastLoc2", text)) SetDlgItemTextW(dialog, FirstId + Locator2, text.c_str());
        DWORD value = 0, left = 0, top = 0;
        if (ReadNumber(key, L"SaveLoc", value))
            CheckDlgButton(dialog, FirstId + SaveInput, value ? BST_CHECKED : BST_UNCHECKED);
        if (ReadNumber(key, L"Loc1Only", value))
            CheckDlgButton(dialog, FirstId + Locator1Only, value ? BST_CHECKED : BST_UNCHECKED);
        if (ReadNumber(key, L"LeftPos", left) && ReadNumber(key, L"TopPos", top))
            SetWindowPos(dialog, nullptr, static_cast<int>(left), static_cast<int>(top), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RegCloseKey(key);
    }
    std::wstring desktop;
    ReadText(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", L"Desktop",
             desktop);
}

bool UnitsArePixels(HWND dialog, int dpi) {
    RECT base{0, 0, 4, 8};
    MapDialogRect(dialog, &base);
    return base.right == MulDiv(4, dpi, 96) && base.bottom == MulDiv(8, dpi, 96);
}

void AddLinkTooltip(HWND dialog) {
    TheWindow.tooltip = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!TheWindow.tooltip) return;
    static wchar_t address[] = L"" GP_HOMEPAGE_URL;
    wchar_t* withoutScheme = wcsstr(address, L"://") ? wcsstr(address, L"://") + 3 : address;
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = dialog;
    ti.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, FirstId + Link));
    ti.lpszText = withoutScheme;
    SendMessageW(TheWindow.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

#ifndef GP_BASELINE_EAGER
// The tooltip made when the mouse first rests on the link; the mouse message
// that brought it is passed on, the later ones it hears itself.
void AddLinkTooltipOnHover(HWND dialog, HWND control, UINT mouseMessage) {
    if (TheWindow.tooltip || control != GetDlgItem(dialog, FirstId + Link)) return;
    AddLinkTooltip(dialog);
    if (!TheWindow.tooltip) return;
    MSG msg{};
    msg.hwnd = control;
    msg.message = mouseMessage;
    GetCursorPos(&msg.pt);
    POINT client = msg.pt;
    ScreenToClient(control, &client);
    msg.lParam = MAKELPARAM(client.x, client.y);
    msg.time = static_cast<DWORD>(GetMessageTime());
    SendMessageW(TheWindow.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// The input method's hidden window of the thread is never made; imm32.dll
// is loaded by the window system anyway.
void WithoutInputMethod() {
    if (HMODULE imm = GetModuleHandleW(L"imm32.dll")) {
        using Disable = BOOL(WINAPI*)(DWORD);
        if (auto disable = reinterpret_cast<Disable>(reinterpret_cast<void*>(GetProcAddress(imm, "ImmDisableIME"))))
            disable(0);
    }
}
#endif

void SetIcons(HWND dialog) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    TheWindow.bigIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IconResource), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    TheWindow.smallIcon =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IconResource), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(TheWindow.bigIcon));
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(TheWindow.smallIcon));
}

BOOL InitDialog(HWND dialog) {
    const int dpi = static_cast<int>(GetDpiForWindow(dialog));
    if (!UnitsArePixels(dialog, dpi)) {
        TheWindow.exitCode = ExitUnitsNotPixels;
        DestroyWindow(dialog);
        return FALSE;
    }
    MakeFonts(dpi);
    for (int i = 0; i < ItemCount; ++i)
        SendDlgItemMessageW(dialog, FirstId + i, WM_SETFONT, reinterpret_cast<WPARAM>(TheWindow.fonts[Items[i].font]),
                            FALSE);
    SendDlgItemMessageW(dialog, FirstId + Locator1, EM_LIMITTEXT, 6, 0);
    SendDlgItemMessageW(dialog, FirstId + Locator2, EM_LIMITTEXT, 6, 0);
    CheckDlgButton(dialog, FirstId + SaveInput, BST_CHECKED);
    SetIcons(dialog);
#ifdef GP_BASELINE_EAGER
    AddLinkTooltip(dialog);
#endif
    ReadSettings(dialog);
    return TRUE;  // the focus goes to the first tab stop, Locator 1
}

void PaintOwnerDrawn(const DRAWITEMSTRUCT& d) {
    const Item* item = ItemOf(static_cast<int>(d.CtlID));
    if (!item) return;
    const RECT& r = d.rcItem;
    switch (item->drawn) {
        case Drawn::Bevel: {
            const int middle = r.top + (r.bottom - r.top) / 2;
            RECT shadow{r.left, r.top, r.right, middle}, light{r.left, middle, r.right, r.bottom};
            FillRect(d.hDC, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
            FillRect(d.hDC, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
            break;
        }
        case Drawn::Circle: {
            const int size = std::min<LONG>(r.right - r.left, r.bottom - r.top);
            const int x = r.left + (r.right - r.left - size) / 2, y = r.top + (r.bottom - r.top - size) / 2;
            const HGDIOBJ brush = SelectObject(d.hDC, GetStockObject(WHITE_BRUSH));
            const HGDIOBJ pen = SelectObject(d.hDC, GetStockObject(BLACK_PEN));
            Ellipse(d.hDC, x, y, x + size, y + size);
            SelectObject(d.hDC, brush);
            SelectObject(d.hDC, pen);
            break;
        }
        case Drawn::Letter: {
            const HGDIOBJ font = SelectObject(d.hDC, TheWindow.fonts[item->font]);
            SetBkMode(d.hDC, TRANSPARENT);
            SetTextColor(d.hDC, item->colour);
            RECT place = r;
            DrawTextW(d.hDC, item->text, -1, &place, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
            SelectObject(d.hDC, font);
            break;
        }
        default:
            break;  // the compass picture is empty until the first calculation
    }
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG:
            return InitDialog(dialog);
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            const Item* item = ItemOf(GetDlgCtrlID(reinterpret_cast<HWND>(lp)));
            const HDC dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, item ? item->colour : Black);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_DRAWITEM:
            PaintOwnerDrawn(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            return TRUE;
        case WM_SETCURSOR: {
#ifndef GP_BASELINE_EAGER
            if (LOWORD(lp) == HTCLIENT) AddLinkTooltipOnHover(dialog, reinterpret_cast<HWND>(wp), HIWORD(lp));
#endif
            const Item* item = ItemOf(GetDlgCtrlID(reinterpret_cast<HWND>(wp)));
            if (item && item->hand && LOWORD(lp) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wp) == IdQuit) DestroyWindow(dialog);
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(dialog);
            return TRUE;
        case WM_DESTROY:
            PostQuitMessage(TheWindow.exitCode);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
#ifdef GP_BASELINE_EAGER
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    const HACCEL keys = nullptr;
#else
    WithoutInputMethod();
    const HACCEL keys = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(AcceleratorResource));
#endif
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    const TemplateWriter layout = MainWindowTemplate();
    const HWND dialog = CreateDialogIndirectParamW(instance, layout.Data(), nullptr, DialogProc, 0);
    int code = TheWindow.exitCode ? TheWindow.exitCode : 1;
    if (dialog) {
        ShowWindow(dialog, SW_SHOW);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (keys && TranslateAcceleratorW(dialog, keys, &msg)) continue;
            if (IsDialogMessageW(dialog, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        code = static_cast<int>(msg.wParam);
    }
#ifdef GP_BASELINE_EAGER
    CoUninitialize();
#endif
    return code;
}
