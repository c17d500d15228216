// The news press done the standard way, for the news benchmark
// (tests/e2e/bench_news.py): a main window "Gitterpeil 1.0" with the news
// button and a hidden news window with a plain read-only multi-line,
// word-wrapping EDIT of the program's size and font, under the program's
// control IDs, so news_click_timer.exe presses and watches it exactly as it
// does the program. Its windows' titles end in " (Vergleich)", so that the
// program may run beside it. A press hands over as the program does (main window
// disabled and minimised, news window shown and in front), fetches the
// address with WinINet and sets the whole text, by the news display rule,
// into the EDIT once. Closing the news window gives the main window back.
//   news_baseline URL

#include <windows.h>
#include <wininet.h>

#include <memory>
#include <string>

#include "app/ControlIds.h"
#include "news/NewsDisplay.h"

namespace {

const char* url = nullptr;
HWND mainWindow = nullptr, newsWindow = nullptr, memo = nullptr;

struct InternetHandleCloser {
    void operator()(HINTERNET h) const { InternetCloseHandle(h); }
};
using InternetHandle = std::unique_ptr<void, InternetHandleCloser>;

std::string Fetch() {
    static InternetHandle session(InternetOpenA("news_baseline", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
    constexpr DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                            INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTO_REDIRECT;
    std::string body;
    InternetHandle request(InternetOpenUrlA(session.get(), url, nullptr, 0, flags, 0));
    if (!request) return body;
    char buffer[16 * 1024];
    DWORD read = 0;
    while (InternetReadFile(request.get(), buffer, sizeof buffer, &read) && read > 0) body.append(buffer, read);
    return body;
}

void Press() {
    EnableWindow(mainWindow, FALSE);
    ShowWindow(mainWindow, SW_MINIMIZE);
    ShowWindow(newsWindow, SW_SHOW);
    SetForegroundWindow(newsWindow);
    BringWindowToTop(newsWindow);
    const std::string text = NewsWindowText(Fetch());
    SetWindowTextA(memo, text.c_str());
}

LRESULT CALLBACK WindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
        case WM_COMMAND:
            if (LOWORD(w) == IDC_NEWS && HIWORD(w) == BN_CLICKED) Press();
            return 0;
        case WM_CTLCOLORSTATIC:
            SetTextColor(reinterpret_cast<HDC>(w), RGB(0, 0, 128));
            SetBkColor(reinterpret_cast<HDC>(w), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_CLOSE:
            if (h == newsWindow) {
                ShowWindow(newsWindow, SW_HIDE);
                EnableWindow(mainWindow, TRUE);
                ShowWindow(mainWindow, SW_RESTORE);
                SetForegroundWindow(mainWindow);
                return 0;
            }
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(h, m, w, l);
    }
}

HWND MakeWindow(const char* title, DWORD style, DWORD exStyle, int width, int height, HWND owner) {
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    const int w = r.right - r.left, h = r.bottom - r.top;
    return CreateWindowExA(exStyle, "NewsBaseline", title, style, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                           (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, owner, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    url = argv[1];
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "NewsBaseline";
    RegisterClassA(&wc);
    mainWindow = MakeWindow("Gitterpeil 1.0 (Vergleich)", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, WS_EX_APPWINDOW, 300, 120,
                            nullptr);
    CreateWindowExA(0, "BUTTON", "News abrufen", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 40, 120, 25, mainWindow,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_NEWS)), wc.hInstance, nullptr);
    newsWindow = MakeWindow("Software-News abrufen... (Vergleich)", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME,
                            WS_EX_DLGMODALFRAME, 393, 248, mainWindow);
    memo = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "=> Bitte warten...",
                           WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_OEMCONVERT, 8, 8, 377, 233,
                           newsWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_NEWS_TEXT)), wc.hInstance, nullptr);
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Verdana");
    SendMessageA(memo, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(memo, EM_SETLIMITTEXT, NewsEditLimit, 0);
    ShowWindow(mainWindow, SW_SHOW);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
