#include "Commands.h"

// clang-format off
#include <windows.h>
#include <psapi.h>  // needs windows.h before it
// clang-format on

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "Accessibility.h"
#include "AppProcess.h"
#include "ClipboardAccess.h"
#include "CompassCheck.h"
#include "DriverError.h"
#include "Input.h"
#include "MenuReader.h"
#include "MessageBoxReader.h"
#include "Pixels.h"
#include "ProgramHook.h"
#include "RegistryAccess.h"
#include "Text.h"
#include "WindowFinder.h"
#include "app/ControlIds.h"

namespace {

using Args = std::vector<std::string>;
using Answer = std::vector<std::string>;

const std::wstring kMainTitle = L"Gitterpeil 1.0";
AppProcess g_app;

std::string Num(long long v) { return std::to_string(v); }

std::string Fixed(double v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(1);
    s << v;
    return s.str();
}

int Id(const std::string& text) { return static_cast<int>(ParseInt(text)); }
DWORD Ms(const std::string& text) { return static_cast<DWORD>(ParseInt(text)); }

HWND Control(const std::string& id) { return RequireControl(Id(id), g_app.Pid()); }
HWND TopLevel(const std::string& title) { return RequireTopLevel(Widen(title), g_app.Pid()); }
HWND MainWindow() { return RequireTopLevel(kMainTitle, g_app.Pid()); }
DWORD AppThread() { return GetWindowThreadProcessId(MainWindow(), nullptr); }

Answer RectFields(const RECT& r) {
    return {"ok", Num(r.left), Num(r.top), Num(r.right - r.left), Num(r.bottom - r.top)};
}

// A visible top-level window of the program of that class, or nullptr.
HWND FindVisibleOfClass(const wchar_t* windowClass) { return FindShownOfClass(windowClass, g_app.Pid()); }

// A visible standard dialog box (#32770) of the program, or nullptr.
HWND FindDialogBox() { return FindVisibleOfClass(L"#32770"); }

// wait_window TITLE TIMEOUT_MS: until the window is visible and the program is
// idle: its thread has found its queue empty (WaitForInputIdle; paint
// messages come last, so every window has been painted by then) and answers a
// sent message. Answering a few sent messages alone is not enough: sent
// messages go before paint messages, so they are answered while most of the
// controls are still unpainted. A started program's first idle moment comes
// after its main window is shown and painted, so that is waited for first,
// without looking for the window every millisecond: each look is a request
// to the Wine server, which the starting program needs. Answers the
// milliseconds from the launch to the window seen visible and to idle.
Answer WaitWindow(const Args& a) {
    std::wstring title = Widen(a[1]);
    DWORD timeout = Ms(a[2]);
    LARGE_INTEGER from = g_app.IsKnown() ? g_app.StartedAt() : Now();
    DWORD start = GetTickCount();
    if (g_app.IsKnown() && WaitForInputIdle(g_app.Handle(), timeout) == WAIT_TIMEOUT)
        throw DriverError("program does not become idle");
    for (;;) {
        HWND h = FindTopLevel(title, g_app.Pid());
        if (h && IsWindowVisible(h)) {
            double visible = MicrosBetween(from, Now()) / 1000.0;
            if (!RoundTrip(h, timeout)) throw DriverError("window does not answer");
            return {"ok", Fixed(visible), Fixed(MicrosBetween(from, Now()) / 1000.0)};
        }
        if (GetTickCount() - start > timeout) throw DriverError("timeout waiting for '" + a[1] + "'");
        Sleep(1);
    }
}

Answer WaitGone(const Args& a) {
    std::wstring title = Widen(a[1]);
    DWORD start = GetTickCount();
    for (;;) {
        HWND h = FindTopLevel(title, g_app.Pid());
        if (!h || !IsWindowVisible(h)) return {"ok"};
        if (GetTickCount() - start > Ms(a[2])) throw DriverError("'" + a[1] + "' is still shown");
        Sleep(5);
    }
}

struct WindowList {
    DWORD pid;
    Answer out{"ok"};
};

BOOL CALLBACK ListWindow(HWND h, LPARAM lp) {
    auto* list = reinterpret_cast<WindowList*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (!list->pid || pid == list->pid) {
        list->out.push_back(Narrow(TextOf(h)) + "|" + Narrow(ClassOf(h)) + "|" +
                            (IsWindowVisible(h) ? "visible" : "hidden"));
    }
    return TRUE;
}

// windows: the program's top-level windows as "title|class|visible".
Answer Windows(const Args&) {
    WindowList list{g_app.Pid()};
    EnumWindows(ListWindow, reinterpret_cast<LPARAM>(&list));
    return list.out;
}

Answer State(const Args& a) {
    HWND h = Control(a[1]);
    std::wstring cls = ClassOf(h);
    LONG style = GetWindowLongW(h, GWL_STYLE);
    long long checked = -1;
    if (_wcsicmp(cls.c_str(), L"Button") == 0) {
        DWORD_PTR r = 0;
        SendMessageTimeoutW(h, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &r);
        checked = static_cast<long long>(r);
    }
    char styleHex[16];
    snprintf(styleHex, sizeof styleHex, "%08lx", static_cast<unsigned long>(style));
    return {"ok", Num(IsWindowEnabled(h) != 0), Num(IsWindowVisible(h) != 0), Num(checked), Narrow(cls), styleHex};
}

Answer WindowState(const Args& a) {
    HWND h = FindTopLevel(Widen(a[1]), g_app.Pid());
    if (!h) return {"ok", "0", "0", "0", "0", "0"};
    return {"ok",
            "1",
            Num(IsWindowEnabled(h) != 0),
            Num(IsWindowVisible(h) != 0),
            Num(IsIconic(h) != 0),
            Num(GetForegroundWindow() == h)};
}

Answer Client(const Args& a) {
    HWND h = TopLevel(a[1]);
    RECT c, w;
    GetClientRect(h, &c);
    GetWindowRect(h, &w);
    return {"ok", Num(c.right), Num(c.bottom), Num(w.left), Num(w.top), Num(w.right - w.left), Num(w.bottom - w.top)};
}

// prev ID: the window just before the control in window order (z-order),
// where screen readers take a field's name from: its ID, class and text.
Answer PreviousWindow(const Args& a) {
    HWND prev = GetWindow(Control(a[1]), GW_HWNDPREV);
    if (!prev) return {"ok", "none", "", ""};
    return {"ok", Num(GetDlgCtrlID(prev)), Narrow(ClassOf(prev)), Narrow(TextOf(prev))};
}

// hold KEY, release KEY: one key down or up; returns once the main window
// has painted what that changed.
Answer KeyDownOrUp(const Args& a, bool down) {
    HoldKey(a[1], down, AppThread());
    RedrawWindow(MainWindow(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return {"ok"};
}

// caret: the control with the caret and the caret's place in its top-level
// window (the rectangle that capture TITLE shows), or "none".
Answer Caret(const Args&) {
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    if (!GetGUIThreadInfo(AppThread(), &gti)) throw DriverError("GetGUIThreadInfo failed");
    if (!gti.hwndCaret) return {"ok", "none"};
    RECT r = gti.rcCaret;
    MapWindowPoints(gti.hwndCaret, nullptr, reinterpret_cast<POINT*>(&r), 2);
    RECT top;
    GetWindowRect(GetAncestor(gti.hwndCaret, GA_ROOT), &top);
    OffsetRect(&r, -top.left, -top.top);
    Answer out = RectFields(r);
    out.insert(out.begin() + 1, Num(GetDlgCtrlID(gti.hwndCaret)));
    return out;
}

Answer Focus(const Args&) {
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    if (!GetGUIThreadInfo(AppThread(), &gti)) throw DriverError("GetGUIThreadInfo failed");
    if (!gti.hwndFocus) return {"ok", "none", "", ""};
    return {"ok", Num(GetDlgCtrlID(gti.hwndFocus)), Narrow(ClassOf(gti.hwndFocus)),
            Narrow(TextOf(GetAncestor(gti.hwndFocus, GA_ROOT)))};
}

// Times at which sent messages were answered, by the number of the request.
std::map<ULONG_PTR, LARGE_INTEGER> g_answered;
ULONG_PTR g_lastRequest = 0;

void CALLBACK Answered(HWND, UINT, ULONG_PTR request, LRESULT) { g_answered[request] = Now(); }

// Waits for the answer to a message sent with SendMessageCallback (request
// number), without polling: every poll is a request to the Wine server, which
// the program under test shares. When lookForBox, it stops early with a
// dialog box that the handler opened (the handler then ends when the box
// closes). Gives up after timeoutMs.
struct SentOutcome {
    LARGE_INTEGER answeredAt;
    HWND box;
};
SentOutcome WaitForAnswer(ULONG_PTR request, bool lookForBox, DWORD timeoutMs) {
    DWORD startTick = GetTickCount(), lastBoxCheck = startTick;
    for (;;) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        auto it = g_answered.find(request);
        if (it != g_answered.end()) return {it->second, nullptr};
        DWORD tick = GetTickCount();
        if (lookForBox &&
            tick - lastBoxCheck >= 10) {  // looking for a box is slow; the answer is checked far more often
            lastBoxCheck = tick;
            if (HWND box = FindDialogBox()) return {{}, box};
        }
        if (tick - startTick > timeoutMs) throw DriverError("sent message not handled");
    }
}

ULONG_PTR SendWithCallback(HWND h, UINT msg, WPARAM wp) {
    ULONG_PTR request = ++g_lastRequest;
    if (!SendMessageCallbackW(h, msg, wp, 0, Answered, request)) throw DriverError("SendMessageCallback failed");
    return request;
}

// click ID: BM_CLICK as a sent message. Answers "done" with the microseconds
// until the handler had returned, or "modal" with the text of the dialog box
// that the handler opened.
Answer Click(const Args& a) {
    HWND h = Control(a[1]);
    LARGE_INTEGER start = Now();
    SentOutcome outcome = WaitForAnswer(SendWithCallback(h, BM_CLICK, 0), true, kMessageTimeoutMs);
    if (outcome.box) return {"ok", "modal", Narrow(TextOf(outcome.box))};
    return {"ok", "done", Fixed(MicrosBetween(start, outcome.answeredAt))};
}

// Whether a window has a part waiting to be painted. Under Wine, GetUpdateRect
// answers false for another process's window even then; its rectangle is right.
bool HasUpdate(HWND h) {
    RECT r{};
    GetUpdateRect(h, &r, FALSE);
    return !IsRectEmpty(&r);
}

BOOL CALLBACK MatchUnpainted(HWND h, LPARAM lp) {
    if (!IsWindowVisible(h) || !HasUpdate(h)) return TRUE;
    *reinterpret_cast<bool*>(lp) = true;
    return FALSE;
}

// Whether the window or one of its visible controls still waits to be painted.
bool WaitsForPaint(HWND top) {
    bool waiting = HasUpdate(top);
    if (!waiting) EnumChildWindows(top, MatchUnpainted, reinterpret_cast<LPARAM>(&waiting));
    return waiting;
}

// A press may start a news request, which takes its time.
constexpr DWORD kPressTimeoutMs = 10000;

// press_show menu|click ID TITLE: a menu command sent to the main window, or
// BM_CLICK sent to a button; then the window TITLE must be visible, and is
// waited for until it and its controls are painted. The paint state is looked
// at only after the program has answered a sent message: it answers between
// two paint messages, so each look costs the program one answer, not a poll
// while it paints. Answers the ms from the press until the handler returned
// and until painted, and how many answers that took.
Answer PressShow(const Args& a) {
    HWND target = a[1] == "menu" ? MainWindow() : Control(a[2]);
    const std::wstring title = Widen(a[3]);
    LARGE_INTEGER start = Now();
    SentOutcome outcome = WaitForAnswer(
        SendWithCallback(target, a[1] == "menu" ? WM_COMMAND : BM_CLICK, a[1] == "menu" ? MAKEWPARAM(Id(a[2]), 0) : 0),
        false, kPressTimeoutMs);
    HWND h = FindTopLevel(title, g_app.Pid());
    if (!h || !IsWindowVisible(h)) throw DriverError("'" + a[3] + "' is not shown after the press");
    int answers = 0;
    DWORD startTick = GetTickCount();
    do {
        if (!RoundTrip(h)) throw DriverError("window does not answer");
        ++answers;
        if (GetTickCount() - startTick > kPressTimeoutMs) throw DriverError("'" + a[3] + "' is not painted");
    } while (WaitsForPaint(h));
    return {"ok", Fixed(MicrosBetween(start, outcome.answeredAt) / 1000.0), Fixed(MicrosBetween(start, Now()) / 1000.0),
            Num(answers)};
}

// The control's centre on the screen, or the point DX,DY from its top-left
// corner when the command gives them after the control.
POINT PointOn(HWND control, const Args& a) {
    RECT r = ScreenRectOf(control);
    if (a.size() >= 4) return {r.left + Id(a[2]), r.top + Id(a[3])};
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// mclick ID [DX DY]: a real left click at the control's centre (or at DX,DY
// from its top-left corner).
Answer MouseClick(const Args& a) {
    HWND h = Control(a[1]);
    ClickAt(PointOn(h, a), GetWindowThreadProcessId(h, nullptr));
    return {"ok"};
}

// hover ID [DX DY]: the mouse moved onto the control's centre (or DX,DY from
// its top-left corner), no button pressed; the program has handled the move
// when this answers.
Answer Hover(const Args& a) {
    HWND h = Control(a[1]);
    MoveTo(PointOn(h, a), GetWindowThreadProcessId(h, nullptr));
    return {"ok"};
}

// tooltip MS: the program's tooltip window shown within MS milliseconds (a
// tip shows once the mouse has rested a moment): "shown", its text and its
// place and size on the screen; or "none".
Answer Tooltip(const Args& a) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND tip = FindShownOfClass(L"tooltips_class32", g_app.Pid())) {
            const RECT r = ScreenRectOf(tip);
            return {"ok",
                    "shown",
                    Narrow(TextOf(tip)),
                    Num(r.left),
                    Num(r.top),
                    Num(r.right - r.left),
                    Num(r.bottom - r.top)};
        }
        if (GetTickCount() - start >= Ms(a[1])) return {"ok", "none"};
        Sleep(20);
    }
}

