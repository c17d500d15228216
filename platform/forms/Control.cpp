/*
 * Ties the form's control objects to their Win32 windows. A control first registers with its host,
 * and CreateWindowIn makes its window later; a process-wide list then leads from a window handle
 * back to the object, for Of and for the subclass procedure. Text is Windows-1252 on the program's
 * side and UTF-16 at the window. Graphic controls paint through the host: it is asked to paint the
 * scene, and DrawInScene adds a control's own part.
 */
#include "platform/forms/Control.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/Handles.h"
#include "platform/forms/Application.h"
#include "platform/forms/ControlHost.h"
#include "platform/forms/Text.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The control of each control window of the process (a few dozen). Kept
// here rather than in the window's user data, whose setting costs a
// window-server round trip for every control a form makes.
using ControlWindowList = std::vector<std::pair<HWND, Control*>>;

// Built at first use and changed without a lock, so controls are to be made, looked up and
// destroyed on one thread.
ControlWindowList& ControlWindows() {
    static ControlWindowList windows;
    return windows;
}

ControlWindowList::iterator EntryOf(HWND hwnd) {
    auto& windows = ControlWindows();
    return std::find_if(windows.begin(), windows.end(), [hwnd](const auto& entry) { return entry.first == hwnd; });
}

}  // namespace

// Register receives an object whose derived part is not built yet: a virtual call made from there
// would reach only Control's own version.
Control::Control(ControlHost& host, int id) : host_(host), layout_(host.LayoutOf(id)) { host_.Register(*this); }

Control::~Control() { WindowDestroyed(); }

// Forgets the window without destroying it. A second call finds window_ null and returns, so the
// destructor may follow an earlier call. The entry goes only if it still names this control,
// because CreateWindowIn may have handed the same handle value to another one.
void Control::WindowDestroyed() {
    if (!window_) return;
    const auto entry = EntryOf(window_);
    if (entry != ControlWindows().end() && entry->second == this) ControlWindows().erase(entry);
    window_ = nullptr;
}

RECT Control::Place() const { return host_.PlaceOf(layout_); }

void Control::MoveTo(const RECT& r) {
    SetWindowPos(window_, nullptr, r.left, r.top, Width(r), Height(r), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Gives nullptr for a window that is not in the list, so callers can pass handles of foreign
// windows.
Control* Control::Of(HWND hwnd) {
    const auto entry = EntryOf(hwnd);
    return entry != ControlWindows().end() && entry->second->window_ == hwnd ? entry->second : nullptr;
}

HWND Control::MakeWindow(HWND parent, const RECT& r, DWORD visibility) {
    const WindowKind kind = KindOfWindow();
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | kind.style | visibility;
    if (TakesTab()) style |= WS_TABSTOP;
    // For a child window the menu parameter carries the control's id, which its WM_COMMAND
    // messages bring back to the parent.
    return CreateWindowExW(kind.exStyle, kind.windowClass, host_.WindowTextOf(layout_).c_str(),
                           style, r.left, r.top, Width(r), Height(r), parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout_.id)), GetModuleHandleW(nullptr),
                           nullptr);
}

// The font is stored before MakeWindow runs because an override may already need it, as Memo's
// does. If no window comes about, the exception leaves window_ null and the list unchanged.
void Control::CreateWindowIn(HWND parent, HFONT font) {
    font_ = font;
    window_ = MakeWindow(parent, Place(), HiddenByLayout() ? 0 : WS_VISIBLE);
    if (!window_) throw std::runtime_error("Steuerelement konnte nicht erzeugt werden");
    const auto entry = EntryOf(window_);
    // Windows may give out a handle value again. An entry still present for it is taken over,
    // which keeps the list at one entry for each handle.
    if (entry != ControlWindows().end()) {
        entry->second = this;
    } else {
        ControlWindows().emplace_back(window_, this);
    }
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    TakeInitialState();
    // The limit holds for what the user types, not for text set by the program. A layout value of
    // 0 leaves the class's own limit in place.
    if (layout_.maxLength > 0) SendMessageW(window_, EM_LIMITTEXT, static_cast<WPARAM>(layout_.maxLength), 0);
    if (HearsOwnMessages()) {
        // Plain subclassing: the common controls' way keeps its data in a
        // window property, which costs a window-server round trip under Wine
        // on every message the control gets.
        framed_ = (GetWindowLongPtrW(window_, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) != 0;
        // The class's former procedure is kept, as OwnMessages passes messages on to it.
        classProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Control::OwnMessages)));
    }
}

