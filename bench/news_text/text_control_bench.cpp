// How fast can a standard control show a news text? One case per run:
//
//   text_control_bench CONTROL MODE TEXT [PIECE_BYTES [CHUNK_CHARS]]
//   text_control_bench CONTROL keys TEXT SCALE [KEY,KEY...]
//
// CONTROL  edit          multi-line EDIT as the news window has it
//          edit-noredraw the same, WM_SETREDRAW off around each change
//          edit-owndc    an EDIT whose class has CS_OWNDC (same window procedure)
//          rich20        RichEdit 2.0 (riched20.dll), same wrapping
//          rich41        RichEdit 4.1 (msftedit.dll), same wrapping
//          view          the program's own text field (platform/textview)
// MODE     whole         the whole text set once
//          replace       the body grows by PIECE_BYTES; the whole text is set after each piece
//          append        the body grows by PIECE_BYTES; only the new part and the count line
//                        are put in (EM_REPLACESEL), at most CHUNK_CHARS at a time, the view
//                        put back to the top
//          append-plain  the same with the news window's own style, without ES_AUTOVSCROLL (Wine's
//                        EDIT then takes back an insertion that goes past the visible lines)
//          keys          the whole text set once and the field focused; then the keys pressed one
//                        after the other, each timed until it is handled and painted
// TEXT     lines200k lines256k  64-byte lines
//          words256k            "wort " without a line break
//          line16k line64k line256k   one line without blanks
//          tabs16k tabs64k tabs200k   nothing but tab characters
//          tabwords256k         "wort<TAB>" without a line break
//          c1lines              lines of the bytes 0x80-0x9F (in the ANSI code page)
//          controls             lines of the control bytes 0x01-0x1F but CR and LF
//          short100k            100,000 lines of one character each ("x" LF)
// SCALE    1 (96 dpi) or 2 (192 dpi): the font and the field at that size
// KEY      ctrl+end ctrl+home next end shift+ctrl+end ctrl+a ctrl+c (the default: all, in that order)
//
// Prints one line:
//   case <control> <mode> <text> <piece> <chunk> ms <total> gap <worst ms> lines <n> ok|WRONG
// and in keys mode before it one line per key:
//   key <control> <text> <scale> <key> ms <handled and painted>
// "gap" is the longest time a message sent from another thread of this
// process waited for the window's thread; "lines" is the control's line count.

#include <richedit.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/textview/TextView.h"

