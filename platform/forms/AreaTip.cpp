#include "platform/forms/AreaTip.h"

#include <commctrl.h>
#include <windowsx.h>

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/Text.h"

namespace {

// The area's tool: a rectangle of the form's client area, numbered by the area.
TOOLINFOW ToolOf(HWND form, std::size_t area, const RECT& place, std::wstring& text) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = form;
    ti.uId = area;
    ti.rect = place;
    ti.lpszText = text.data();
    return ti;
}

}  // namespace

AreaTip::~AreaTip() {
    // The tooltip belongs to the form's window and goes with it; a form
    // still there keeps no tooltip of a gone tip.
    if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
}

void AreaTip::AddArea(std::vector<const Control*> controls) {
    // Placed with the first text: before it there is no tip to place.
    areas_.push_back(Area{std::move(controls), RECT{}});
}

void AreaTip::SetText(const std::string& text) {
    text_ = Cp1252ToUtf16(text);
    Replace();
    if (!tooltip_) return;
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        TOOLINFOW ti = ToolOf(form_.Handle(), i, areas_[i].place, text_);
        SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

void AreaTip::Replace() {
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        Area& a = areas_[i];
        a.place = RECT{};
        for (const Control* c : a.controls) {
            RECT r{};
            if (!GetWindowRect(c->Handle(), &r)) continue;
            MapWindowPoints(nullptr, form_.Handle(), reinterpret_cast<POINT*>(&r), 2);
            UnionRect(&a.place, &a.place, &r);
        }
        if (tooltip_) {
            TOOLINFOW ti = ToolOf(form_.Handle(), i, a.place, text_);
            SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
        }
    }
}

bool AreaTip::MakeTooltip() {
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form_.Handle(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!tooltip_) return false;
    // A maximum width makes the tip break its lines at "\r\n"; no line is as
    // wide as the screen, so none is broken anywhere else.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        TOOLINFOW ti = ToolOf(form_.Handle(), i, areas_[i].place, text_);
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    return true;
}

void AreaTip::Relay(UINT msg, WPARAM wp, LPARAM lp) {
    if (!tooltip_) {
        if (msg != WM_MOUSEMOVE || text_.empty()) return;
        const POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        bool over = false;
        for (const Area& a : areas_) over = over || PtInRect(&a.place, at);
        if (!over || !MakeTooltip()) return;
    }
    MSG m{};
    m.hwnd = form_.Handle();
    m.message = msg;
    m.wParam = wp;
    m.lParam = lp;
    m.time = static_cast<DWORD>(GetMessageTime());
    const DWORD pos = GetMessagePos();
    m.pt = POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}