// menu_bar_click X: a real click on the main window's menu bar, X pixels
// from its left end, at its middle height.
Answer MenuBarClick(const Args& a) {
    HWND main = MainWindow();
    POINT client{0, 0};
    ClientToScreen(main, &client);
    ClickAt(POINT{client.x + Id(a[1]), client.y - GetSystemMetrics(SM_CYMENU) / 2}, AppThread());
    return {"ok"};
}

// menu_lines MS: the items of the program's popup menu open within MS
// milliseconds, from the top, as "state:x:y" (the centre of the item's line
// on the screen; see MenuReader.h for the states); no fields when no popup
// menu is open.
Answer MenuLines(const Args& a) {
    const DWORD start = GetTickCount();
    HWND popup;
    while (!(popup = FindShownOfClass(L"#32768", g_app.Pid()))) {
        if (GetTickCount() - start >= Ms(a[1])) return {"ok"};
        Sleep(20);
    }
    RECT r;
    GetClientRect(popup, &r);
    MapWindowPoints(popup, nullptr, reinterpret_cast<POINT*>(&r), 2);
    Answer out{"ok"};
    const long x = (r.left + r.right) / 2;
    // Wine draws the popup's frame inside its client area.
    constexpr int kFrame = 3;
    for (const MenuLine& line : ReadMenuLines(CaptureScreen(popup, r), SystemMenuColours(), kFrame))
        out.push_back(line.state + ":" + Num(x) + ":" + Num(r.top + (line.top + line.bottom) / 2));
    return out;
}