namespace {

double Millis() {
    static LARGE_INTEGER f = [] {
        LARGE_INTEGER q;
        QueryPerformanceFrequency(&q);
        return q;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

std::string MakeBody(const std::string& name) {
    std::string body;
    auto lines = [&body](std::size_t size) {
        const std::string filler = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        char head[16];
        for (std::size_t n = 0; body.size() < size; ++n) {
            std::snprintf(head, sizeof head, "Zeile %05u: ", static_cast<unsigned>(n));
            body += (std::string(head) + filler + filler).substr(0, 62) + "\r\n";
        }
        body.resize(size);
    };
    auto blankless = [&body](std::size_t size) {
        const std::string pattern = "<div class=\"x\"><a href=\"/a/b.html\">Seite</a></div>";
        std::string cleaned;
        for (char c : pattern) cleaned += c == ' ' ? '_' : c;
        while (body.size() < size) body += cleaned;
        body.resize(size);
    };
    if (name == "lines200k") lines(200 * 1024);
    else if (name == "lines256k") lines(256 * 1024);
    else if (name == "words256k") {
        while (body.size() < 256 * 1024) body += "wort ";
        body.resize(256 * 1024);
    } else if (name == "line16k") blankless(16 * 1024);
    else if (name == "line64k") blankless(64 * 1024);
    else if (name == "line256k") blankless(256 * 1024);
    else if (name == "tabs16k") body.assign(16 * 1024, '\t');
    else if (name == "tabs64k") body.assign(64 * 1024, '\t');
    else if (name == "tabs200k") body.assign(200 * 1024, '\t');
    else if (name == "tabwords256k") {
        while (body.size() < 256 * 1024) body += "wort\t";
        body.resize(256 * 1024);
    } else if (name == "c1lines" || name == "controls") {
        const bool c1 = name == "c1lines";
        for (unsigned n = 0; body.size() < 256 * 1024; ++n) {
            for (unsigned k = 0; k < 60; ++k) {
                char c = static_cast<char>(c1 ? 0x80 + (n + k) % 32 : 1 + (n + k) % 31);
                if (c == '\r' || c == '\n') c = 0x1F;
                body += c;
            }
            body += "\r\n";
        }
        body.resize(256 * 1024);
    } else if (name == "short100k") {
        for (int n = 0; n < 100000; ++n) body += "x\n";
    }
    return body;
}

// The body's text as shown with its count line (the body's line breaks are CR LF already),
// read in the ANSI code page as the program reads it.
std::wstring Shown(const std::string& body) {
    const int n = MultiByteToWideChar(CP_ACP, 0, body.data(), static_cast<int>(body.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, body.data(), static_cast<int>(body.size()), text.data(), n);
    const std::size_t count = body.size();
    if (!text.empty() && text.back() != L'\n') text += L"\r\n";
    return text + L"\u00b0 " + std::to_wstring(count) + L" Byte empfangen.";
}

struct Watch {
    HWND target = nullptr;
    volatile LONG stop = 0;
    double worst = 0;
};

DWORD WINAPI WatchThread(LPVOID p) {
    auto* w = static_cast<Watch*>(p);
    while (!w->stop) {
        const double sent = Millis();
        DWORD_PTR r;
        SendMessageTimeoutW(w->target, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &r);
        const double gap = Millis() - sent;
        if (gap > w->worst) w->worst = gap;
        Sleep(5);
    }
    return 0;
}

struct Key {
    const char* name;
    WORD vk;
    bool control, shift;
};
const Key kKeys[] = {
    {"ctrl+end", VK_END, true, false},   {"ctrl+home", VK_HOME, true, false},
    {"next", VK_NEXT, false, false},     {"end", VK_END, false, false},
    {"shift+ctrl+end", VK_END, true, true}, {"ctrl+a", 'A', true, false},
    {"ctrl+c", 'C', true, false},
};

// Presses a key on the focused field as the keyboard would (the modifiers
// held in the thread's key state); ms until it is handled and painted.
double PressKey(HWND field, const Key& key) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_CONTROL] = state[VK_LCONTROL] = key.control ? 0x80 : 0;
    state[VK_SHIFT] = state[VK_LSHIFT] = key.shift ? 0x80 : 0;
    SetKeyboardState(state);
    const double start = Millis();
    SendMessageW(field, WM_KEYDOWN, key.vk, 1);
    UpdateWindow(GetParent(field));
    const double took = Millis() - start;
    SendMessageW(field, WM_KEYUP, key.vk, 0xC0000001);
    state[VK_CONTROL] = state[VK_LCONTROL] = state[VK_SHIFT] = state[VK_LSHIFT] = 0;
    SetKeyboardState(state);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return took;
}

LRESULT CALLBACK TopProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CTLCOLORSTATIC || m == WM_CTLCOLOREDIT) {
        SetTextColor(reinterpret_cast<HDC>(w), RGB(0, 0, 128));
        SetBkColor(reinterpret_cast<HDC>(w), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcW(h, m, w, l);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: text_control_bench CONTROL MODE TEXT [PIECE_BYTES [CHUNK_CHARS]]\n");
        return 2;
    }
    const std::string control = argv[1], mode = argv[2], textName = argv[3];
    const bool keys = mode == "keys";
    const int scale = keys && argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    const std::string keyList = keys && argc > 5 ? argv[5] : "";
    const std::size_t piece = !keys && argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 16384;
    const std::size_t chunk = !keys && argc > 5 ? std::strtoul(argv[5], nullptr, 10) : 0;
    const std::string body = MakeBody(textName);
    if (body.empty()) return 2;

    const HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = TopProc;
    wc.hInstance = inst;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"BenchTop";
    RegisterClassW(&wc);

    const wchar_t* cls = L"EDIT";
    const bool rich = control.rfind("rich", 0) == 0;
    if (control == "edit-owndc") {
        WNDCLASSW edit{};
        GetClassInfoW(nullptr, L"EDIT", &edit);
        edit.style |= CS_OWNDC;
        edit.hInstance = inst;
        edit.lpszClassName = L"OwnDcEdit";
        RegisterClassW(&edit);
        cls = L"OwnDcEdit";
    } else if (control == "rich20") {
        LoadLibraryW(L"riched20.dll");
        cls = RICHEDIT_CLASSW;
    } else if (control == "rich41") {
        LoadLibraryW(L"msftedit.dll");
        cls = L"RICHEDIT50W";
    }

    RECT r{0, 0, 393 * scale, 248 * scale};
    const DWORD topStyle = WS_CAPTION | WS_SYSMENU | WS_POPUP | WS_DLGFRAME;
    AdjustWindowRectEx(&r, topStyle, FALSE, WS_EX_DLGMODALFRAME);
    HWND top = CreateWindowExW(WS_EX_DLGMODALFRAME, L"BenchTop", L"Textbank", topStyle, 100, 100, r.right - r.left,
                               r.bottom - r.top, nullptr, nullptr, inst, nullptr);
    DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY;
    if (!rich) style |= ES_OEMCONVERT;
    if (mode == "append" && !rich) style |= ES_AUTOVSCROLL;
    const bool view = control == "view";
    HFONT font = CreateFontW(-13 * scale, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Verdana");
    TextView textView;
    HWND memo = nullptr;
    if (view) {
        textView.Create(top, 1, RECT{8 * scale, 8 * scale, 8 * scale + 377 * scale, 8 * scale + 233 * scale}, font,
                        L"=> Bitte warten...");
        memo = textView.Handle();
    } else {
        memo = CreateWindowExW(WS_EX_CLIENTEDGE, cls, L"=> Bitte warten...", style, 8 * scale, 8 * scale, 377 * scale,
                               233 * scale, top, nullptr, inst, nullptr);
    }
    if (!memo) {
        std::fprintf(stderr, "no control of class %ls\n", cls);
        return 1;
    }
    if (!view) SendMessageW(memo, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (rich) {
        SendMessageW(memo, EM_EXLIMITTEXT, 0, 4 * 1024 * 1024);
        SendMessageW(memo, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_BTNFACE));
        CHARFORMAT2W cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_COLOR;
        cf.crTextColor = RGB(0, 0, 128);
        SendMessageW(memo, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
    } else if (!view) {
        SendMessageW(memo, EM_SETLIMITTEXT, 4 * 1024 * 1024, 0);
    }
    ShowWindow(top, SW_SHOW);
    UpdateWindow(top);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);

    Watch watch;
    watch.target = top;
    HANDLE watcher = CreateThread(nullptr, 0, WatchThread, &watch, 0, nullptr);
    Sleep(20);

    const bool noRedraw = control == "edit-noredraw";
    auto setWhole = [&](const std::wstring& text) {
        if (view) return textView.SetText(text);
        if (noRedraw) SendMessageW(memo, WM_SETREDRAW, FALSE, 0);
        SetWindowTextW(memo, text.c_str());
        if (noRedraw) {
            SendMessageW(memo, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(memo, nullptr, TRUE);
        }
    };
    // Replaces [from, end) of the control's text by `tail`, in chunks.
    auto replaceTail = [&](std::size_t from, const std::wstring& tail) {
        if (view) return textView.ReplaceTail(from, tail);
        if (noRedraw) SendMessageW(memo, WM_SETREDRAW, FALSE, 0);
        SendMessageW(memo, EM_SETSEL, from, -1);
        const std::size_t step = chunk ? chunk : tail.size() + 1;
        for (std::size_t at = 0; at < tail.size() || at == 0; at += step) {
            const std::wstring part = tail.substr(at, step);
            SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(part.c_str()));
            if (tail.empty()) break;
        }
        SendMessageW(memo, EM_SETSEL, 0, 0);
        SendMessageW(memo, EM_SCROLLCARET, 0, 0);
        if (noRedraw) {
            SendMessageW(memo, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(memo, nullptr, TRUE);
        }
    };

    const double start = Millis();
    if (keys) {
        setWhole(Shown(body));
        UpdateWindow(top);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        SetForegroundWindow(top);
        SetFocus(memo);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        std::string list = keyList.empty() ? "ctrl+end,ctrl+home,next,end,shift+ctrl+end,ctrl+a,ctrl+c" : keyList;
        for (std::size_t at = 0; at < list.size();) {
            std::size_t comma = list.find(',', at);
            if (comma == std::string::npos) comma = list.size();
            const std::string name = list.substr(at, comma - at);
            at = comma + 1;
            const Key* key = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const Key& k) { return name == k.name; });
            if (key == std::end(kKeys)) {
                std::fprintf(stderr, "unknown key %s\n", name.c_str());
                return 2;
            }
            std::printf("key %s %s %d %s ms %.2f\n", control.c_str(), textName.c_str(), scale, key->name,
                        PressKey(memo, *key));
            std::fflush(stdout);
        }
    } else if (mode == "whole") {
        setWhole(Shown(body));
        UpdateWindow(top);
    } else {
        std::wstring previous;
        for (std::size_t have = 0; have < body.size();) {
            have = std::min(body.size(), have + piece);
            const std::wstring next = Shown(body.substr(0, have));
            if (mode != "append" && mode != "append-plain") {
                setWhole(next);
            } else if (previous.empty()) {
                setWhole(next);
            } else {
                // The shown body of the previous piece is a prefix of this one's.
                std::size_t common = 0;
                while (common < previous.size() && common < next.size() && previous[common] == next[common]) ++common;
                // RichEdit counts a paragraph's end as one character.
                std::size_t at = common;
                if (rich)
                    for (std::size_t i = 0; i + 1 < common; ++i)
                        if (previous[i] == L'\r' && previous[i + 1] == L'\n') --at;
                replaceTail(at, next.substr(common));
            }
            previous = next;
            UpdateWindow(top);
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
    }
    const double total = Millis() - start;
    watch.stop = 1;
    // The watcher may be waiting for this thread's answer.
    while (MsgWaitForMultipleObjects(1, &watcher, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }

    const std::wstring expected = Shown(body);
    std::wstring got(static_cast<std::size_t>(GetWindowTextLengthW(memo)) + 1, L'\0');
    got.resize(static_cast<std::size_t>(GetWindowTextW(memo, got.data(), static_cast<int>(got.size()))));
    const LRESULT lineCount = SendMessageW(memo, EM_GETLINECOUNT, 0, 0);
    const bool ok = got == expected;
    std::printf("case %s %s %s %u %u ms %.1f gap %.1f lines %ld %s\n", control.c_str(), mode.c_str(),
                textName.c_str(), static_cast<unsigned>(mode == "whole" ? 0 : piece), static_cast<unsigned>(chunk),
                total, watch.worst, static_cast<long>(lineCount), ok ? "ok" : "WRONG");
    if (!ok) {
        std::size_t at = 0;
        while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
        std::printf("  differs at %u of %u/%u: got '%ls' instead of '%ls'\n", static_cast<unsigned>(at),
                    static_cast<unsigned>(got.size()), static_cast<unsigned>(expected.size()),
                    got.substr(at, 40).c_str(), expected.substr(at, 40).c_str());
    }
    if (const char* shot = std::getenv("BENCH_HOLD_MS")) Sleep(static_cast<DWORD>(std::atoi(shot)));
    DestroyWindow(top);
    return 0;
}
