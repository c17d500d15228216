#include "platform/forms/Form.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <stdexcept>

#include "platform/forms/Application.h"
#include "platform/forms/Control.h"
#include "platform/forms/Dpi.h"
#include "platform/forms/ScreenPlace.h"
#include "platform/forms/Text.h"

namespace {

const wchar_t* const FormClass = L"GitterpeilForm";
constexpr int ProgramIconId = 1;  // the program's icon is resource 1

COLORREF ToColorRef(Rgb c) { return RGB(c.r, c.g, c.b); }

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// "MS Sans Serif" is a bitmap face, drawn in a few sizes made for 96 dpi:
// above, a larger size is not made and the text stays at about its 96-dpi
// size. Its scalable twin takes its place there; 96 dpi keeps the original.
const wchar_t* FaceAt(const wchar_t* face, UINT dpi) {
    return dpi > 96 && wcscmp(face, L"MS Sans Serif") == 0 ? L"Microsoft Sans Serif" : face;
}

bool SameStyle(const FontStyle& a, const FontStyle& b) {
    return a.face == b.face && a.height == b.height && a.bold == b.bold && a.underline == b.underline;
}

// A plain control for a layout entry that the form's code does not use.
std::unique_ptr<Control> MakeControl(Form& form, const ControlLayout& c) {
    switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::LinkLabel:
            return std::make_unique<Label>(form, c.id);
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
    }
    return nullptr;
}

struct FormStyle {
    DWORD style, exStyle;
};

// Neither border can be resized; of the title-bar buttons only the system
// menu with its close button. The main form has the task-bar button.
FormStyle StyleOf(BorderStyle border, bool isMainForm) {
    FormStyle fs = border == BorderStyle::Single
                       ? FormStyle{WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_BORDER | WS_CLIPSIBLINGS, 0}
                       : FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_CLIPSIBLINGS,
                                   WS_EX_DLGMODALFRAME};
    if (isMainForm) fs.exStyle |= WS_EX_APPWINDOW;
    return fs;
}

}  // namespace

Form::Form(const FormLayout& layout) : layout_(layout) {}

Form::~Form() { Destroy(); }

// --- what the form is made of -------------------------------------------------

const ControlLayout& Form::LayoutOf(int id) const {
    for (std::size_t i = 0; i < layout_.controlCount; ++i)
        if (layout_.controls[i].id == id) return layout_.controls[i];
    throw std::logic_error("no such control in the layout");
}

void Form::Register(Control& control) { declared_.push_back(&control); }

int Form::Scale(int length96) const { return Scaled(length96, dpi_); }

RECT Form::PlaceOf(const ControlLayout& c) const {
    int left = c.left, top = c.top;
    if (c.groupId) {
        const ControlLayout& group = LayoutOf(c.groupId);
        left += group.left;
        top += group.top;
    }
    // The edges are scaled, not the sizes, so that neighbours stay neighbours.
    return RECT{Scale(left), Scale(top), Scale(left + c.width), Scale(top + c.height)};
}

SIZE Form::ClientSize() const { return SIZE{Scale(layout_.clientWidth), Scale(layout_.clientHeight)}; }

SIZE Form::WindowSize() const {
    const SIZE client = ClientSize();
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
    return WindowSizeForClient(client.cx, client.cy, style, exStyle, hasMenu_, dpi_);
}

HFONT Form::FontFor(const FontStyle& style) {
    const FontStyle& use = style.face ? style : layout_.font;
    // Controls with the same font share one.
    for (const auto& [made, font] : fonts_)
        if (SameStyle(made, use)) return font.Get();
    FontHandle font(CreateFontW(-Scale(use.height), 0, 0, 0, use.bold ? FW_BOLD : FW_NORMAL, FALSE, use.underline,
                                FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, FaceAt(use.face, dpi_)));
    const HFONT handle = font.Get();
    fonts_.emplace_back(use, std::move(font));
    return handle;
}

COLORREF Form::TextColour(const ControlLayout& c) const {
    if (highContrast_) return GetSysColor(c.kind == ControlKind::LinkLabel ? COLOR_HOTLIGHT : COLOR_BTNTEXT);
    return ToColorRef(c.font.face ? c.font.color : layout_.font.color);
}

// --- making the window ----------------------------------------------------------