void Control::Relayout(HFONT font) {
    font_ = font;
    RECT r = Place();
    // Only the width is measured; the height stays the layout's. With a left edge of 10 and a text
    // 57 pixels wide, the right edge becomes 67.
    if (layout_.flags & AutoSize) {
        // The width follows the text in the new font.
        HDC dc = host_.MeasuringDc();
        const std::wstring text = Cp1252ToUtf16(Text());
        SIZE size{};
        const SelectedObject selected(dc, font_);
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        r.right = r.left + size.cx;
    }
    SetWindowPos(window_, nullptr, r.left, r.top, Width(r), Height(r), SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
}

LRESULT CALLBACK Control::OwnMessages(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Control* self = Of(hwnd);
    // Messages can still arrive after WindowDestroyed has removed the entry, or before classProc_
    // is stored; the default procedure answers those.
    if (!self || !self->classProc_) return DefWindowProcW(hwnd, msg, wp, lp);
    // A control without a frame has no non-client area to paint; letting the
    // system do it anyway costs a device context and its visible region.
    if (msg == WM_NCPAINT && !self->framed_) return 0;
    // The class handles the key first, so a key-up handler already sees the control's state after
    // it. Guard reports an exception from the handler instead of letting it pass through the
    // window procedure.
    const LRESULT result = CallWindowProcW(self->classProc_, hwnd, msg, wp, lp);
    if (msg == WM_KEYUP) Application::Instance().Guard([&] { self->HandleKeyUp(wp); });
    return result;
}

void Control::DrawItem(HDC dc) const { host_.PaintScene(dc, *this); }

COLORREF Control::TextColour() const { return host_.TextColour(layout_, false); }

bool Control::Enabled() const { return IsWindowEnabled(window_) != FALSE; }
void Control::SetEnabled(bool enabled) { EnableWindow(window_, enabled ? TRUE : FALSE); }
void Control::SetFocus() { ::SetFocus(window_); }

std::string Control::Text() const {
    const int n = GetWindowTextLengthW(window_);
    // One character more for the terminating null. The reported length may exceed the real one, so
    // the text is then cut to the number of characters copied; a failed read gives an empty text.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(window_, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return Utf16ToCp1252(text);
}

void Control::SetText(const std::string& text) { SetWindowTextW(window_, Cp1252ToUtf16(text).c_str()); }

void Control::SetName(const std::string& name) {
    // The STATIC class would paint the control at once; the system's own
    // handling only keeps the text and tells screen readers.
    DefWindowProcW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Cp1252ToUtf16(name).c_str()));
}

void Control::SetHint(const std::string& hint) {
    hint_ = Cp1252ToUtf16(hint);
    host_.HintChanged(*this);
}

// The new control has registered with the form but has no window until CreateWindowIn is called. A
// kind without a case here yields nullptr.
std::unique_ptr<Control> MakeControlFor(ControlHost& form, const ControlLayout& c) {
    switch (c.kind) {
        case ControlKind::Label:
            return std::make_unique<Label>(form, c.id);
        case ControlKind::LinkLabel:
            return std::make_unique<LinkLabel>(form, c.id);
        case ControlKind::Edit:
            return std::make_unique<Edit>(form, c.id);
        case ControlKind::Memo:
            return std::make_unique<Memo>(form, c.id);
        case ControlKind::CheckBox:
            return std::make_unique<CheckBox>(form, c.id);
        case ControlKind::Button:
            return std::make_unique<Button>(form, c.id);
        case ControlKind::GroupBox:
            return std::make_unique<GroupBox>(form, c.id);
        case ControlKind::Bevel:
            return std::make_unique<Bevel>(form, c.id);
        case ControlKind::Shape:
            return std::make_unique<Shape>(form, c.id);
        case ControlKind::Image:
            return std::make_unique<Image>(form, c.id);
        case ControlKind::Pixels:
            return std::make_unique<PixelView>(form, c.id);
    }
    return nullptr;
}