// menu ID: the menu command posted, as a chosen item is; returns once the
// program has handled it (or opened a modal window with it).
Answer Menu(const Args& a) {
    const HWND main = MainWindow();
    const DWORD thread = GetWindowThreadProcessId(main, nullptr);
    if (!PostMessageW(main, WM_COMMAND, MAKEWPARAM(Id(a[1]), 0), 0)) throw DriverError("PostMessage failed");
    WaitUntilInputHandled(thread);
    return {"ok"};
}

// msgbox TITLE: text, icon and buttons ("ID:text:default" joined by commas).
Answer MessageBoxFields(const Args& a) {
    HWND box = RequireTopLevel(Widen(a[1]), g_app.Pid());
    if (ClassOf(box) != L"#32770") throw DriverError("'" + a[1] + "' is not a dialog box");
    MessageBoxInfo info = ReadMessageBox(box);
    std::string buttons;
    for (const auto& b : info.buttons) {
        if (!buttons.empty()) buttons += ",";
        buttons += Num(b.id) + ":" + Narrow(b.text) + ":" + (b.isDefault ? "default" : "");
    }
    return {"ok", Narrow(info.text), info.icon, buttons};
}

// msgbox_press TITLE ID: presses a button of the box as a click would.
Answer MessageBoxPress(const Args& a) {
    HWND box = RequireTopLevel(Widen(a[1]), g_app.Pid());
    int id = Id(a[2]);
    HWND button = GetDlgItem(box, id);
    if (!button) throw DriverError("the box has no button " + a[2]);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return WaitGone({"wait_gone", a[1], "10000"});
}

