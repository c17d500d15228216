#include "platform/forms/Form.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/forms/Application.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Text.h"

namespace {

const wchar_t* const FormClass = L"GitterpeilForm";
constexpr int ProgramIconId = 1;  // the program's icon is resource 1

COLORREF ToColorRef(Rgb c) { return RGB(c.r, c.g, c.b); }

bool IsGraphic(const ControlSpec& c) {
    return c.kind == ControlKind::Shape || c.kind == ControlKind::Image || c.kind == ControlKind::Bevel ||
           (c.kind == ControlKind::Label && (c.flags & Transparent));
}

void RegisterFormClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window at WM_NCCREATE
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(ProgramIconId));
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = FormClass;
    RegisterClassExW(&wc);
    registered = true;
}

}  // namespace

Form::Form(const FormSpec& layout) : spec_(layout) {}

Form::~Form() {
    Destroy();
    for (HFONT f : ownedFonts_) DeleteObject(f);
}

void Form::Destroy() {
    if (hwnd_) {
        const HWND h = hwnd_;
        hwnd_ = nullptr;
        SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        DestroyWindow(h);
        items_.clear();
        editProcs_.clear();
    }
    if (tooltip_) DestroyWindow(tooltip_);
    tooltip_ = nullptr;
    ReleaseScene();
}

const ControlSpec* Form::SpecOf(int id) const {
    for (std::size_t i = 0; i < spec_.controlCount; ++i)
        if (spec_.controls[i].id == id) return &spec_.controls[i];
    return nullptr;
}

HWND Form::Item(int id) const {
    for (const auto& [itemId, h] : items_)
        if (itemId == id) return h;
    return nullptr;
}

void Form::Register(Control& control) { controls_[control.Id()] = &control; }

HFONT Form::FontFor(int id) const {
    auto it = fonts_.find(id);
    return it != fonts_.end() ? it->second : nullptr;
}

HFONT Form::MakeFont(const FontSpec& f) {
    const FontSpec& use = f.face ? f : spec_.font;
    // Controls with the same font share one.
    for (const auto& [made, font] : madeFonts_) {
        if (made.face == use.face && made.height == use.height && made.bold == use.bold &&
            made.underline == use.underline)
            return font;
    }
    HFONT font =
        CreateFontW(-use.height, 0, 0, 0, use.bold ? FW_BOLD : FW_NORMAL, FALSE, use.underline, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, use.face);
    ownedFonts_.push_back(font);
    madeFonts_.emplace_back(use, font);
    return font;
}

void Form::Create(bool isMainForm) {
    RegisterFormClass();
    isMainForm_ = isMainForm;
    DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    HWND owner = nullptr;
    if (isMainForm) {
        style |= WS_OVERLAPPED | WS_BORDER;
        exStyle |= WS_EX_APPWINDOW;
    } else {
        style |= WS_POPUP | WS_DLGFRAME;
        exStyle |= WS_EX_DLGMODALFRAME;
        owner = Application::Instance().OwnerWindow();
    }
    RECT r{0, 0, spec_.clientWidth, spec_.clientHeight};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    hwnd_ = CreateWindowExW(exStyle, FormClass, Widen(spec_.caption).c_str(), style, x, y, w, h, owner, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) throw std::runtime_error("Fenster konnte nicht erzeugt werden");
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form::WindowProc));
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(MakeFont(spec_.font)), FALSE);
    CreateControls();
    Application::Instance().AddForm(*this);
    Application::Instance().Guard([this] { LoadWindowData(); });
    Application::Instance().Guard([this] { FormCreate(); });
}