void Form::Create(bool isMainForm) {
    static const ATOM formClass = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &Form::WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        // At the system's dpi; a window on a monitor of another scale gets
        // its own sizes (UseIcons).
        wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(ProgramIconId));
        wc.hIconSm = static_cast<HICON>(LoadImageW(wc.hInstance, MAKEINTRESOURCEW(ProgramIconId), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                   LR_SHARED));
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = FormClass;
        return RegisterClassExW(&wc);
    }();
    if (!formClass) throw std::runtime_error("Fensterklasse konnte nicht angemeldet werden");
    isMainForm_ = isMainForm;
    const FormStyle fs = StyleOf(layout_.border, isMainForm);
    const HWND owner = isMainForm ? nullptr : Application::Instance().OwnerWindow();

    // Centred on the screen at the system's dpi; the window then tells the
    // dpi of the monitor it is really on.
    dpi_ = SystemDpi();
    // The menu bar comes with the window, which is made at its final size.
    MakeMenu();
    const SIZE client = ClientSize();
    const SIZE size = WindowSizeForClient(client.cx, client.cy, fs.style, fs.exStyle, hasMenu_, dpi_);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
    CreateWindowExW(fs.exStyle, FormClass, Cp1252ToUtf16(layout_.caption).c_str(), fs.style, x, y, size.cx, size.cy,
                    owner, menu_, GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw std::runtime_error("Fenster konnte nicht erzeugt werden");
    const UINT actual = WindowDpi(hwnd_);
    if (actual != dpi_) {
        dpi_ = actual;
        // The window is still bare: only its size changes.
        const SIZE resized = WindowSize();
        SetWindowPos(hwnd_, nullptr, 0, 0, resized.cx, resized.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(layout_.font)), FALSE);
    if (dpi_ != SystemDpi()) UseIcons();
    ReadAccessSettings();
    MakeControls();
    Application::Instance().AddForm(*this);
    Application::Instance().Guard([this] { LoadWindowData(); });
    Application::Instance().Guard([this] { OnCreate(); });
}

void Form::MakeControls() {
    for (std::size_t i = 0; i < layout_.controlCount; ++i) {
        const ControlLayout& c = layout_.controls[i];
        const auto declared = std::find_if(declared_.begin(), declared_.end(),
                                           [&](const Control* d) { return &d->Layout() == &c; });
        if (declared != declared_.end()) {
            controls_.push_back(*declared);
        } else {
            made_.push_back(MakeControl(*this, c));
            controls_.push_back(made_.back().get());
        }
    }
    // Windows made first lie on top: the controls in layout order, but the
    // graphic ones in reverse, so that of overlapping pictures the one drawn
    // last lies on top and can paint alone; then the group boxes, beneath
    // their contents.
    std::vector<Control*>& order = zOrder_;
    for (Control* c : controls_)
        if (!c->IsGraphic() && c->Layout().kind != ControlKind::GroupBox) order.push_back(c);
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if ((*it)->IsGraphic()) order.push_back(*it);
    for (Control* c : controls_)
        if (c->Layout().kind == ControlKind::GroupBox) order.push_back(c);
    for (Control* c : order) {
        c->font_ = FontFor(c->Layout().font);
        c->CreateWindowIn(hwnd_);
    }
    // The tab key follows the tab order, a group box's controls taking the
    // group box's turn.
    auto turn = [this](const Control* c) {
        const ControlLayout& l = c->Layout();
        return l.groupId ? std::make_pair(LayoutOf(l.groupId).tabOrder, l.tabOrder) : std::make_pair(l.tabOrder, -1);
    };
    for (Control* c : controls_)
        if (c->TakesTab()) tabOrder_.push_back(c);
    std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                     [&](const Control* a, const Control* b) { return turn(a) < turn(b); });
}

void Form::UseIcons() {
    // Dialog-framed windows show no icon.
    if (!isMainForm_) return;
    const auto load = [this](int widthMetric, int heightMetric) {
        return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIconId), IMAGE_ICON,
                                             SystemMetric(widthMetric, dpi_), SystemMetric(heightMetric, dpi_), 0));
    };
    IconHandle big(load(SM_CXICON, SM_CYICON)), small(load(SM_CXSMICON, SM_CYSMICON));
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.Get()));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.Get()));
    bigIcon_ = std::move(big);
    smallIcon_ = std::move(small);
}