// --- Label ------------------------------------------------------------------

void Label::SetCaption(const std::string& text) {
    if (Layout().flags & AutoSize) {
        // Resized before the text changes, so that the label paints its new
        // text at its new size; moving a window is costly, so only when the
        // width changes.
        const std::wstring wide = Cp1252ToUtf16(text);
        HDC dc = host_.MeasuringDc();
        SIZE size{};
        {
            // The inner scope puts the measuring context's old font back before the label is
            // resized.
            const SelectedObject selected(dc, Font());
            GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        }
        RECT r;
        // Read before the resize, as the uncovered strip is worked out from the old extent.
        GetWindowRect(Handle(), &r);
        const int width = Width(r);
        if (size.cx != width) {
            // Nothing is redrawn or copied by the move itself, otherwise the old text would appear
            // at the new size. That also leaves the area a narrower label gives up unpainted.
            SetWindowPos(
                Handle(), nullptr, 0, 0, size.cx, Height(r),
                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS | SWP_NOSENDCHANGING);
            if (size.cx < width) {
                // The label paints itself with its new text below; only the
                // strip a narrower label leaves uncovered needs painting by
                // what lies beneath it.
                MapWindowPoints(nullptr, host_.Handle(), reinterpret_cast<POINT*>(&r), 2);
                // A label from 100 to 180 that shrinks to a width of 50 leaves the strip from 150
                // to 180 to be painted.
                r.left += size.cx;
                RedrawWindow(host_.Handle(), &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            }
        }
    }
    SetText(text);
    // A label drawn by the form is part of the pictures' backdrops.
    if (IsGraphic()) host_.SceneChanged();
}

void Label::HandleCommand(WORD code) {
    if (code == STN_CLICKED && OnClick) OnClick();
}

Control::WindowKind Label::KindOfWindow() const {
    // Owner drawing keeps the STATIC class from filling the background itself; the parent is asked
    // to have the item drawn instead.
    if (Layout().flags & Transparent) return {L"STATIC", SS_OWNERDRAW, 0};
    // A label's '&' is its mark for Alt only when the layout says so.
    return {L"STATIC", (Layout().flags & Mnemonic) ? DWORD{SS_LEFT} : DWORD{SS_LEFT | SS_NOPREFIX}, 0};
}

COLORREF LinkLabel::TextColour() const { return host_.TextColour(Layout(), true); }

// Draws straight into the given context, without the host's scene that Control::DrawItem uses, so
// it has to fill the background itself before the text.
void LinkLabel::DrawItem(HDC dc) const {
    // As a left-aligned STATIC draws its text.
    RECT r;
    GetClientRect(Handle(), &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    const std::wstring text = Cp1252ToUtf16(Layout().text);
    const SelectedObject selected(dc, Font());
    SetTextColor(dc, TextColour());
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX);
}

// The background mode is left as the context has it, so the caller decides whether the letters lie
// transparently over the scene. DT_NOCLIP lets a text wider than the place run on instead of being
// cut.
void Label::DrawInScene(HDC dc, const PixelCanvas&, const RECT& place, const RECT&) const {
    const std::wstring text = Cp1252ToUtf16(Text());
    const SelectedObject selected(dc, Font());
    SetTextColor(dc, TextColour());
    RECT r = place;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

// --- Edit, Memo ---------------------------------------------------------------

Control::WindowKind Edit::KindOfWindow() const {
    // Without ES_AUTOHSCROLL the field would take no more text than fits its width.
    return {L"EDIT", ES_AUTOHSCROLL | ((Layout().flags & UpperCase) ? DWORD{ES_UPPERCASE} : 0), WS_EX_CLIENTEDGE};
}

// Reads the window as Control::Text does but converts with the exact variant, so callers must be
// ready for a result without a value.
std::optional<std::string> Edit::ExactText() const {
    const int n = GetWindowTextLengthW(Handle());
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(Handle(), text.data(), n + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return Utf16ToCp1252Exact(text);
}

int Edit::SelStart() const {
    DWORD start = 0, end = 0;
    // The positions are fetched through pointers because the message's return value packs them
    // into 16 bits each. They count UTF-16 units; with nothing selected, both are the caret's
    // position.
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

bool Edit::HasSelection() const {
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start != end;
}

void Edit::HandleKeyUp(WPARAM key) {
    if (OnKeyUp) OnKeyUp(key);
}

// The text view makes the window in place of the base class, so KindOfWindow and the visibility
// passed in play no part here. A layout without a text starts empty.
HWND Memo::MakeWindow(HWND parent, const RECT& place, DWORD) {
    view_.Create(parent, Layout().id, place, Font(), Cp1252ToUtf16(Layout().text ? Layout().text : ""));
    return view_.Handle();
}

// --- CheckBox, Button -----------------------------------------------------------

bool CheckBox::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::TakeInitialState() {
    // The qualified name is the layout's flag, not the method of this class. The message is sent
    // directly, so the initial state raises no OnClick.
    if (Layout().flags & ::Checked) SendMessageW(Handle(), BM_SETCHECK, BST_CHECKED, 0);
}

// BM_SETCHECK sends no BN_CLICKED, so OnClick is called here, as for a click by the user. An
// unchanged state returns early and stays silent, which also ends a chain of handlers that set the
// same value again.
void CheckBox::SetChecked(bool checked) {
    if (Checked() == checked) return;
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (OnClick) OnClick();
}

void CheckBox::HandleCommand(WORD code) {
    if (code == BN_CLICKED && OnClick) OnClick();
}

void Button::HandleCommand(WORD code) {
    if (code == BN_CLICKED && OnClick) OnClick();
}

// --- graphic controls -------------------------------------------------------

void Bevel::DrawInScene(HDC dc, const PixelCanvas&, const RECT& place, const RECT&) const {
    // Two lines, shadow over highlight, each half the rule's height.
    const int line = std::max(1, Height(place) / 2);
    // At a height of 5 each line is 5 / 2 = 2 pixels high: shadow in rows 0 and 1, highlight in
    // rows 2 and 3, and row 4 stays as it was.
    const RECT shadow{place.left, place.top, place.right, place.top + line};
    const RECT highlight{place.left, place.top + line, place.right, place.top + 2 * line};
    FillRect(dc, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(dc, &highlight, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
}

void Shape::DrawInScene(HDC dc, const PixelCanvas&, const RECT& place, const RECT&) const {
    // The largest circle that fits, centred: a place 20 wide and 14 high gives d = 14, moved right
    // by (20 - 14) / 2 = 3 and down by 0.
    const int d = std::min(Width(place), Height(place));
    const int x = place.left + (Width(place) - d) / 2, y = place.top + (Height(place) - d) / 2;
    // The outline is one layout pixel wide, at every scale.
    const bool contrast = host_.HighContrast();
    // Declared before the selections below so that it is destroyed after them: a pen must be out
    // of the context before it is deleted. PS_INSIDEFRAME keeps a thicker outline within the
    // circle's bounds.
    const Owned<HPEN, &handles::DeleteGdiObject<HPEN>> outline(
        CreatePen(PS_INSIDEFRAME, host_.Scale(1), contrast ? GetSysColor(COLOR_WINDOWTEXT) : RGB(0, 0, 0)));
    const SelectedObject brush(dc, contrast ? GetSysColorBrush(COLOR_WINDOW) : GetStockObject(WHITE_BRUSH));
    // If the pen could not be made, the stock black pen stands in, one pixel wide at any scale.
    const SelectedObject pen(dc, outline ? static_cast<HGDIOBJ>(outline.Get()) : GetStockObject(BLACK_PEN));
    Ellipse(dc, x, y, x + d, y + d);
}

// The picture goes into the canvas's pixels, not through the device context, and the area to be
// painted is passed along.
void Image::DrawInScene(HDC, const PixelCanvas& canvas, const RECT& place, const RECT& area) const {
    CopyPicture(canvas, picture_, place, area, host_.HighContrast());
}

// Paints at once through the window's own context rather than waiting for WM_PAINT. Before the
// window exists, or while it is hidden, there is nothing to do.
void Image::Repaint() {
    if (!Handle() || !IsWindowVisible(Handle())) return;
    WindowDc dc(Handle());
    if (dc) host_.PaintScene(dc.Get(), *this);
}