// close TITLE: what the title bar's close button does; returns once the
// program has handled it.
Answer Close(const Args& a) {
    const HWND h = TopLevel(a[1]);
    const DWORD thread = GetWindowThreadProcessId(h, nullptr);
    if (!PostMessageW(h, WM_SYSCOMMAND, SC_CLOSE, 0)) throw DriverError("PostMessage failed");
    WaitUntilInputHandled(thread);
    return {"ok"};
}

// desktop_started MS: once the process of the desktop window (Wine's
// explorer, started with the first window of the session) has finished
// starting: its first idle moment. Until then it may still write values of
// its own, such as the shell's folders, into the registry.
Answer DesktopStarted(const Args& a) {
    DWORD pid = 0;
    if (!GetWindowThreadProcessId(GetDesktopWindow(), &pid) || !pid) throw DriverError("no desktop process");
    UniqueHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid));
    if (!process) throw DriverError("the desktop process cannot be opened");
    if (WaitForInputIdle(process.get(), Ms(a[1])) == WAIT_TIMEOUT)
        throw DriverError("the desktop process has not finished starting");
    return {"ok"};
}

// capture TARGET FILE: the screen pixels of a control (TARGET a number) or of
// a whole top-level window (TARGET its title) into a 24-bit BMP file.
Answer Capture(const Args& a) {
    bool isId = !a[1].empty() && a[1].find_first_not_of("0123456789") == std::string::npos;
    HWND h = isId ? Control(a[1]) : TopLevel(a[1]);
    RECT r = ScreenRectOf(h);
    Pixels p = CaptureScreen(h, r);
    WriteBmp(p, Widen(a[2]));
    return {"ok", Num(p.width), Num(p.height)};
}

