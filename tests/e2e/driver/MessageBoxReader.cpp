#include "MessageBoxReader.h"

#include <cstdlib>

#include "Pixels.h"
#include "WindowFinder.h"

namespace {

constexpr int kTextId = 0xFFFF;

struct Children {
    std::vector<HWND> list;
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
    reinterpret_cast<Children*>(lp)->list.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> ChildrenOf(HWND parent) {
    Children c;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&c));
    return c.list;
}

bool IsClass(HWND hwnd, const wchar_t* name) { return _wcsicmp(ClassOf(hwnd).c_str(), name) == 0; }

double MeanDifference(const Pixels& a, const Pixels& b) {
    long long sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        sum += std::abs(Red(a.rgb[i]) - Red(b.rgb[i])) + std::abs(Green(a.rgb[i]) - Green(b.rgb[i])) +
               std::abs(Blue(a.rgb[i]) - Blue(b.rgb[i]));
    }
    return static_cast<double>(sum) / (3.0 * a.rgb.size());
}

// The icon is compared, pixel by pixel, with each system icon drawn over the
// box's own background; the nearest one within a small tolerance wins.
std::string IdentifyIcon(HWND iconControl) {
    RECT r = ScreenRectOf(iconControl);
    // A box that has just come up may not show its icon yet, even when its
    // thread has painted and found its queue empty: an empty picture is
    // looked at again until a deadline.
    constexpr DWORD kIconShownMs = 3000;
    const DWORD start = GetTickCount();
    Pixels shown;
    uint32_t background = 0;
    for (bool uniform = true; uniform;) {
        shown = CaptureScreen(iconControl, r);
        background = shown.At(0, 0);
        for (uint32_t c : shown.rgb) uniform = uniform && c == background;
        if (uniform && GetTickCount() - start > kIconShownMs) return "none";
        if (uniform) Sleep(20);
    }

    struct Candidate {
        const char* name;
        LPCWSTR id;
    };
    const Candidate candidates[] = {
        {"exclamation", IDI_EXCLAMATION}, {"hand", IDI_HAND}, {"question", IDI_QUESTION}, {"asterisk", IDI_ASTERISK}};
    std::string best = "unknown";
    double bestDiff = 12.0;  // mean difference per channel that still counts as the same picture
    for (const auto& c : candidates) {
        HICON icon = LoadIconW(nullptr, c.id);  // shared icon: not destroyed
        Pixels drawn = RenderPixels(shown.width, shown.height, background, [&](HDC dc) {
            DrawIconEx(dc, 0, 0, icon, shown.width, shown.height, 0, nullptr, DI_NORMAL);
        });
        double diff = MeanDifference(shown, drawn);
        if (diff < bestDiff) {
            bestDiff = diff;
            best = c.name;
        }
    }
    return best;
}

}  // namespace

MessageBoxInfo ReadMessageBox(HWND box) {
    MessageBoxInfo info;
    DWORD_PTR defId = 0;
    SendMessageTimeoutW(box, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeoutMs, &defId);
    bool hasDefault = HIWORD(defId) == DC_HASDEFID;
    info.icon = "none";
    for (HWND child : ChildrenOf(box)) {
        int id = GetDlgCtrlID(child);
        LONG style = GetWindowLongW(child, GWL_STYLE);
        if (id == kTextId && IsClass(child, L"Static")) {
            info.text = TextOf(child);
        } else if (IsClass(child, L"Static") && (style & SS_TYPEMASK) == SS_ICON) {
            if (IsWindowVisible(child)) info.icon = IdentifyIcon(child);
        } else if (IsClass(child, L"Button") && IsWindowVisible(child)) {
            bool isDefault = hasDefault ? LOWORD(defId) == id : (style & 0x0F) == BS_DEFPUSHBUTTON;
            info.buttons.push_back({id, TextOf(child), isDefault});
        }
    }
    return info;
}
