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

COLORREF AsColourRef(Rgb c) { return RGB(c.r, c.g, c.b); }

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

struct FormStyle {
    DWORD style, exStyle;
};

// Single and Dialog cannot be resized; of the title-bar buttons only the
// system menu with its close button (Sizeable: and maximising). The main
// form has the task-bar button.
FormStyle StyleOf(BorderStyle border, bool isMainForm) {
    constexpr DWORD Framed = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;
    FormStyle fs = border == BorderStyle::Single     ? FormStyle{Framed | WS_BORDER, 0}
                   : border == BorderStyle::Sizeable ? FormStyle{Framed | WS_THICKFRAME | WS_MAXIMIZEBOX, 0}
                                                     : FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME |
                                                                     WS_CLIPSIBLINGS,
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

COLORREF Form::TextColour(const ControlLayout& c, bool link) const {
    if (highContrast_) return GetSysColor(link ? COLOR_HOTLIGHT : COLOR_BTNTEXT);
    return AsColourRef(c.font.face ? c.font.colour : layout_.font.colour);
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
            made_.push_back(MakeControlFor(*this, c));
            controls_.push_back(made_.back().get());
        }
    }
    // Windows made first lie on top: the controls in layout order, but the
    // graphic ones in reverse, so that of overlapping pictures the one drawn
    // last lies on top and can paint alone; then the group boxes, beneath
    // their contents.
    std::vector<Control*>& order = zOrder_;
    for (Control* c : controls_)
        if (!c->IsGraphic() && !c->Encloses()) order.push_back(c);
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if ((*it)->IsGraphic()) order.push_back(*it);
    for (Control* c : controls_)
        if (c->Encloses()) order.push_back(c);
    for (Control* c : order) c->CreateWindowIn(hwnd_, FontFor(c->Layout().font));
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
    tips_.ReplaceAreas();
    Application::Instance().Guard([this] { OnDpiChanged(); });
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Form::Destroy() {
    tips_.Destroy();
    if (hwnd_) {
        const HWND h = std::exchange(hwnd_, nullptr);
        DestroyWindow(h);
        for (Control* c : controls_) c->WindowDestroyed();
    }
    scene_.Reset();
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

// --- messages -------------------------------------------------------------------

LRESULT Form::Colour(HDC dc, HWND child) {
    if (const Control* c = Control::Of(child)) SetTextColor(dc, c->TextColour());
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

bool Form::SetCursorFor(HWND child, WORD hitTest, WORD mouseMessage) {
    if (child == hwnd_ || hitTest != HTCLIENT) return false;
    Control* c = Control::Of(child);
    if (!c) return false;
    if (!c->Hint().empty()) tips_.ShowHintOf(*c, mouseMessage);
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

LRESULT Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (layout_.border == BorderStyle::Sizeable && HandleSizing(msg, wp, lp)) return 0;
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
            tips_.Relay(msg, wp, lp);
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
