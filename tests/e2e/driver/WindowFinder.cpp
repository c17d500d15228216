/*
 * Finds windows by walking the desktop's top-level windows with EnumWindows and reads them through
 * messages with a time limit. A search fills a small struct on the caller's stack, whose address
 * travels to the callback as the LPARAM; the callback stores its match there and returns FALSE to
 * stop. The Find functions answer nullptr when nothing matches, and the Require functions turn
 * that into a DriverError.
 */
#include "WindowFinder.h"

#include <vector>

#include "DriverError.h"
#include "Text.h"

namespace {

struct TopLevelSearch {
    const std::wstring* title;
    DWORD pid;
    HWND visible = nullptr;
    HWND hidden = nullptr;
};

BOOL CALLBACK MatchTopLevel(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<TopLevelSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // A pid of 0 in the search lets windows of all processes through.
    if (s->pid && pid != s->pid) return TRUE;
    std::wstring title;
    try {
        title = TextOf(hwnd);
    } catch (const DriverError&) {
        // A window that went while it was asked (a closing box) is no match.
        if (!IsWindow(hwnd)) return TRUE;
        throw;
    }
    if (title != *s->title) return TRUE;
    // A visible match ends the search at once. A hidden one is only remembered, the first of them,
    // because a visible one may still follow.
    if (IsWindowVisible(hwnd)) {
        s->visible = hwnd;
        return FALSE;
    }
    if (!s->hidden) s->hidden = hwnd;
    return TRUE;
}

struct ControlSearch {
    int id;
    DWORD pid;
    HWND found = nullptr;
};

BOOL CALLBACK MatchChild(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<ControlSearch*>(lp);
    if (GetDlgCtrlID(hwnd) == s->id) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK SearchTopLevel(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<ControlSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (s->pid && pid != s->pid) return TRUE;
    EnumChildWindows(hwnd, MatchChild, lp);  // enumerates all descendants
    // MatchChild's FALSE ends only the inner enumeration, so the outer one has to be stopped here,
    // or later windows could overwrite the match.
    return s->found ? FALSE : TRUE;
}

struct ClassSearch {
    const wchar_t* windowClass;
    DWORD pid;
    HWND found = nullptr;
};

BOOL CALLBACK MatchClass(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<ClassSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // The process must match exactly: 0 is no wildcard here, unlike in the other searches.
    if (pid == s->pid && IsWindowVisible(hwnd) && _wcsicmp(ClassOf(hwnd).c_str(), s->windowClass) == 0) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindShownOfClass(const wchar_t* windowClass, DWORD pid) {
    ClassSearch s{windowClass, pid};
    EnumWindows(MatchClass, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND FindTopLevel(const std::wstring& title, DWORD pid) {
    TopLevelSearch s{&title, pid};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&s));
    return s.visible ? s.visible : s.hidden;
}

HWND RequireTopLevel(const std::wstring& title, DWORD pid) {
    HWND h = FindTopLevel(title, pid);
    if (!h) throw DriverError("no window '" + Narrow(title) + "'");
    return h;
}

HWND FindControl(int id, DWORD pid) {
    ControlSearch s{id, pid};
    EnumWindows(SearchTopLevel, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND RequireControl(int id, DWORD pid) {
    HWND h = FindControl(id, pid);
    if (!h) throw DriverError("no control " + std::to_string(id));
    return h;
}

// Asks by message because GetWindowText does not fetch a control's text from another process. The
// two messages have separate time limits, so a slow window can take up to twice kMessageTimeoutMs.
std::wstring TextOf(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &length)) {
        throw DriverError("window does not answer WM_GETTEXTLENGTH");
    }
    // WM_GETTEXT counts the terminator in the buffer size but not in its answer, so the buffer
    // must be larger than the reported length.
    std::vector<wchar_t> buf(length + 2);
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()), SMTO_ABORTIFHUNG,
                             kMessageTimeoutMs, &copied)) {
        throw DriverError("window does not answer WM_GETTEXT");
    }
    return std::wstring(buf.data(), copied);
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

RECT RectInTopLevelClient(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // A RECT is passed as its two corner points, from screen coordinates (nullptr) to the client
    // area of the root window.
    MapWindowPoints(nullptr, GetAncestor(hwnd, GA_ROOT), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT ScreenRectOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

bool RoundTrip(HWND hwnd, UINT timeoutMs) {
    // WM_NULL does nothing, so only the return value counts: nonzero means the message was
    // processed in time.
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}