// popup FILE: the program's open popup menu: its screen pixels into a 24-bit
// BMP file, and its place on the screen. (Wine keeps a menu's items in the
// process that made it: another process cannot ask for their states.)
Answer Popup(const Args& a) {
    HWND menu = FindVisibleOfClass(L"#32768");
    if (!menu) throw DriverError("no popup menu is open");
    RECT r = ScreenRectOf(menu);
    WriteBmp(CaptureScreen(menu, r), Widen(a[1]));
    return RectFields(r);
}

Answer CompassFields(const CompassReading& reading) {
    std::string sectors;
    for (int k : reading.sectors) sectors += (sectors.empty() ? "" : ",") + Num(k);
    return {"ok", sectors, Num(reading.bluePixels), Num(reading.strayPixels)};
}

// compass: the pointers that the compass picture shows, read from the screen.
Answer Compass(const Args&) {
    // The picture at its size on the screen, its pointer turning about the
    // centre of the disc beneath it, scaled from the 64-pixel picture of 96 dpi.
    const HWND pointer = RequireControl(IDC_COMPASS_POINTER, g_app.Pid());
    const RECT r = ScreenRectOf(pointer);
    const RECT disc = ScreenRectOf(RequireControl(IDC_COMPASS_DISC, g_app.Pid()));
    const long d = std::min(disc.right - disc.left, disc.bottom - disc.top);
    const double pivotX = disc.left + (disc.right - disc.left - d) / 2 + d / 2.0 - r.left;
    const double pivotY = disc.top + (disc.bottom - disc.top - d) / 2 + d / 2.0 - r.top;
    return CompassFields(ReadCompass(CaptureScreen(pointer, r), pivotX, pivotY, (r.right - r.left) / 64.0));
}

// compass_file BMP INDEX [INDEX...]: the compass reading of pictures of a strip
// of 64 x 64 pictures (the program's own), each later one laid over the
// earlier ones with white as the transparent colour. Checks the reading itself.
Answer CompassFile(const Args& a) {
    Pixels strip = ReadBmp(Widen(a[1]));
    Pixels picture{64, 64, std::vector<uint32_t>(64 * 64, 0xFFFFFF)};
    for (size_t i = 2; i < a.size(); ++i) {
        Pixels frame = Crop(strip, Id(a[i]) * 64, 0, 64, 64);
        for (size_t p = 0; p < frame.rgb.size(); ++p) {
            if (frame.rgb[p] != 0xFFFFFF) picture.rgb[p] = frame.rgb[p];
        }
    }
    return CompassFields(ReadCompass(picture));
}

