/*
 * Connects a window class of its own to a TextViewState that handles the messages. Create makes
 * the window, fills a state and stores its pointer in the window's extra bytes; TextViewProc reads
 * it from there and deletes the state on WM_NCDESTROY. Before the pointer is stored and after it
 * is cleared, messages go to DefWindowProcW. The methods of TextView reach the same state through
 * StateOf, so text set by a call and text set by WM_SETTEXT both end in Replace.
 */
#include "platform/textview/TextView.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/textview/TextViewState.h"

namespace {

const wchar_t kClassName[] = L"GitterpeilTextView";
// What a multi-line edit control tells screen readers it is.
constexpr LRESULT kEditClassIndex = 65536 + 4;

}  // namespace

LRESULT TextViewState::Handle(UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Paint(dc, ps.rcPaint);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // painted with the text
        case WM_NCPAINT:
            PaintEdge(reinterpret_cast<HRGN>(wp));
            return 0;
        case WM_THEMECHANGED:
            OpenTheme();
            // RDW_FRAME together with RDW_INVALIDATE also brings a WM_NCPAINT, so the edge is
            // drawn anew with the text.
            RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
            return 0;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(text.size());
        case WM_GETTEXT: {
            if (wp == 0 || !lp) return 0;
            // wp counts the terminating null: with 10 characters and wp 5, four are copied, out[4]
            // is the null and 4 is returned.
            const std::size_t n = std::min<std::size_t>(text.size(), wp - 1);
            auto* out = reinterpret_cast<wchar_t*>(lp);
            std::memcpy(out, text.data(), n * sizeof(wchar_t));
            out[n] = L'\0';
            return static_cast<LRESULT>(n);
        }
        case WM_SETTEXT: {
            const wchar_t* in = reinterpret_cast<const wchar_t*>(lp);
            Replace(0, in ? std::wstring_view(in) : std::wstring_view());
            return TRUE;
        }
        case WM_SETFONT:
            SetFont(reinterpret_cast<HFONT>(wp));
            if (LOWORD(lp)) Invalidate();
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font);
        case WM_SIZE:
            UpdateFormat();
            Invalidate();
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTTAB;
        case WM_SETFOCUS:
            focused = true;
            // A message queue has one caret, so it is made on gaining the focus and destroyed on
            // losing it. It starts hidden and is shown once placed.
            CreateCaret(hwnd, nullptr, 1, lineHeight);
            PlaceCaret();
            ShowCaret(hwnd);
            if (anchor != caret) Invalidate();
            return 0;
        case WM_KILLFOCUS:
            focused = false;
            selecting = false;
            DestroyCaret();
            if (anchor != caret) Invalidate();
            return 0;
        case WM_ENABLE:
            RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
            return 0;
        case WM_KEYDOWN:
            KeyDown(wp);
            return 0;
        case WM_CHAR:
            return 0;  // read-only
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            SetCapture(hwnd);
            selecting = true;
            const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            MoveCaret(CharFromPoint(p), (wp & MK_SHIFT) != 0);
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            SelectWordAt(CharFromPoint(p));
            return 0;
        }
        case WM_MOUSEMOVE:
            // While the mouse is captured the point can lie outside the window, so the coordinates
            // are read as signed values.
            if (selecting && GetCapture() == hwnd) MouseTo(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (selecting) {
                // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED back here before
                // it returns. When that message comes without a button release, another window
                // took the capture, and the drag ends too.
                selecting = false;
                if (message == WM_LBUTTONUP) ReleaseCapture();
            }
            return 0;
        case WM_MOUSEWHEEL: {
            UINT perNotch = 3;
            SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
            const int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
            // Worked out in 64 bits, as a negative int times the unsigned perNotch would wrap.
            // With 3 lines a notch, a wheel delta of -240 and topLine 10 give 10 + 6 = 16, which
            // is then held between 0 and LastTopLine().
            const long long top = static_cast<long long>(topLine) - static_cast<long long>(notches) * perNotch;
            ScrollTo(static_cast<std::size_t>(std::clamp<long long>(top, 0, static_cast<long long>(LastTopLine()))));
            PlaceCaret();
            return 0;
        }
        case WM_COPY:
            Copy();
            return 0;
        case EM_GETSEL: {
            const std::size_t from = SelectionStart(), to = SelectionEnd();
            if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(from);
            if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(to);
            // The return value has 16 bits for each end, so positions above 65535 are capped
            // there; the pointers get 32-bit values.
            return MAKELRESULT(std::min<std::size_t>(from, 0xFFFF), std::min<std::size_t>(to, 0xFFFF));
        }
        case EM_SETSEL: {
            // WPARAM is unsigned, so the cast brings back the sign: 0 and -1 select from 0 to the
            // end of the text. Select limits positions past the end.
            const auto at = [this](WPARAM v) {
                const auto i = static_cast<long long>(static_cast<INT_PTR>(v));
                return i < 0 ? text.size() : static_cast<std::size_t>(i);
            };
            Select(at(wp), at(static_cast<WPARAM>(lp)));
            return 0;
        }
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(layout.Count());
        case EM_GETFIRSTVISIBLELINE:
            return static_cast<LRESULT>(topLine);
        case EM_LINEINDEX: {
            const auto line = static_cast<INT_PTR>(wp);
            const std::size_t which = line < 0 ? layout.LineOf(caret, caretAtLineEnd) : static_cast<std::size_t>(line);
            layout.LayOutTo(which);
            return which < layout.LaidOut() ? static_cast<LRESULT>(layout[which].start) : -1;
        }
        case EM_LINEFROMCHAR: {
            const auto pos = static_cast<INT_PTR>(wp);
            return static_cast<LRESULT>(layout.LineOf(pos < 0 ? caret : static_cast<std::size_t>(pos)));
        }
        case EM_SCROLLCARET:
            ShowCaretLine();
            return 0;
        case WM_GETOBJECT:
            // Screen readers are to treat the field as the read-only edit control it stands for.
            if (static_cast<LONG>(lp) == static_cast<LONG>(OBJID_QUERYCLASSNAMEIDX)) return kEditClassIndex;
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wp, lp);
}

