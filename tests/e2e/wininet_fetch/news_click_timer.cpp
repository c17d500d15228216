// Presses "News abrufen" of the running program and waits until the news
// window's text ends with the count line "° <COUNT> Byte empfangen.";
// prints the microseconds from the press to then, the text's length and the
// longest time one of its messages waited for the program's answer:
//   click <microseconds> <characters> <longest answer, microseconds>
// The news text is emptied first, so that the count line of an earlier
// request cannot be taken for this one's. The press is a posted BM_CLICK,
// so this program does not wait for the click's handler (which runs as
// long as the transfer); it looks at the text's length every millisecond and
// reads the text itself only when the length has changed (copying up to 200K
// characters every millisecond would slow down the program being measured).
// When the news window is still shown from an earlier press it is closed
// first (WM_CLOSE), and the press waits until the main window is back.
// Before the first press the news window does not exist yet: its text is
// then looked for after the press.
//   news_click_timer COUNT [TIMEOUT_MS [MAIN_WINDOW_TITLE NEWS_WINDOW_TITLE]]

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/ControlIds.h"

namespace {

constexpr UINT kMessageTimeoutMs = 2000;

struct ControlSearch {
    DWORD pid;
    int id;
    HWND found;
};

BOOL CALLBACK MatchChild(HWND c, LPARAM lp) {
    auto* s = reinterpret_cast<ControlSearch*>(lp);
    if (GetDlgCtrlID(c) != s->id) return TRUE;
    s->found = c;
    return FALSE;
}

BOOL CALLBACK SearchTop(HWND h, LPARAM lp) {
    auto* s = reinterpret_cast<ControlSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid != s->pid) return TRUE;
    EnumChildWindows(h, MatchChild, lp);
    return s->found ? FALSE : TRUE;
}

HWND FindControl(HWND top, int id) {
    ControlSearch s{0, id, nullptr};
    GetWindowThreadProcessId(top, &s.pid);
    EnumWindows(SearchTop, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

bool TextOf(HWND h, std::wstring* text) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &length)) return false;
    std::vector<wchar_t> buffer(length + 2);
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), SMTO_ABORTIFHUNG,
                             kMessageTimeoutMs, &copied)) {
        return false;
    }
    text->assign(buffer.data(), copied);
    return true;
}

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

double Micros(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1e6 / static_cast<double>(f.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: news_click_timer COUNT [TIMEOUT_MS]\n");
        return 2;
    }
    const std::wstring tail =
        L"\r\n\u00b0 " + std::to_wstring(std::strtoul(argv[1], nullptr, 10)) + L" Byte empfangen.";
    const DWORD timeout = argc > 2 ? static_cast<DWORD>(std::atoi(argv[2])) : 10000;

    std::wstring title = L"Gitterpeil 1.0", newsTitle = L"Software-News abrufen...";
    if (argc > 4) {
        title.assign(argv[3], argv[3] + std::strlen(argv[3]));
        newsTitle.assign(argv[4], argv[4] + std::strlen(argv[4]));
    }
    HWND main = nullptr;
    for (DWORD waited = 0; !main && waited < 10000; waited += 10) {
        main = FindWindowW(nullptr, title.c_str());
        if (!main) Sleep(10);
    }
    if (HWND news = FindWindowW(nullptr, newsTitle.c_str()); news && IsWindowVisible(news)) {
        DWORD_PTR closed = 0;
        SendMessageTimeoutW(news, WM_CLOSE, 0, 0, SMTO_NORMAL, 60000, &closed);
        for (DWORD waited = 0; (!IsWindowEnabled(main) || IsIconic(main)) && waited < 3000; ++waited) Sleep(1);
        Sleep(20);  // the main window's paint after coming back
    }
    HWND button = main ? FindControl(main, IDC_NEWS) : nullptr;
    HWND memo = main ? FindControl(main, IDC_NEWS_TEXT) : nullptr;
    if (!button) {
        std::fprintf(stderr, "the program's window or its news button was not found\n");
        return 1;
    }
    // The news window is made on the first press: before that there is no
    // text to empty, and it is looked for once the press has been made.
    if (memo) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(memo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_ABORTIFHUNG, kMessageTimeoutMs,
                            &ignored);
    }

    LARGE_INTEGER start, now;
    QueryPerformanceCounter(&start);
    if (!PostMessageW(button, BM_CLICK, 0, 0)) {
        std::fprintf(stderr, "PostMessage failed: %lu\n", GetLastError());
        return 1;
    }
    const DWORD startTick = GetTickCount();
    std::wstring text;
    DWORD_PTR lastLength = 0;
    double longestAnswer = 0;
    for (;;) {
        if (!memo) {
            memo = FindControl(main, IDC_NEWS_TEXT);
            if (!memo) {
                if (GetTickCount() - startTick > timeout) {
                    std::fprintf(stderr, "the news text did not appear within %lu ms\n", timeout);
                    return 1;
                }
                Sleep(1);
                continue;
            }
        }
        DWORD_PTR length = 0;
        LARGE_INTEGER sent, answered;
        QueryPerformanceCounter(&sent);
        const bool answer =
            SendMessageTimeoutW(memo, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 60000, &length) != 0;
        QueryPerformanceCounter(&answered);
        if (Micros(sent, answered) > longestAnswer) longestAnswer = Micros(sent, answered);
        if (answer && length != lastLength) {
            lastLength = length;
            if (TextOf(memo, &text) && EndsWith(text, tail)) break;
        }
        if (GetTickCount() - startTick > timeout) {
            std::fprintf(stderr, "no count line within %lu ms; the text is %u characters long\n", timeout,
                         static_cast<unsigned>(text.size()));
            return 1;
        }
        Sleep(1);
    }
    QueryPerformanceCounter(&now);
    std::printf("click %.1f %u %.1f\n", Micros(start, now), static_cast<unsigned>(text.size()), longestAnswer);
    return 0;
}
