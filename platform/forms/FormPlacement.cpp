// Where a form stands on the screen: its edges in the normal state, and a
// stored place moved back within reach of a monitor.
#include <algorithm>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/Dpi.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScreenPlace.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The window's rectangle in its normal state, in screen coordinates, also
// while it is minimised. The normal position that Windows keeps is in
// coordinates of the work area, which differ from the screen's when the
// task bar lies at the top or the left.
RECT NormalPlace(HWND hwnd) {
    RECT r{};
    if (!IsIconic(hwnd)) {
        GetWindowRect(hwnd, &r);
        return r;
    }
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(hwnd, &wp);
    r = wp.rcNormalPosition;
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi))
        OffsetRect(&r, mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top);
    return r;
}

// The work area of the monitor the window is on, or nothing.
bool WorkAreaOf(HWND hwnd, RECT& area) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi)) return false;
    area = mi.rcWork;
    return true;
}

BOOL CALLBACK CollectWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoW(monitor, &mi)) {
        reinterpret_cast<std::vector<ScreenRect>*>(data)->push_back(
            ScreenRect{mi.rcWork.left, mi.rcWork.top, mi.rcWork.right, mi.rcWork.bottom});
    }
    return TRUE;
}

}  // namespace

int Form::Left() const { return NormalPlace(hwnd_).left; }
int Form::Top() const { return NormalPlace(hwnd_).top; }

void Form::PlaceAt(int left, int top) {
    RECT win;
    GetWindowRect(hwnd_, &win);
    // A place whose title bar no monitor shows (a monitor since removed, a
    // stored value gone wrong) would leave the window out of reach: it then
    // goes into the nearest monitor's work area, as Windows does for
    // restored windows.
    std::vector<ScreenRect> workAreas;
    EnumDisplayMonitors(nullptr, nullptr, &CollectWorkArea, reinterpret_cast<LPARAM>(&workAreas));
    const ScreenPoint at = ReachablePlace(ScreenPoint{left, top}, Width(win), Height(win),
                                          SystemMetric(SM_CYCAPTION, dpi_), workAreas);
    SetWindowPos(hwnd_, nullptr, static_cast<int>(at.x), static_cast<int>(at.y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Moved to a monitor of another scale.
    const UINT dpi = WindowDpi(hwnd_);
    if (dpi != dpi_) {
        UseDpi(dpi);
        const SIZE size = WindowSize();
        SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Form::SetClientSize(int width, int height) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
    SIZE size = WindowSizeForClient(width, height, style, exStyle, hasMenu_, dpi_);
    // No larger than the work area it is on: its edges stay within reach.
    RECT area;
    if (WorkAreaOf(hwnd_, area)) {
        size.cx = std::min<LONG>(size.cx, Width(area));
        size.cy = std::min<LONG>(size.cy, Height(area));
    }
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::CentreInWorkArea() {
    RECT win;
    GetWindowRect(hwnd_, &win);
    RECT area;
    if (!WorkAreaOf(hwnd_, area)) return;
    SetWindowPos(hwnd_, nullptr, area.left + std::max(0, (Width(area) - Width(win)) / 2),
                 area.top + std::max(0, (Height(area) - Height(win)) / 2), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE Form::CurrentClientSize() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return SIZE{r.right, r.bottom};
}

bool Form::HandleSizing(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ENTERSIZEMOVE || msg == WM_EXITSIZEMOVE) {
        Application::Instance().Guard([&] { OnSizeMove(msg == WM_ENTERSIZEMOVE); });
        return false;
    }
    if (msg == WM_GETMINMAXINFO) {
        // Down to half the layout's size.
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
        const SIZE least = WindowSizeForClient(Scale(layout_.clientWidth / 2), Scale(layout_.clientHeight / 2), style,
                                               exStyle, hasMenu_, dpi_);
        auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
        mm->ptMinTrackSize = POINT{least.cx, least.cy};
        return true;
    }
    if (msg == WM_SIZE && wp != SIZE_MINIMIZED) Application::Instance().Guard([this] { OnResized(); });
    return false;
}