Answer Exited(const Args& a) {
    DWORD code = 0;
    if (!g_app.WaitExit(Ms(a[1]), &code)) return {"ok", "running"};
    return {"ok", "exited", Num(code)};
}

Answer Memory(const Args&) {
    g_app.Require();
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (!GetProcessMemoryInfo(g_app.Handle(), &pmc, sizeof pmc)) throw DriverError("GetProcessMemoryInfo failed");
    return {"ok", Num(pmc.PeakWorkingSetSize), Num(pmc.WorkingSetSize), Num(pmc.PeakPagefileUsage)};
}

// ping: microseconds of one sent message answered by the main window.
Answer Ping(const Args&) {
    HWND h = MainWindow();
    LARGE_INTEGER start = Now();
    if (!RoundTrip(h)) throw DriverError("no answer");
    return {"ok", Fixed(MicrosBetween(start, Now()))};
}

// Waits until the window and its controls have nothing left to paint.
void WaitPainted(HWND h) {
    const DWORD start = GetTickCount();
    do {
        if (!RoundTrip(h)) throw DriverError("window does not answer");
        if (GetTickCount() - start > kPressTimeoutMs) throw DriverError("window is not painted");
    } while (WaitsForPaint(h));
}

// resize TITLE W H: the top-level window made W x H pixels (outer size),
// as a drag of its frame ends; returns when the program has painted it.
Answer Resize(const Args& a) {
    HWND h = TopLevel(a[1]);
    if (!SetWindowPos(h, nullptr, 0, 0, Id(a[2]), Id(a[3]), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
        throw DriverError("SetWindowPos failed");
    WaitPainted(h);
    return {"ok"};
}

// painted TITLE: returns once the window and its controls are painted.
Answer Painted(const Args& a) {
    WaitPainted(TopLevel(a[1]));
    return {"ok"};
}

// resize_sweep TITLE W0 H0 W1 H1 STEPS [drag]: the window resized in STEPS
// steps from W0 x H0 to W1 x H1, each step handed to the program's thread
// without waiting and the next one given once the window is painted;
// meanwhile WM_NULL is sent without a pause. With "drag" the steps lie
// between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE, as in a drag of the frame,
// and the handling of the drag's end counts as one answer. The slowest
// answer and the number of answers, and the time of the whole sweep (ms).
Answer ResizeSweep(const Args& a) {
    HWND h = TopLevel(a[1]);
    const int w0 = Id(a[2]), h0 = Id(a[3]), w1 = Id(a[4]), h1 = Id(a[5]), steps = std::max(1, Id(a[6]));
    const bool drag = a.size() > 7 && a[7] == "drag";
    double slowest = 0;
    int answers = 0;
    const LARGE_INTEGER start = Now();
    // What the system tells a window whose frame the user drags.
    if (drag) SendMessageW(h, WM_ENTERSIZEMOVE, 0, 0);
    for (int i = 0; i <= steps; ++i) {
        SetWindowPos(h, nullptr, 0, 0, w0 + (w1 - w0) * i / steps, h0 + (h1 - h0) * i / steps,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
        const DWORD stepStart = GetTickCount();
        do {
            const LARGE_INTEGER sent = Now();
            if (!RoundTrip(h)) throw DriverError("window does not answer");
            slowest = std::max(slowest, MicrosBetween(sent, Now()) / 1000.0);
            ++answers;
            if (GetTickCount() - stepStart > kPressTimeoutMs) throw DriverError("step not painted");
        } while (WaitsForPaint(h) || answers < 2 * (i + 1));
    }
    if (drag) {
        // The drag's end: the last answer is the one after the window's work for it.
        const LARGE_INTEGER sent = Now();
        SendMessageW(h, WM_EXITSIZEMOVE, 0, 0);
        WaitPainted(h);
        slowest = std::max(slowest, MicrosBetween(sent, Now()) / 1000.0);
    }
    return {"ok", Fixed(slowest), Num(answers), Fixed(MicrosBetween(start, Now()) / 1000.0)};
}

struct Command {
    size_t minArgs;
    std::function<Answer(const Args&)> run;
};

const std::map<std::string, Command>& CommandTable() {
    static const std::map<std::string, Command> table = {
        {"hello",
         {0,
          [](const Args&) -> Answer {
              return {"ok", "e2e-driver", sizeof(void*) == 8 ? "x86_64" : "i686"};
          }}},
        {"launch",
         {2,
          [](const Args& a) -> Answer {
              g_app.Launch(Widen(a[1]), Widen(a[2]), a.size() > 3 ? Widen(a[3]) : L"");
              return {"ok", Num(g_app.Pid())};
          }}},
        {"attach",
         {2,
          [](const Args& a) -> Answer {
              WaitWindow({"wait_window", a[1], a[2]});
              g_app.Attach(TopLevel(a[1]));
              return {"ok", Num(g_app.Pid())};
          }}},
        {"wait_window", {2, WaitWindow}},
        {"wait_gone", {2, WaitGone}},
        {"windows", {0, Windows}},
        {"text",
         {1,
          [](const Args& a) -> Answer {
              return {"ok", Narrow(TextOf(Control(a[1])))};
          }}},
        {"title",
         {1,
          [](const Args& a) -> Answer {
              return {"ok", Narrow(TextOf(TopLevel(a[1])))};
          }}},
        {"set_text",
         {2,
          [](const Args& a) -> Answer {
              DWORD_PTR r = 0;
              std::wstring text = Widen(a[2]);
              SendMessageTimeoutW(Control(a[1]), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                                  SMTO_ABORTIFHUNG, kMessageTimeoutMs, &r);
              return {"ok"};
          }}},
        // extent FACE HEIGHT BOLD TEXT: width and height of a text in that
        // font (HEIGHT in pixels), measured as the program's controls would,
        // and the height of its ink (the rows from the first to the last one
        // where the text, black on white, draws a pixel darker than halfway;
        // an '&' marks a character to underline).
        {"extent",
         {4,
          [](const Args& a) -> Answer {
              HFONT font = CreateFontW(-Id(a[2]), 0, 0, 0, a[3] == "1" ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH | FF_DONTCARE, Widen(a[1]).c_str());
              const std::wstring text = Widen(a[4]);
              SIZE size{};
              const Pixels ink = RenderPixels(256, 256, 0xFFFFFF, [&](HDC dc) {
                  const HGDIOBJ old = SelectObject(dc, font);
                  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
                  SetBkMode(dc, TRANSPARENT);
                  SetTextColor(dc, RGB(0, 0, 0));
                  RECT r{0, 0, 256, 256};
                  // A marked character is underlined, as a control draws it.
                  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE);
                  SelectObject(dc, old);
              });
              DeleteObject(font);
              int first = -1, last = -1;
              for (int y = 0; y < ink.height; ++y)
                  for (int x = 0; x < ink.width; ++x)
                      if (Red(ink.At(x, y)) + Green(ink.At(x, y)) + Blue(ink.At(x, y)) < 3 * 128) {
                          if (first < 0) first = y;
                          last = y;
                          break;
                      }
              return {"ok", Num(size.cx), Num(size.cy), Num(first < 0 ? 0 : last - first + 1)};
          }}},
        {"rect", {1, [](const Args& a) { return RectFields(RectInTopLevelClient(Control(a[1]))); }}},
        {"client", {1, Client}},
        {"state", {1, State}},
        {"wstyle",
         {1,
          [](const Args& a) -> Answer {
              HWND h = TopLevel(a[1]);
              char buf[40];
              snprintf(buf, sizeof buf, "%08lx\t%08lx", static_cast<unsigned long>(GetWindowLongW(h, GWL_STYLE)),
                       static_cast<unsigned long>(GetWindowLongW(h, GWL_EXSTYLE)));
              return SplitFields(std::string("ok\t") + buf);
          }}},
        {"wstate", {1, WindowState}},
        {"focus", {0, Focus}},
        {"set_focus",
         {1,
          [](const Args& a) -> Answer {
              HWND h = Control(a[1]);
              BringToFront(GetAncestor(h, GA_ROOT), h);
              return {"ok"};
          }}},
        {"front",
         {1,
          [](const Args& a) -> Answer {
              HWND h = TopLevel(a[1]);
              BringToFront(h, nullptr);
              return {"ok"};
          }}},
        {"type",
         {1,
          [](const Args& a) -> Answer {
              TypeText(Widen(a[1]), AppThread());
              return {"ok"};
          }}},
        {"key",
         {1,
          [](const Args& a) -> Answer {
              PressKeys(a[1], AppThread());
              return {"ok"};
          }}},
        {"hold", {1, [](const Args& a) { return KeyDownOrUp(a, true); }}},
        {"release", {1, [](const Args& a) { return KeyDownOrUp(a, false); }}},
        {"prev", {1, PreviousWindow}},
        {"caret", {0, Caret}},
        // accname ID: name, role and keyboard shortcut from the system's
        // accessibility layer.
        {"accname",
         {1,
          [](const Args& a) -> Answer {
              const AccessibleFacts f = AccessibleFactsOf(Control(a[1]));
              return {"ok", Narrow(f.name), Num(f.role), Narrow(f.shortcut)};
          }}},
        {"keyboard_cues",
         {1,
          [](const Args& a) -> Answer {
              SetKeyboardCues(a[1] == "1");
              // A running program hears of it (WM_SETTINGCHANGE) and shows it.
              if (g_app.IsKnown() && FindTopLevel(kMainTitle, g_app.Pid())) {
                  WaitUntilInputHandled(AppThread());
                  RedrawWindow(MainWindow(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
              }
              return {"ok"};
          }}},
        // high_contrast 1|0: answers the scheme's colours as name=rrggbb.
        {"high_contrast",
         {1,
          [](const Args& a) -> Answer {
              g_app.Require();
              SetHighContrast(a[1] == "1", MainWindow());
              Answer out{"ok"};
              for (const std::string& c : HighContrastColours()) out.push_back(c);
              return out;
          }}},
        {"click", {1, Click}},
        {"press_show", {3, PressShow}},
        {"mclick", {1, MouseClick}},
        {"hover", {1, Hover}},
        {"tooltip", {1, Tooltip}},
        {"menu_bar_click", {1, MenuBarClick}},
        {"menu_lines", {1, MenuLines}},
        {"mclick_at",
         {2,
          [](const Args& a) -> Answer {
              ClickAt(POINT{Id(a[1]), Id(a[2])}, AppThread());
              return {"ok"};
          }}},
        {"clipboard",
         {0,
          [](const Args&) -> Answer {
              const std::optional<std::wstring> text = ClipboardText();
              if (!text) return {"ok", "none"};
              return {"ok", "text", Narrow(*text)};
          }}},
        {"set_clipboard",
         {1,
          [](const Args& a) -> Answer {
              SetClipboardText(Widen(a[1]));
              return {"ok"};
          }}},
        {"menu", {1, Menu}},
        {"msgbox", {1, MessageBoxFields}},
        {"msgbox_press", {2, MessageBoxPress}},
        {"close", {1, Close}},
        {"resize", {3, Resize}},
        {"painted", {1, Painted}},
        {"resize_sweep", {6, ResizeSweep}},
        {"capture", {2, Capture}},
        {"popup", {1, Popup}},
        {"compass", {0, Compass}},
        {"compass_file", {2, CompassFile}},
        {"exited", {1, Exited}},
        {"memory", {0, Memory}},
        {"ping", {0, Ping}},
        {"desktop_started", {1, DesktopStarted}},
        {"reg_get",
         {2,
          [](const Args& a) -> Answer {
              Answer out{"ok"};
              for (auto& f : RegGet(a[1], a[2])) out.push_back(f);
              return out;
          }}},
        {"reg_set",
         {4,
          [](const Args& a) -> Answer {
              RegSet(a[1], a[2], a[3], a[4]);
              return {"ok"};
          }}},
        {"reg_del",
         {1,
          [](const Args& a) -> Answer {
              RegDelete(a[1], a.size() > 2 ? a[2] : "");
              return {"ok"};
          }}},
        {"reg_names",
         {1,
          [](const Args& a) -> Answer {
              Answer out{"ok"};
              for (auto& n : RegValueNames(a[1])) out.push_back(n);
              return out;
          }}},
    };
    return table;
}

}  // namespace

std::vector<std::string> RunCommand(const std::vector<std::string>& request, bool* quit) {
    if (request[0] == "quit") {
        *quit = true;
        return {"ok"};
    }
    auto it = CommandTable().find(request[0]);
    if (it == CommandTable().end()) return {"err", "unknown command '" + request[0] + "'"};
    if (request.size() < it->second.minArgs + 1) return {"err", "too few arguments for " + request[0]};
    try {
        return it->second.run(request);
    } catch (const std::exception& e) {
        return {"err", e.what()};
    }
}