void Form::UseDpi(UINT dpi) {
    if (dpi == dpi_) return;
    dpi_ = dpi;
    UseIcons();
    std::vector<std::pair<FontStyle, FontHandle>> oldFonts = std::move(fonts_);
    fonts_.clear();
    scene_.Reset();
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(layout_.font)), FALSE);
    for (Control* c : controls_) c->Relayout(FontFor(c->Layout().font));
    // The old fonts go once no control uses them any more.
    oldFonts.clear();
    Application::Instance().Guard([this] { OnDpiChanged(); });
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Form::Destroy() {
    if (tooltip_) DestroyWindow(tooltip_);
    tooltip_ = nullptr;
    if (hwnd_) {
        const HWND h = std::exchange(hwnd_, nullptr);
        DestroyWindow(h);
        for (Control* c : controls_) c->window_ = nullptr;
    }
    scene_.Reset();
}

void Form::MakeMenu() {
    if (layout_.menuCount == 0) return;
    menu_ = CreateMenu();
    HMENU popup = nullptr;
    std::vector<ACCEL> keys;
    for (std::size_t i = 0; i < layout_.menuCount; ++i) {
        const MenuEntry& e = layout_.menu[i];
        const std::wstring text = MenuTextOf(e);
        switch (e.kind) {
            case MenuEntry::Popup:
                popup = CreatePopupMenu();
                AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
                break;
            case MenuEntry::Command:
                AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(e.id), text.c_str());
                break;
            case MenuEntry::Item:
                AppendMenuW(popup, MF_STRING | (e.grayed ? MF_GRAYED : 0u), static_cast<UINT_PTR>(e.id), text.c_str());
                break;
        }
        if (e.ctrlKey) keys.push_back(ACCEL{FCONTROL | FVIRTKEY, e.ctrlKey, static_cast<WORD>(e.id)});
    }
    if (!keys.empty()) menuKeys_.Reset(CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size())));
    hasMenu_ = true;
}

void Form::EnableMenuCommand(int id, bool enabled) {
    if (!menu_) return;
    EnableMenuItem(menu_, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    // An item of a popup is drawn when the popup opens; only a command of
    // the bar itself needs the bar drawn again (which costs a frame change).
    for (std::size_t i = 0; i < layout_.menuCount; ++i)
        if (layout_.menu[i].id == id && layout_.menu[i].kind == MenuEntry::Command) DrawMenuBar(hwnd_);
}

bool Form::TranslateMenuKey(MSG& msg) {
    if (!menuKeys_) return false;
    // Copying and cutting belong to a field with selected text, as in any
    // field, whatever command the menu gives those keys.
    if (msg.message == WM_KEYDOWN && (msg.wParam == 'C' || msg.wParam == 'X')) {
        const Control* focused = GetParent(msg.hwnd) == hwnd_ ? Control::Of(msg.hwnd) : nullptr;
        const auto* field = dynamic_cast<const Edit*>(focused);
        if (field && field->HasSelection()) return false;
    }
    return TranslateAcceleratorW(hwnd_, menuKeys_.Get(), &msg) != 0;
}

// --- showing, hiding, placing ---------------------------------------------------

void Form::Show() {
    if (IsWindowVisible(hwnd_)) return;
    ShowWindow(hwnd_, SW_SHOW);
    // Painted at once, before the show event puts the focus (and with it the
    // caret, which every paint would have to hide and show again) into a
    // field: first the form with its graphic controls, labels and buttons in
    // the form's own paint, whose device context covers the controls' places
    // too (each control's own paint costs a device context of its own), then
    // the other controls (the fields, with their frames).
    paintControlsWithForm_ = true;
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_NOCHILDREN);
    paintControlsWithForm_ = false;
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Application::Instance().Guard([this] { OnShow(); });
}

void Form::Hide() {
    if (!IsWindowVisible(hwnd_)) return;
    // The owner of a modal form is enabled before the form goes, so that
    // the system hands the activation back to it.
    if (modalOwner_) modalOwner_->SetEnabled(true);
    ShowWindow(hwnd_, SW_HIDE);
    Application::Instance().Guard([this] { OnHide(); });
}

bool Form::Visible() const { return IsWindowVisible(hwnd_) != FALSE; }

void Form::ShowModal(Form& owner) {
    if (Visible()) return;
    // Owned by the window it stands over, so that it stays above it.
    SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner.Handle()));
    owner.SetEnabled(false);
    modalOwner_ = &owner;
    Show();
    BringToFront();
    MSG msg;
    while (Visible()) {
        const BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0) {
            // The program ends: the outer loop is to hear it too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (r == -1) break;
        if (!TranslateModalKey(msg)) Application::Instance().Dispatch(msg);
    }
    Hide();
    modalOwner_ = nullptr;
    SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Application::Instance().OwnerWindow()));
    owner.SetEnabled(true);
    owner.BringToFront();
}

