/*
 * Feeds one tooltip window from two sides. A control with a hint becomes a tool that subclasses
 * its window, so only its first mouse message is passed on by hand; an area is a bare rectangle of
 * the form, so its mouse messages have to come through Relay. An area's tool id is its index in
 * areas_, which ties adding, moving and retexting together. Whichever path needs the window first
 * creates it, and areas_ and text_ keep what was set before then for MakeTooltip to register.
 */
#include "platform/forms/FormTips.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/forms/Control.h"
#include "platform/forms/ControlHost.h"
#include "platform/forms/Text.h"

namespace {

// An area's tool: a rectangle of the form's client area, numbered by the area.
TOOLINFOW AreaTool(HWND form, std::size_t area, const RECT& place, std::wstring& text) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = form;
    ti.uId = area;
    ti.rect = place;
    ti.lpszText = text.data();
    return ti;
}

// A control's tool: its window, whose mouse messages the tooltip hears itself.
TOOLINFOW ControlTool(HWND form, const Control& control) {
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    // With TTF_IDISHWND the id is a window handle and the whole window is the tool, so no
    // rectangle is set.
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = form;
    ti.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    ti.lpszText = const_cast<wchar_t*>(control.Hint().c_str());
    return ti;
}

}  // namespace

void FormTips::Destroy() {
    // The form's window owns this popup, and Windows destroys owned windows with their owner, so
    // the handle may already be dead here.
    if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
    tooltip_ = nullptr;
    // A tooltip made later starts without tools; an entry left here would keep ShowHintOf from
    // adding its control again.
    hinted_.clear();
}

bool FormTips::MakeTooltip() {
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form_.Handle(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!tooltip_) return false;
    // A maximum width makes the tip break its lines at "\r\n"; no line is as
    // wide as the screen, so none is broken anywhere else.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    // Registers the areas gathered so far; AddArea itself adds those that come once the window
    // exists.
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        TOOLINFOW ti = AreaTool(form_.Handle(), i, areas_[i].place, text_);
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    return true;
}

// --- a control's hint ----------------------------------------------------------

void FormTips::ShowHintOf(const Control& control, WORD mouseMessage) {
    if (!tooltip_ && !MakeTooltip()) return;
    if (std::find(hinted_.begin(), hinted_.end(), &control) != hinted_.end()) return;
    TOOLINFOW ti = ControlTool(form_.Handle(), control);
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    hinted_.push_back(&control);
    // From now on the tooltip hears the control's mouse messages itself;
    // this first one it is told.
    MSG msg{};
    msg.hwnd = control.Handle();
    msg.message = mouseMessage;
    GetCursorPos(&msg.pt);
    POINT client = msg.pt;
    ScreenToClient(control.Handle(), &client);
    msg.lParam = MAKELPARAM(client.x, client.y);
    msg.time = static_cast<DWORD>(GetMessageTime());
    SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void FormTips::HintChanged(const Control& control) {
    if (!tooltip_ || std::find(hinted_.begin(), hinted_.end(), &control) == hinted_.end()) return;
    TOOLINFOW ti = ControlTool(form_.Handle(), control);
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

// --- one text over areas ---------------------------------------------------------

void FormTips::AddArea(std::vector<const Control*> controls) {
    // Placed with the first text: before it there is no tip to place.
    areas_.push_back(Area{std::move(controls), RECT{}});
    if (tooltip_) {
        TOOLINFOW ti = AreaTool(form_.Handle(), areas_.size() - 1, areas_.back().place, text_);
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

void FormTips::SetAreaText(const std::string& text) {
    // Stored even without a tooltip: Relay tests it before making one, and MakeTooltip registers
    // the areas with it.
    text_ = Cp1252ToUtf16(text);
    ReplaceAreas();
    if (!tooltip_) return;
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        TOOLINFOW ti = AreaTool(form_.Handle(), i, areas_[i].place, text_);
        SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

void FormTips::ReplaceAreas() {
    for (std::size_t i = 0; i < areas_.size(); ++i) {
        Area& a = areas_[i];
        // UnionRect ignores an empty rectangle, so the first control sets the place and the others
        // widen it: (10,10,30,30) and (20,5,50,25) give (10,5,50,30). An area with no controls
        // stays empty and is never hit.
        a.place = RECT{};
        for (const Control* c : a.controls) {
            RECT r{};
            if (!GetWindowRect(c->Handle(), &r)) continue;
            MapWindowPoints(nullptr, form_.Handle(), reinterpret_cast<POINT*>(&r), 2);
            UnionRect(&a.place, &a.place, &r);
        }
        if (tooltip_) {
            TOOLINFOW ti = AreaTool(form_.Handle(), i, a.place, text_);
            SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
        }
    }
}

void FormTips::Relay(UINT msg, WPARAM wp, LPARAM lp) {
    if (!tooltip_) {
        // Until the window exists, only a move over an area while there is a text may create it;
        // afterwards every message is passed on.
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
    // The cursor's screen position when the message was posted, packed like an lParam, hence the
    // same signed macros.
    const DWORD pos = GetMessagePos();
    m.pt = POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}
