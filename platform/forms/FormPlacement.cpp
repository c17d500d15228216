// Where a form stands on the screen: its edges in the normal state, and a
// stored place moved back within reach of a monitor.
#include <vector>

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