void Form::SetMenu(HMENU menu) {
    ::SetMenu(hwnd_, menu);
    // Keep the client area: the window grows by the menu bar.
    RECT r{0, 0, spec_.clientWidth, spec_.clientHeight};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), menu != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    RECT win;
    GetWindowRect(hwnd_, &win);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int oldH = win.bottom - win.top;
    SetWindowPos(hwnd_, nullptr, win.left, win.top - (h - oldH) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT Form::ClientPlace(const ControlSpec& c) const {
    POINT p{c.left, c.top};
    if (c.groupId) {
        if (const ControlSpec* g = SpecOf(c.groupId)) {
            p.x += g->left;
            p.y += g->top;
        }
    }
    return p;
}

HWND Form::CreateControl(const ControlSpec& c) {
    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | ((c.flags & Hidden) ? 0 : WS_VISIBLE);
    DWORD exStyle = 0;
    switch (c.kind) {
        case ControlKind::Label:
            style |= (c.flags & Transparent) ? SS_OWNERDRAW : (SS_LEFT | SS_NOPREFIX);
            break;
        case ControlKind::LinkLabel:
            style |= SS_LEFT | SS_NOPREFIX | SS_NOTIFY;
            break;
        case ControlKind::Edit:
            cls = L"EDIT";
            style |= ES_AUTOHSCROLL | ((c.flags & UpperCase) ? ES_UPPERCASE : 0);
            exStyle |= WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Memo:
            cls = L"EDIT";
            style |= ES_MULTILINE | ES_READONLY | ES_OEMCONVERT;
            exStyle |= WS_EX_CLIENTEDGE;
            break;
        case ControlKind::CheckBox:
            cls = L"BUTTON";
            style |= BS_AUTOCHECKBOX;
            break;
        case ControlKind::Button:
            cls = L"BUTTON";
            style |= BS_PUSHBUTTON;
            break;
        case ControlKind::GroupBox:
            cls = L"BUTTON";
            style |= BS_GROUPBOX;
            break;
        case ControlKind::Bevel:
        case ControlKind::Shape:
        case ControlKind::Image:
            style |= SS_OWNERDRAW;
            break;
    }
    if (c.tabOrder >= 0 && c.kind != ControlKind::GroupBox) style |= WS_TABSTOP;
    const POINT p = ClientPlace(c);
    HWND h =
        CreateWindowExW(exStyle, cls, Widen(c.text ? c.text : "").c_str(), style, p.x, p.y, c.width, c.height, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), GetModuleHandleW(nullptr), nullptr);
    if (!h) throw std::runtime_error("Steuerelement konnte nicht erzeugt werden");
    items_.emplace_back(c.id, h);
    HFONT font = MakeFont(c.font);
    fonts_[c.id] = font;
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (c.kind == ControlKind::CheckBox && (c.flags & Checked)) SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
    if (c.maxLength > 0) SendMessageW(h, EM_LIMITTEXT, static_cast<WPARAM>(c.maxLength), 0);
    if (c.kind == ControlKind::Edit || c.kind == ControlKind::Memo) {
        // Plain subclassing: the common controls' way keeps its data in a
        // window property, which costs a window-server round trip under Wine
        // on every message the edit gets.
        SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        editProcs_.emplace_back(h, reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                                       h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form::ChildProc))));
    }
    return h;
}

void Form::CreateControls() {
    // The tab key follows the tab order, a group box's controls taking the
    // group box's turn. Windows made first lie on top: the controls in tab
    // order come first, then the others with the later painted on top, and
    // the group boxes last, beneath their contents.
    std::vector<const ControlSpec*> tabbed, others, groups;
    for (std::size_t i = 0; i < spec_.controlCount; ++i) {
        const ControlSpec* c = &spec_.controls[i];
        if (c->kind == ControlKind::GroupBox)
            groups.push_back(c);
        else if (c->tabOrder >= 0)
            tabbed.push_back(c);
        else
            others.insert(others.begin(), c);
    }
    auto key = [this](const ControlSpec* c) {
        const ControlSpec* g = c->groupId ? SpecOf(c->groupId) : nullptr;
        return g ? std::make_pair(g->tabOrder, c->tabOrder) : std::make_pair(c->tabOrder, -1);
    };
    std::stable_sort(tabbed.begin(), tabbed.end(),
                     [&](const ControlSpec* a, const ControlSpec* b) { return key(a) < key(b); });
    for (const ControlSpec* c : tabbed) {
        CreateControl(*c);
        tabSequence_.push_back(c->id);
    }
    for (const ControlSpec* c : others) CreateControl(*c);
    for (const ControlSpec* c : groups) CreateControl(*c);
}