bool Form::TranslateModalKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE)) return false;
    if (!msg.hwnd || GetAncestor(msg.hwnd, GA_ROOT) != hwnd_) return false;
    const Control* focused = Control::Of(msg.hwnd);
    Application::Instance().DropKeyUp(msg.wParam);
    if (msg.wParam == VK_ESCAPE) {
        Application::Instance().Guard([this] { OnEscapeKey(); });
    } else if (focused && focused->Layout().kind == ControlKind::Button) {
        SendMessageW(msg.hwnd, BM_CLICK, 0, 0);
    } else {
        Application::Instance().Guard([this] { OnEnterKey(); });
    }
    return true;
}

void Form::BringToFront() {
    SetForegroundWindow(hwnd_);
    BringWindowToTop(hwnd_);
    RestoreFocus();
}

void Form::SetEnabled(bool enabled) {
    // A window that is disabled loses its focus; remember where it was.
    if (!enabled) RememberFocus();
    EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

bool Form::Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }

void Form::SetWindowState(WindowState state) {
    ShowWindow(hwnd_, state == WindowState::Minimized ? SW_MINIMIZE : SW_RESTORE);
}

namespace {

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

// --- focus and the tab key ------------------------------------------------------------

bool Form::HandleTabKey(HWND focused, bool forward) {
    Control* current = GetParent(focused) == hwnd_ ? Control::Of(focused) : nullptr;
    if (current && (current->Layout().flags & WantTab)) return false;
    const int n = static_cast<int>(tabOrder_.size());
    if (n == 0) return false;
    const auto found = std::find(tabOrder_.begin(), tabOrder_.end(), current);
    const int at = found == tabOrder_.end() ? -1 : static_cast<int>(found - tabOrder_.begin());
    for (int step = 1; step <= n; ++step) {
        const int i = at < 0 ? (forward ? step - 1 : n - step) : (at + (forward ? step : n - step)) % n;
        const HWND h = tabOrder_[static_cast<std::size_t>(i)]->Handle();
        if (IsWindowVisible(h) && IsWindowEnabled(h)) {
            ::SetFocus(h);
            return true;
        }
    }
    return true;
}

void Form::RememberFocus() {
    const HWND f = GetFocus();
    if (f && GetParent(f) == hwnd_) lastFocus_ = f;
}

// Like a dialog: the focus comes back to the control that had it.
void Form::RestoreFocus() {
    if (!lastFocus_ || !IsWindow(lastFocus_) || IsIconic(hwnd_) || !IsWindowEnabled(hwnd_)) return;
    if (GetActiveWindow() != hwnd_) return;
    const HWND f = GetFocus();
    if (!f || (f != lastFocus_ && GetParent(f) != hwnd_)) ::SetFocus(lastFocus_);
}

// --- tips -----------------------------------------------------------------------

void Form::ShowTipOf(Control& control, WORD mouseMessage) {
    // The tooltip window is made when the mouse first rests on a control
    // with a tip, not while the program starts.
    if (!tooltip_) {
        tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        if (!tooltip_) return;
    }
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = hwnd_;
    ti.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    ti.lpszText = const_cast<wchar_t*>(control.hint_.c_str());
    if (!control.tipAdded_) {
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        control.tipAdded_ = true;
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
}

void Form::HintChanged(Control& control) {
    if (!tooltip_ || !control.tipAdded_) return;
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = hwnd_;
    ti.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    ti.lpszText = const_cast<wchar_t*>(control.hint_.c_str());
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

// --- messages -------------------------------------------------------------------

LRESULT Form::Colour(HDC dc, HWND child) {
    if (const Control* c = Control::Of(child)) SetTextColor(dc, TextColour(c->Layout()));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

bool Form::SetCursorFor(HWND child, WORD hitTest, WORD mouseMessage) {
    if (child == hwnd_ || hitTest != HTCLIENT) return false;
    Control* c = Control::Of(child);
    if (!c) return false;
    if (!c->hint_.empty()) ShowTipOf(*c, mouseMessage);
    if (!(c->Layout().flags & HandCursor)) return false;
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
    return true;
}

void Form::Close() {
    if (!isMainForm_) {
        Hide();
        return;
    }
    // Whatever the close event fails to do, the program still ends.
    Application::Instance().Guard([this] { OnClose(); });
    DestroyWindow(hwnd_);
}

void Form::PaintWithControls() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (dc) {
        // A control of a standard class measures its clipping from the
        // origin of the device context it is given, so it paints into one of
        // its own size (as large as the largest), which is then copied into
        // place.
        const auto placeOf = [this](const Control& c) {
            RECT r;
            GetWindowRect(c.Handle(), &r);
            MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        SIZE largest{0, 0};
        for (const Control* c : zOrder_) {
            if (!c->PaintsWholeOnPrint() || c->IsGraphic()) continue;
            const RECT r = placeOf(*c);
            largest.cx = std::max<LONG>(largest.cx, r.right - r.left);
            largest.cy = std::max<LONG>(largest.cy, r.bottom - r.top);
        }
        MemoryDc printed(CreateCompatibleDC(dc));
        BitmapHandle bitmap(printed ? CreateCompatibleBitmap(dc, largest.cx, largest.cy) : nullptr);
        const HGDIOBJ old = bitmap ? SelectObject(printed.Get(), bitmap.Get()) : nullptr;
        // From the bottom of the window order up, as the screen stacks them.
        for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it) {
            Control& c = **it;
            if (!IsWindowVisible(c.Handle())) continue;
            if (c.IsGraphic()) {
                scene_.Paint(dc, c, true);
            } else if (c.PaintsWholeOnPrint() && bitmap) {
                const RECT r = placeOf(c);
                const RECT whole{0, 0, r.right - r.left, r.bottom - r.top};
                FillRect(printed.Get(), &whole, GetSysColorBrush(COLOR_BTNFACE));
                SendMessageW(c.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(printed.Get()), PRF_CLIENT);
                BitBlt(dc, r.left, r.top, whole.right, whole.bottom, printed.Get(), 0, 0, SRCCOPY);
            } else {
                continue;
            }
            // What the control would paint is on the screen now.
            RedrawWindow(c.Handle(), nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME | RDW_NOCHILDREN);
        }
        if (old) SelectObject(printed.Get(), old);
    }
    EndPaint(hwnd_, &ps);
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT:
            if (!paintControlsWithForm_) break;
            PaintWithControls();
            return 0;
        case WM_COMMAND:
            if (lp == 0) {
                if (OnMenuCommand) Application::Instance().Guard([&] { OnMenuCommand(LOWORD(wp)); });
            } else if (Control* c = Control::Of(reinterpret_cast<HWND>(lp))) {
                Application::Instance().Guard([&] { c->HandleCommand(HIWORD(wp)); });
            }
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return Colour(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
        case WM_DRAWITEM: {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            if (const Control* c = Control::Of(dis->hwndItem)) c->DrawItem(dis->hDC);
            return TRUE;
        }
        case WM_SYSCOLORCHANGE:
            scene_.Changed();
            break;
        case WM_SETTINGCHANGE:
            AccessSettingsChanged();
            break;
        case WM_ENTERMENULOOP:
        case WM_EXITMENULOOP:
            MenuModeChanged(msg == WM_ENTERMENULOOP);
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            Application::Instance().Guard([&] { OnMouseMessage(msg, wp, lp); });
            break;
        case WM_SETCURSOR:
            if (SetCursorFor(reinterpret_cast<HWND>(wp), LOWORD(lp), HIWORD(lp))) return TRUE;
            break;
        case WM_ACTIVATE:
            if (LOWORD(wp) == WA_INACTIVE) {
                RememberFocus();
                ShowKeyboardCues(false);
            } else if (lastFocus_ && IsWindow(lastFocus_) && !IsIconic(hwnd_)) {
                ::SetFocus(lastFocus_);
                return 0;
            }
            break;
        case WM_DPICHANGED: {
            const RECT* suggested = reinterpret_cast<const RECT*>(lp);
            UseDpi(HIWORD(wp));
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, Width(*suggested), Height(*suggested),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_CLOSE:
            Close();
            return 0;
        case WM_DESTROY:
            if (isMainForm_) PostQuitMessage(0);
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        // The form's object travels with the window from its first message on.
        auto* self = static_cast<Form*>(reinterpret_cast<const CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_ = hwnd;
        ScaleNonClientArea(hwnd);
    }
    auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || self->hwnd_ != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->HandleMessage(msg, wp, lp);
}