namespace {

LRESULT CALLBACK TextViewProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    auto* state = reinterpret_cast<TextViewState*>(GetWindowLongPtrW(hwnd, 0));
    if (message == WM_NCDESTROY && state) {
        // The pointer is cleared before the state is deleted, so that a later StateOf finds null
        // instead of freed memory.
        SetWindowLongPtrW(hwnd, 0, 0);
        delete state;
        return DefWindowProcW(hwnd, message, wp, lp);
    }
    if (!state) return DefWindowProcW(hwnd, message, wp, lp);
    try {
        return state->Handle(message, wp, lp);
    } catch (...) {
        // Nothing may unwind through the system; a field short of memory keeps what it had.
        return DefWindowProcW(hwnd, message, wp, lp);
    }
}

void RegisterTextViewClass() {
    // The static runs the registration once; a failure is remembered as 0, so later calls throw
    // again without another try.
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = TextViewProc;
        // Room for the state pointer at offset 0. The system fills it with zeros, which is the
        // null that TextViewProc tests for.
        wc.cbWndExtra = sizeof(void*);
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc);
    }();
    if (!atom) throw std::runtime_error("Textfeld-Klasse nicht registriert");
}

}  // namespace

TextView::~TextView() {
    // The parent may have destroyed its child already; hwnd_ is not reset when that happens.
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void TextView::Create(HWND parent, int id, const RECT& place, HFONT font, std::wstring_view text) {
    RegisterTextViewClass();
    // The edit styles tell screen readers that this is a read-only, multi-line field.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_MULTILINE | ES_READONLY;
    hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", style, place.left, place.top, place.right - place.left,
                            place.bottom - place.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) throw std::runtime_error("Textfeld konnte nicht erzeugt werden");
    // The unique_ptr owns the state until it is stored: if a step before that throws, the state is
    // freed and the window stays without one until ~TextView destroys it. After release() the
    // window owns it.
    auto state = std::make_unique<TextViewState>(hwnd_);
    state->SetFont(font);
    state->OpenTheme();
    state->text.assign(text);
    SetWindowLongPtrW(hwnd_, 0, reinterpret_cast<LONG_PTR>(state.release()));
}

namespace {
TextViewState* StateOf(HWND hwnd) { return reinterpret_cast<TextViewState*>(GetWindowLongPtrW(hwnd, 0)); }
}  // namespace

void TextView::SetText(std::wstring_view text) { ReplaceTail(0, text); }

// Works on the state directly, not by a message, so an exception from Replace reaches the caller,
// while TextViewProc catches it for WM_SETTEXT. Without a state the call does nothing.
void TextView::ReplaceTail(std::size_t keep, std::wstring_view tail) {
    if (TextViewState* state = hwnd_ ? StateOf(hwnd_) : nullptr) state->Replace(keep, tail);
}

std::size_t TextView::TextLength() const {
    const TextViewState* state = hwnd_ ? StateOf(hwnd_) : nullptr;
    return state ? state->text.size() : 0;
}

std::wstring TextView::Text() const {
    const TextViewState* state = hwnd_ ? StateOf(hwnd_) : nullptr;
    return state ? state->text : std::wstring();
}