bool Form::HandleTabKey(HWND focused, bool forward) {
    const int focusedId = GetDlgCtrlID(focused);
    const ControlSpec* fs = GetParent(focused) == hwnd_ ? SpecOf(focusedId) : nullptr;
    if (fs && (fs->flags & WantTab)) return false;
    const int n = static_cast<int>(tabSequence_.size());
    if (n == 0) return false;
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (tabSequence_[static_cast<std::size_t>(i)] == focusedId && fs) at = i;
    for (int step = 1; step <= n; ++step) {
        int i = at < 0 ? (forward ? step - 1 : n - step) : (at + (forward ? step : n - step)) % n;
        const HWND h = Item(tabSequence_[static_cast<std::size_t>(i)]);
        if (IsWindowVisible(h) && IsWindowEnabled(h)) {
            ::SetFocus(h);
            return true;
        }
    }
    return true;
}

void Form::ShowHint(int id, const std::string& hint) {
    if (!tooltip_) {
        tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    }
    hints_.push_back(std::make_unique<std::wstring>(Widen(hint)));
    TOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = hwnd_;
    ti.uId = reinterpret_cast<UINT_PTR>(Item(id));
    ti.lpszText = hints_.back()->data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void Form::Show() {
    if (IsWindowVisible(hwnd_)) return;
    ShowWindow(hwnd_, SW_SHOW);
    Application::Instance().Guard([this] { FormShow(); });
}

void Form::Hide() {
    if (!IsWindowVisible(hwnd_)) return;
    ShowWindow(hwnd_, SW_HIDE);
    Application::Instance().Guard([this] { FormHide(); });
}

bool Form::Visible() const { return IsWindowVisible(hwnd_) != FALSE; }

void Form::BringToFront() {
    SetForegroundWindow(hwnd_);
    BringWindowToTop(hwnd_);
    RestoreFocus();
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

void Form::SetEnabled(bool enabled) {
    // A window that is disabled loses its focus; remember where it was.
    if (!enabled) RememberFocus();
    EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}
bool Form::Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }

void Form::SetWindowState(WindowState state) {
    ShowWindow(hwnd_, state == WindowState::Minimized ? SW_MINIMIZE : SW_RESTORE);
}

// The edges of the window in its normal state, also while it is minimised.
static RECT NormalPlace(HWND hwnd) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(hwnd, &wp);
    return wp.rcNormalPosition;
}

int Form::Left() const { return NormalPlace(hwnd_).left; }
int Form::Top() const { return NormalPlace(hwnd_).top; }

void Form::PlaceAt(int left, int top) {
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT Form::ClientRect(const ControlSpec& c) const {
    const POINT p = ClientPlace(c);
    return RECT{p.x, p.y, p.x + c.width, p.y + c.height};
}

bool Form::EnsureScene() {
    if (sceneDc_) return true;
    BITMAPINFO bi = TopDownBitmapInfo(spec_.clientWidth, spec_.clientHeight, 32);
    void* bits = nullptr;
    sceneBitmap_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!sceneBitmap_) return false;
    sceneDc_ = CreateCompatibleDC(nullptr);
    if (!sceneDc_) {
        DeleteObject(sceneBitmap_);
        sceneBitmap_ = nullptr;
        return false;
    }
    sceneOld_ = SelectObject(sceneDc_, sceneBitmap_);
    sceneBits_ = static_cast<std::uint32_t*>(bits);
    SetBkMode(sceneDc_, TRANSPARENT);
    return true;
}

void Form::ReleaseScene() {
    if (!sceneDc_) return;
    SelectObject(sceneDc_, sceneOld_);
    DeleteDC(sceneDc_);
    DeleteObject(sceneBitmap_);
    sceneDc_ = nullptr;
    sceneBitmap_ = nullptr;
    sceneBits_ = nullptr;
    backdrops_.clear();
}

SIZE Form::TextExtent(int id, const std::wstring& text) {
    SIZE size{};
    const bool own = EnsureScene();
    HDC dc = own ? sceneDc_ : GetDC(hwnd_);
    const HGDIOBJ old = SelectObject(dc, FontFor(id));
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    if (!own) ReleaseDC(hwnd_, dc);
    return size;
}

