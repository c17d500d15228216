/*
 * Answers questions about display scale with the newest Windows calls present, falling back to
 * older ones that know only the system's dpi. The newer functions are looked up together at first
 * use and kept in one table, where a null pointer means that the call is missing. BecomeDpiAware
 * belongs before the first window, as Windows fixes the awareness of a process early.
 */
#include "platform/forms/Dpi.h"

#include "platform/DllFunction.h"

namespace {

// Finds a function of user32 (or of another system library that the
// program has loaded anyway) by name; nullptr on Windows versions without it.
template <class Function>
Function Lookup(const wchar_t* module, const char* name) {
    // GetModuleHandleW neither loads the module nor adds a reference to it, so the module must
    // stay loaded for as long as the pointer is used.
    return DllFunction<Function>(GetModuleHandleW(module), name);
}

struct DpiApi {
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    using ForWindow = UINT(WINAPI*)(HWND);
    using ForSystem = UINT(WINAPI*)();
    using AdjustRect = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    using Metrics = int(WINAPI*)(int, UINT);
    using NonClient = BOOL(WINAPI*)(HWND);

    SetContext setProcessContext = Lookup<SetContext>(L"user32.dll", "SetProcessDpiAwarenessContext");
    ForWindow forWindow = Lookup<ForWindow>(L"user32.dll", "GetDpiForWindow");
    ForSystem forSystem = Lookup<ForSystem>(L"user32.dll", "GetDpiForSystem");
    AdjustRect adjustRect = Lookup<AdjustRect>(L"user32.dll", "AdjustWindowRectExForDpi");
    Metrics metrics = Lookup<Metrics>(L"user32.dll", "GetSystemMetricsForDpi");
    NonClient nonClient = Lookup<NonClient>(L"user32.dll", "EnableNonClientDpiScaling");
};

const DpiApi& Api() {
    static const DpiApi api;
    return api;
}

}  // namespace

void BecomeDpiAware() {
    const DpiApi& api = Api();
    if (api.setProcessContext) {
        if (api.setProcessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
            api.setProcessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE))
            return;
        // Already set, by the manifest: that one stands.
        if (GetLastError() == ERROR_ACCESS_DENIED) return;
    }
    // Windows 8.1 knows per-monitor awareness only through shcore.dll, which
    // Windows 7 lacks.
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        using SetAwareness = HRESULT(WINAPI*)(int);
        const auto set = DllFunction<SetAwareness>(shcore, "SetProcessDpiAwareness");
        constexpr int PerMonitor = 2;
        if (set && SUCCEEDED(set(PerMonitor))) return;
    }
    SetProcessDPIAware();
}

// Windows heeds this call only during WM_NCCREATE, which is where the form's window procedure
// makes it.
void ScaleNonClientArea(HWND hwnd) {
    if (Api().nonClient) Api().nonClient(hwnd);
}

UINT SystemDpi() {
    if (Api().forSystem) return Api().forSystem();
    // Measured once, as the system's dpi does not change while the process runs; without a usable
    // screen context the layout's 96 serves.
    static const UINT dpi = [] {
        HDC screen = GetDC(nullptr);
        const int d = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
        if (screen) ReleaseDC(nullptr, screen);
        return d > 0 ? static_cast<UINT>(d) : LayoutDpi;
    }();
    return dpi;
}

UINT WindowDpi(HWND hwnd) {
    if (Api().forWindow && hwnd) {
        const UINT dpi = Api().forWindow(hwnd);
        // Zero means that the handle was not valid.
        if (dpi) return dpi;
    }
    return SystemDpi();
}

SIZE WindowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool menu, UINT dpi) {
    RECT r{0, 0, clientWidth, clientHeight};
    if (!Api().adjustRect || !Api().adjustRect(&r, style, menu, exStyle, dpi))
        AdjustWindowRectEx(&r, style, menu, exStyle);
    // The frame pushes left and top below zero: a client width of 300 with 8 pixels of frame on
    // either side runs from -8 to 308, so 316.
    return SIZE{r.right - r.left, r.bottom - r.top};
}

int SystemMetric(int index, UINT dpi) {
    // Without this call the result is for the system's dpi, whatever dpi was asked for.
    if (Api().metrics) return Api().metrics(index, dpi);
    return GetSystemMetrics(index);
}