void Form::PaintScene(HDC target, const ControlSpec& c) {
    // The overlapping graphic controls are drawn off screen and copied in one
    // go: fewer calls into the window system, and no flicker.
    const RECT place = ClientRect(c);
    if (!EnsureScene()) {
        FillRect(target, &place, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    const std::size_t index = static_cast<std::size_t>(&c - spec_.controls);  // c is an entry of the table
    if (c.kind == ControlKind::Image && index < spec_.controlCount) {
        // A picture changes far more often than what lies beneath it: that
        // is kept from the first paint.
        Backdrop& backdrop = BackdropOf(c.id);
        if (backdrop.valid) {
            CopyArea(backdrop.pixels, place, false);
        } else {
            FillRect(sceneDc_, &place, GetSysColorBrush(COLOR_BTNFACE));
            PaintGraphics(sceneDc_, place, 0, index);
            GdiFlush();
            CopyArea(backdrop.pixels, place, true);
            backdrop.valid = true;
        }
        PaintGraphics(sceneDc_, place, index, spec_.controlCount);
    } else {
        FillRect(sceneDc_, &place, GetSysColorBrush(COLOR_BTNFACE));
        PaintGraphics(sceneDc_, place, 0, spec_.controlCount);
    }
    BitBlt(target, 0, 0, c.width, c.height, sceneDc_, place.left, place.top, SRCCOPY);
}

Form::Backdrop& Form::BackdropOf(int id) {
    for (Backdrop& b : backdrops_)
        if (b.id == id) return b;
    backdrops_.push_back(Backdrop{id, false, {}});
    return backdrops_.back();
}

void Form::GraphicsChanged() {
    for (Backdrop& b : backdrops_) b.valid = false;
}

void Form::CopyArea(std::vector<std::uint32_t>& pixels, const RECT& place, bool save) {
    // The part of the place inside the client area, row by row.
    const int x0 = std::max<int>(place.left, 0), x1 = std::min<int>(place.right, spec_.clientWidth);
    const int y0 = std::max<int>(place.top, 0), y1 = std::min<int>(place.bottom, spec_.clientHeight);
    if (x0 >= x1 || y0 >= y1) return;
    const std::size_t width = static_cast<std::size_t>(x1 - x0);
    if (save) pixels.resize(width * static_cast<std::size_t>(y1 - y0));
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row =
            sceneBits_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(spec_.clientWidth) + x0;
        std::uint32_t* kept = pixels.data() + static_cast<std::size_t>(y - y0) * width;
        if (save)
            std::copy(row, row + width, kept);
        else
            std::copy(kept, kept + width, row);
    }
}

void Form::RepaintGraphic(int id) {
    const ControlSpec* c = SpecOf(id);
    const HWND h = Item(id);
    if (!c || !h || !IsWindowVisible(h)) return;
    HDC dc = GetDC(h);
    if (!dc) return;
    PaintScene(dc, *c);
    ReleaseDC(h, dc);
}

void Form::CopyPicture(const Picture& picture, const RECT& place, const RECT& area) {
    // Every pixel of the picture but those of its bottom-left colour, into
    // the scene, inside the area being painted.
    if (picture.Empty() || !sceneBits_) return;
    GdiFlush();
    const Rgb key = picture.Pixel(0, picture.Height() - 1);
    const int x0 = std::max<int>(area.left, place.left), x1 = std::min<int>(area.right, place.left + picture.Width());
    const int y0 = std::max<int>(area.top, place.top), y1 = std::min<int>(area.bottom, place.top + picture.Height());
    for (int y = std::max(y0, 0); y < std::min(y1, spec_.clientHeight); ++y) {
        std::uint32_t* row = sceneBits_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(spec_.clientWidth);
        for (int x = std::max(x0, 0); x < std::min(x1, spec_.clientWidth); ++x) {
            const Rgb p = picture.Pixel(x - place.left, y - place.top);
            if (p.r == key.r && p.g == key.g && p.b == key.b) continue;
            row[x] = (static_cast<std::uint32_t>(p.r) << 16) | (static_cast<std::uint32_t>(p.g) << 8) | p.b;
        }
    }
}

void Form::PaintGraphics(HDC dc, const RECT& area, std::size_t from, std::size_t to) {
    // Graphic controls are painted in table order, each over the ones
    // before it, so overlapping ones look the same from every window.
    for (std::size_t i = from; i < to && i < spec_.controlCount; ++i) {
        const ControlSpec& c = spec_.controls[i];
        if (!IsGraphic(c) || (c.flags & Hidden)) continue;
        const POINT p = ClientPlace(c);
        const RECT place{p.x, p.y, p.x + c.width, p.y + c.height};
        RECT overlap;
        if (!IntersectRect(&overlap, &place, &area)) continue;
        switch (c.kind) {
            case ControlKind::Shape: {
                const int d = std::min(c.width, c.height);
                const int x = place.left + (c.width - d) / 2, y = place.top + (c.height - d) / 2;
                const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
                const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
                Ellipse(dc, x, y, x + d, y + d);
                SelectObject(dc, oldBrush);
                SelectObject(dc, oldPen);
                break;
            }
            case ControlKind::Bevel: {
                RECT top{place.left, place.top, place.right, place.top + 1};
                RECT below{place.left, place.top + 1, place.right, place.top + 2};
                FillRect(dc, &top, GetSysColorBrush(COLOR_BTNSHADOW));
                FillRect(dc, &below, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
                break;
            }
            case ControlKind::Label: {
                const std::wstring text = Widen(WindowText(Item(c.id)));
                const HGDIOBJ oldFont = SelectObject(dc, FontFor(c.id));
                SetTextColor(dc, ToColorRef(c.font.face ? c.font.color : spec_.font.color));
                RECT r = place;
                DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                          DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
                SelectObject(dc, oldFont);
                break;
            }
            case ControlKind::Image: {
                auto it = controls_.find(c.id);
                if (it == controls_.end()) break;
                if (const Picture* picture = it->second->GraphicPicture()) CopyPicture(*picture, place, area);
                break;
            }
            default:
                break;
        }
    }
}

LRESULT Form::OnColor(HDC dc, HWND child) {
    const ControlSpec* c = SpecOf(GetDlgCtrlID(child));
    const Rgb colour = (c && c->font.face) ? c->font.color : spec_.font.color;
    SetTextColor(dc, ToColorRef(colour));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void Form::OnClose() {
    if (!isMainForm_) {
        Hide();
        return;
    }
    // Whatever the close event fails to do, the program still ends.
    Application::Instance().Guard([this] { FormClose(); });
    DestroyWindow(hwnd_);
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND: {
            const int id = LOWORD(wp);
            if (lp == 0) {
                if (OnMenuCommand) Application::Instance().Guard([&] { OnMenuCommand(id); });
                return 0;
            }
            auto it = controls_.find(id);
            if (it != controls_.end()) {
                Control* control = it->second;
                Application::Instance().Guard([&] { control->HandleCommand(HIWORD(wp)); });
            }
            return 0;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return OnColor(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
        case WM_DRAWITEM: {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            if (const ControlSpec* c = SpecOf(static_cast<int>(dis->CtlID))) PaintScene(dis->hDC, *c);
            return TRUE;
        }
        case WM_SYSCOLORCHANGE:
            GraphicsChanged();
            break;
        case WM_SETCURSOR: {
            const HWND child = reinterpret_cast<HWND>(wp);

            if (child != hwnd_ && LOWORD(lp) == HTCLIENT) {
                const ControlSpec* c = SpecOf(GetDlgCtrlID(child));
                if (c && (c->flags & HandCursor)) {
                    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
                    return TRUE;
                }
            }
            break;
        }
        case WM_ACTIVATE:
            if (LOWORD(wp) == WA_INACTIVE) {
                RememberFocus();
            } else if (lastFocus_ && IsWindow(lastFocus_) && !IsIconic(hwnd_)) {
                ::SetFocus(lastFocus_);
                return 0;
            }
            break;
        case WM_CLOSE:
            OnClose();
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
    auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || self->hwnd_ != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->HandleMessage(msg, wp, lp);
}

LRESULT CALLBACK Form::ChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    WNDPROC own = nullptr;
    if (self) {
        for (const auto& [h, proc] : self->editProcs_) {
            if (h == hwnd) own = proc;
        }
    }
    if (!own) return DefWindowProcW(hwnd, msg, wp, lp);
    const LRESULT result = CallWindowProcW(own, hwnd, msg, wp, lp);
    if (msg == WM_KEYUP) {
        auto it = self->controls_.find(GetDlgCtrlID(hwnd));
        if (it != self->controls_.end()) {
            Control* control = it->second;
            Application::Instance().Guard([&] { control->HandleKeyUp(wp); });
        }
    }
    return result;
}
