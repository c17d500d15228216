#include "platform/textview/TextView.h"

#include <oleacc.h>
#include <windowsx.h>
#include <usp10.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/textview/LineBreaking.h"

namespace {

const wchar_t kClassName[] = L"GitterpeilTextView";
// What a multi-line edit control tells screen readers it is.
constexpr LRESULT kEditClassIndex = 65536 + 4;
constexpr DWORD kScriptFlags = SSA_LINK | SSA_FALLBACK | SSA_GLYPHS | SSA_TAB;
// Break opportunities are found this many characters before a change too,
// as the rules look at the characters before a place.
constexpr std::size_t kBreakContext = 64;
constexpr std::size_t kBreakBlock = 4096;

// One shaped run of text, freed with its owner.
class ShapedRun {
public:
    ShapedRun(HDC dc, const wchar_t* text, std::size_t count, SCRIPT_TABDEF* tabs) {
        if (count == 0) return;
        const int n = static_cast<int>(count);
        if (FAILED(ScriptStringAnalyse(dc, text, n, n + n / 2 + 16, -1, kScriptFlags, -1, nullptr, nullptr, nullptr,
                                       tabs, nullptr, &ssa_)))
            ssa_ = nullptr;
    }
    ~ShapedRun() {
        if (ssa_) ScriptStringFree(&ssa_);
    }
    ShapedRun(const ShapedRun&) = delete;
    ShapedRun& operator=(const ShapedRun&) = delete;
    SCRIPT_STRING_ANALYSIS Get() const { return ssa_; }
    int Width() const {
        const SIZE* size = ssa_ ? ScriptString_pSize(ssa_) : nullptr;
        return size ? size->cx : 0;
    }

private:
    SCRIPT_STRING_ANALYSIS ssa_ = nullptr;
};

// The system's average character width of a font (as dialog units use it).
int AverageCharWidth(HDC dc) {
    static const wchar_t alphabet[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    SIZE size{};
    GetTextExtentPoint32W(dc, alphabet, 52, &size);
    return std::max<int>(1, (size.cx / 26 + 1) / 2);
}

struct Line {
    std::size_t start;
    std::size_t length;  // without the line break
    std::size_t ending;  // characters of the line break: 0 wrapped or last line, 1 LF, 2 CR LF, 3 CR CR LF
};

}  // namespace

struct TextView::State : TextMeasure {
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    std::wstring text;

    // Measuring: a memory DC with the font, like the edit control's own.
    HDC measureDc = nullptr;
    HGDIOBJ measureOldFont = nullptr;
    SCRIPT_TABDEF tabs{};
    int lineHeight = 16;
    int averageWidth = 7;
    RECT format{};  // where the lines go, inside the client area
    std::array<std::int16_t, 65536> charWidth{};

    // Lines laid out so far, from the start of the text.
    std::vector<Line> lines;
    std::size_t layoutEnd = 0;  // where the next line begins
    bool laidOutAll = false;
    std::size_t paragraphEnd = 0;  // end of the paragraph being laid out (before its line break)
    bool paragraphEndKnown = false;

    // Rough widths summed from the start, and break opportunities, both
    // valid up to a place in the text.
    std::vector<long long> roughSums{0};
    std::vector<std::uint8_t> breaks;
    std::size_t breaksValid = 0;

    std::size_t topLine = 0;
    std::size_t anchor = 0, caret = 0;
    bool caretAtLineEnd = false;  // a caret at a wrap shown at the end of the upper line
    bool focused = false;
    bool selecting = false;

    HTHEME theme = nullptr;

    ~State() override {
        if (theme) CloseThemeData(theme);
        if (measureDc) {
            SelectObject(measureDc, measureOldFont);
            DeleteDC(measureDc);
        }
    }

    // --- measuring -------------------------------------------------------
    void SetFont(HFONT font) {
        this->font = font;
        if (!measureDc) {
            measureDc = CreateCompatibleDC(nullptr);
            if (!measureDc) throw std::runtime_error("Textfeld ohne Zeichenfläche");
            measureOldFont = SelectObject(measureDc, font);
        } else {
            SelectObject(measureDc, font);
        }
        TEXTMETRICW tm{};
        GetTextMetricsW(measureDc, &tm);
        lineHeight = std::max<int>(1, tm.tmHeight);
        averageWidth = AverageCharWidth(measureDc);
        tabs = SCRIPT_TABDEF{0, averageWidth, nullptr, 0};
        charWidth.fill(-1);
        UpdateFormat();
    }

    // The edit control's margins: half an average character on each side
    // for a TrueType font, inside the one-pixel inset of the sunken edge.
    void UpdateFormat() {
        RECT client;
        GetClientRect(hwnd, &client);
        TEXTMETRICW tm{};
        GetTextMetricsW(measureDc, &tm);
        int margin = 0;
        if (tm.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) {
            const int width = client.right - client.left;
            if (width >= averageWidth * 3) margin = averageWidth / 2;
        }
        format = client;
        format.left += 1 + margin;
        format.right -= 1 + margin;
        if (client.bottom - client.top >= lineHeight + 2) {
            format.top += 1;
            format.bottom -= 1;
        }
        const int visible = std::max(1, static_cast<int>(format.bottom - format.top) / lineHeight);
        format.bottom = format.top + visible * lineHeight;
        format.right = std::max<LONG>(format.right, format.left + averageWidth);
        ForgetLayoutFrom(0);
    }
    int FormatWidth() const { return format.right - format.left; }
    std::size_t VisibleLines() const {
        return static_cast<std::size_t>(std::max<LONG>(1, (format.bottom - format.top) / lineHeight));
    }

    int Width(std::size_t start, std::size_t count) override {
        return ShapedRun(measureDc, text.data() + start, count, &tabs).Width();
    }
    void CharWidths(std::size_t start, std::size_t count, std::vector<int>& widths) override {
        widths.assign(count, 0);
        ShapedRun run(measureDc, text.data() + start, count, &tabs);
        if (run.Get()) ScriptStringGetLogicalWidths(run.Get(), widths.data());
    }
    int RoughCharWidth(wchar_t c) {
        std::int16_t& w = charWidth[c];
        if (w < 0) {
            INT width = averageWidth;
            if (c == L'\t')
                width = averageWidth * 8;
            else
                GetCharWidth32W(measureDc, c, c, &width);
            w = static_cast<std::int16_t>(std::clamp(width, 0, 32767));
        }
        return w;
    }
    long long RoughWidth(std::size_t start, std::size_t count) override {
        const std::size_t end = start + count;
        while (roughSums.size() <= end) {
            const std::size_t i = roughSums.size() - 1;
            roughSums.push_back(roughSums.back() + RoughCharWidth(text[i]));
        }
        return roughSums[end] - roughSums[start];
    }
    bool BreakBefore(std::size_t pos) override {
        while (breaksValid <= pos) FindBreaks(pos);
        return breaks[pos] != 0;
    }
    // Break opportunities from breaksValid on, for the paragraph around it,
    // a block at a time (a paragraph may be very long).
    void FindBreaks(std::size_t pos) {
        breaks.resize(text.size() + 1, 0);
        std::size_t from = breaksValid;
        std::size_t contextStart = from;
        while (contextStart > 0 && from - contextStart < kBreakContext && text[contextStart - 1] != L'\n')
            --contextStart;
        std::size_t end = std::min(text.size(), std::max(pos, from) + kBreakBlock);
        const std::size_t lineBreak = text.find_first_of(L"\r\n", from);
        if (lineBreak != std::wstring::npos && lineBreak < end) end = lineBreak;
        if (end <= from) {
            // A line break: no opportunity inside it.
            breaks[from] = 0;
            breaksValid = from + 1;
            return;
        }
        std::vector<SCRIPT_LOGATTR> attributes(end - contextStart);
        SCRIPT_ANALYSIS analysis{};
        analysis.eScript = SCRIPT_UNDEFINED;
        ScriptBreak(text.data() + contextStart, static_cast<int>(end - contextStart), &analysis, attributes.data());
        // The last few of a block that stops inside a paragraph lack what follows them.
        const bool cut = end < text.size() && text[end] != L'\r' && text[end] != L'\n';
        const std::size_t trusted = cut && end - from > kBreakContext ? end - kBreakContext : end;
        for (std::size_t i = from; i < trusted; ++i) breaks[i] = attributes[i - contextStart].fSoftBreak;
        breaksValid = trusted;
    }

    // --- layout ----------------------------------------------------------
    // Forgets every line of the paragraph that contains `pos` and after it.
    void ForgetLayoutFrom(std::size_t pos) {
        std::size_t keepLines = lines.size();
        while (keepLines > 0) {
            const Line& before = lines[keepLines - 1];
            if (before.ending != 0 && before.start + before.length + before.ending <= pos) break;
            --keepLines;
        }
        lines.resize(keepLines);
        layoutEnd = keepLines ? lines.back().start + lines.back().length + lines.back().ending : 0;
        laidOutAll = false;
        paragraphEndKnown = false;
        if (roughSums.size() > pos + 1) roughSums.resize(pos + 1);
        const std::size_t breakFrom = pos > kBreakContext ? pos - kBreakContext : 0;
        breaksValid = std::min(breaksValid, breakFrom);
    }

    // Lays out lines until `line` exists or the text has ended.
    void LayOutTo(std::size_t line) {
        while (lines.size() <= line && !laidOutAll) LayOutOne();
    }
    // Lays out lines until the one holding `pos` exists.
    void LayOutToChar(std::size_t pos) {
        while (!laidOutAll && layoutEnd <= pos) LayOutOne();
    }
    void LayOutOne() {
        const std::size_t start = layoutEnd;
        if (!paragraphEndKnown) {
            std::size_t end = start;
            while (end < text.size() && text[end] != L'\n' && !(text[end] == L'\r' && end + 1 < text.size() &&
                                                                  text[end + 1] == L'\n'))
                ++end;
            paragraphEnd = end;
            paragraphEndKnown = true;
        }
        // The line break as the edit control reads it: LF, CR LF or CR CR LF.
        std::size_t end = paragraphEnd, ending = 0;
        if (end < text.size()) {
            if (text[end] == L'\n') {
                ending = 1;
            } else if (end > start && text[end - 1] == L'\r') {
                --end;
                ending = 3;
            } else {
                ending = 2;
            }
        }
        const std::size_t length = WrappedLineLength(*this, start, end, FormatWidth());
        if (start + length < end) {
            lines.push_back({start, length, 0});
            layoutEnd = start + length;
            return;
        }
        lines.push_back({start, length, ending});
        layoutEnd = end + ending;
        paragraphEndKnown = false;
        if (ending == 0) laidOutAll = true;
    }
    std::size_t LineCount() {
        LayOutTo(SIZE_MAX - 1);
        return lines.size();
    }
    // The line a position is on; at a wrap, the lower line unless the caret was put at the upper line's end.
    std::size_t LineOf(std::size_t pos, bool atLineEnd = false) {
        LayOutToChar(pos);
        auto it = std::upper_bound(lines.begin(), lines.end(), pos,
                                   [](std::size_t p, const Line& l) { return p < l.start; });
        std::size_t line = it == lines.begin() ? 0 : static_cast<std::size_t>(it - lines.begin()) - 1;
        if (atLineEnd && line > 0 && lines[line].start == pos && lines[line - 1].ending == 0) --line;
        return line;
    }

    // --- positions -------------------------------------------------------
    int XOf(std::size_t line, std::size_t pos) {
        const Line& l = lines[line];
        if (pos <= l.start || l.length == 0) return format.left;
        ShapedRun run(measureDc, text.data() + l.start, l.length, &tabs);
        int x = 0;
        if (!run.Get()) return format.left;
        if (pos - l.start >= l.length)
            x = run.Width();
        else
            ScriptStringCPtoX(run.Get(), static_cast<int>(pos - l.start), FALSE, &x);
        return format.left + x;
    }
    std::size_t CharAt(std::size_t line, int x) {
        const Line& l = lines[line];
        if (l.length == 0 || x <= format.left) return l.start;
        ShapedRun run(measureDc, text.data() + l.start, l.length, &tabs);
        if (!run.Get() || x - format.left >= run.Width()) return l.start + l.length;
        int cp = 0, trailing = 0;
        ScriptStringXtoCP(run.Get(), x - format.left, &cp, &trailing);
        return l.start + std::min<std::size_t>(l.length, static_cast<std::size_t>(cp + trailing));
    }
    std::size_t CharFromPoint(POINT p) {
        long row = (p.y - format.top) / lineHeight;
        if (p.y < format.top) row = -1;
        long long line = static_cast<long long>(topLine) + row;
        if (line < 0) line = 0;
        LayOutTo(static_cast<std::size_t>(line));
        line = std::min<long long>(line, static_cast<long long>(lines.size()) - 1);
        return CharAt(static_cast<std::size_t>(line), p.x);
    }

    // --- view ------------------------------------------------------------
    void Invalidate() { InvalidateRect(hwnd, nullptr, TRUE); }
    void ScrollTo(std::size_t line) {
        if (line == topLine) return;
        topLine = line;
        Invalidate();
    }
    void ShowCaretLine() {
        const std::size_t line = LineOf(caret, caretAtLineEnd);
        const std::size_t visible = VisibleLines();
        if (line < topLine)
            ScrollTo(line);
        else if (line >= topLine + visible)
            ScrollTo(line - visible + 1);
        PlaceCaret();
    }
    void PlaceCaret() {
        if (!focused) return;
        const std::size_t line = LineOf(caret, caretAtLineEnd);
        const long row = static_cast<long>(line) - static_cast<long>(topLine);
        SetCaretPos(XOf(line, caret), format.top + row * lineHeight);
    }
    void Select(std::size_t newAnchor, std::size_t newCaret, bool atLineEnd = false) {
        newAnchor = std::min(newAnchor, text.size());
        newCaret = std::min(newCaret, text.size());
        const bool hadSelection = anchor != caret;
        anchor = newAnchor;
        caret = newCaret;
        caretAtLineEnd = atLineEnd;
        if (hadSelection || anchor != caret) Invalidate();
        ShowCaretLine();
    }
    void MoveCaret(std::size_t pos, bool extend, bool atLineEnd = false) {
        Select(extend ? anchor : pos, pos, atLineEnd);
    }

    void ResetView() {
        anchor = caret = 0;
        caretAtLineEnd = false;
        topLine = 0;
        PlaceCaret();
    }
    void Replace(std::size_t keep, std::wstring_view tail) {
        keep = std::min(keep, text.size());
        // Lines on screen that stay need no paint.
        const std::size_t oldTop = topLine;
        ForgetLayoutFrom(keep);
        const std::size_t firstChanged = lines.size();
        text.resize(keep);
        text.append(tail);
        const bool selectionShown = anchor != caret && focused;
        ResetView();
        if (oldTop != 0 || selectionShown) {
            Invalidate();
        } else if (firstChanged < VisibleLines()) {
            RECT changed;
            GetClientRect(hwnd, &changed);
            changed.top = format.top + static_cast<LONG>(firstChanged) * lineHeight;
            InvalidateRect(hwnd, &changed, TRUE);
        }
    }

    // --- input -----------------------------------------------------------
    std::size_t WordLeft(std::size_t pos) {
        if (pos == 0) return 0;
        std::size_t at = pos - 1;
        while (at > 0 && (text[at] == L'\n' || text[at] == L'\r')) --at;
        while (at > 0 && !BreakBefore(at) && text[at - 1] != L'\n') --at;
        return at;
    }
    std::size_t WordRight(std::size_t pos) {
        std::size_t at = pos;
        if (at >= text.size()) return text.size();
        if (text[at] == L'\r' || text[at] == L'\n') {
            while (at < text.size() && (text[at] == L'\r' || text[at] == L'\n')) ++at;
            return at;
        }
        ++at;
        while (at < text.size() && text[at] != L'\r' && text[at] != L'\n' && !BreakBefore(at)) ++at;
        return at;
    }
    void KeyDown(WPARAM key) {
        const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
        switch (key) {
            case VK_LEFT: {
                if (!shift && anchor != caret) {
                    MoveCaret(std::min(anchor, caret), false);
                    break;
                }
                std::size_t pos = control ? WordLeft(caret) : caret > 0 ? caret - 1 : 0;
                if (!control && pos > 0 && text[pos] == L'\n' && text[pos - 1] == L'\r') --pos;
                MoveCaret(pos, shift);
                break;
            }
            case VK_RIGHT: {
                if (!shift && anchor != caret) {
                    MoveCaret(std::max(anchor, caret), false);
                    break;
                }
                std::size_t pos = control ? WordRight(caret) : std::min(text.size(), caret + 1);
                if (!control && pos < text.size() && text[pos] == L'\n' && text[pos - 1] == L'\r') ++pos;
                MoveCaret(pos, shift);
                break;
            }
            case VK_UP:
            case VK_DOWN:
            case VK_PRIOR:
            case VK_NEXT: {
                const std::size_t line = LineOf(caret, caretAtLineEnd);
                const long step = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -long(VisibleLines())
                                                                                          : long(VisibleLines());
                long long target = static_cast<long long>(line) + step;
                if (target < 0) target = 0;
                LayOutTo(static_cast<std::size_t>(target));
                target = std::min<long long>(target, static_cast<long long>(lines.size()) - 1);
                if (key == VK_PRIOR || key == VK_NEXT) {
                    long long top = static_cast<long long>(topLine) + step;
                    const long long last = std::max<long long>(0, static_cast<long long>(LineCount()) -
                                                                      static_cast<long long>(VisibleLines()));
                    ScrollTo(static_cast<std::size_t>(std::clamp<long long>(top, 0, last)));
                }
                MoveCaret(CharAt(static_cast<std::size_t>(target), XOf(line, caret)), shift);
                break;
            }
            case VK_HOME:
                if (control) {
                    MoveCaret(0, shift);
                } else {
                    MoveCaret(lines[LineOf(caret, caretAtLineEnd)].start, shift);
                }
                break;
            case VK_END:
                if (control) {
                    MoveCaret(text.size(), shift);
                } else {
                    const Line& l = lines[LineOf(caret, caretAtLineEnd)];
                    MoveCaret(l.start + l.length, shift, l.ending == 0);
                }
                break;
            case VK_INSERT:
                if (control) Copy();
                break;
            case 'A':
                if (control) Select(0, text.size());
                break;
            case 'C':
                if (control) Copy();
                break;
            default:
                break;
        }
    }
    void Copy() {
        const std::size_t from = std::min(anchor, caret), to = std::max(anchor, caret);
        if (from == to || !OpenClipboard(hwnd)) return;
        EmptyClipboard();
        const std::size_t bytes = (to - from + 1) * sizeof(wchar_t);
        if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            if (auto* copy = static_cast<wchar_t*>(GlobalLock(memory))) {
                std::memcpy(copy, text.data() + from, bytes - sizeof(wchar_t));
                copy[to - from] = L'\0';
                GlobalUnlock(memory);
                if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
            } else {
                GlobalFree(memory);
            }
        }
        CloseClipboard();
    }
    void SelectWordAt(std::size_t pos) {
        const Line& l = lines[LineOf(pos)];
        const std::size_t end = l.start + l.length;
        std::size_t from = std::min(pos, end), to = std::min(pos + 1, end);
        while (from > l.start && !BreakBefore(from)) --from;
        while (to < end && !BreakBefore(to)) ++to;
        Select(from, to);
    }
    void MouseTo(POINT p) {
        // Dragging above or below the field scrolls it a line at a time.
        if (p.y < format.top && topLine > 0) {
            ScrollTo(topLine - 1);
        } else if (p.y >= format.bottom) {
            LayOutTo(topLine + VisibleLines());
            if (topLine + VisibleLines() < lines.size()) ScrollTo(topLine + 1);
        }
        MoveCaret(CharFromPoint(p), true);
    }

    // --- painting --------------------------------------------------------
    void Paint(HDC dc, const RECT& area) {
        // The parent gives text and background colours, as to a read-only edit control.
        auto background = reinterpret_cast<HBRUSH>(
            SendMessageW(GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
        if (!background) {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            background = GetSysColorBrush(COLOR_BTNFACE);
        }
        if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        FillRect(dc, &area, background);
        IntersectClipRect(dc, format.left, format.top, format.right, format.bottom);
        const HGDIOBJ oldFont = SelectObject(dc, font);
        const std::size_t visible = VisibleLines();
        LayOutTo(topLine + visible);
        const std::size_t from = std::min(anchor, caret), to = std::max(anchor, caret);
        for (std::size_t i = topLine; i < lines.size() && i < topLine + visible; ++i) {
            const Line& l = lines[i];
            const int y = format.top + static_cast<int>(i - topLine) * lineHeight;
            if (y >= area.bottom || y + lineHeight <= area.top || l.length == 0) continue;
            ShapedRun run(dc, text.data() + l.start, l.length, &tabs);
            if (!run.Get()) continue;
            int selFrom = 0, selTo = 0;
            if (focused && from != to) {
                selFrom = static_cast<int>(std::clamp(from, l.start, l.start + l.length) - l.start);
                selTo = static_cast<int>(std::clamp(to, l.start, l.start + l.length) - l.start);
            }
            ScriptStringOut(run.Get(), format.left, y, 0, &format, selFrom, selTo, FALSE);
        }
        SelectObject(dc, oldFont);
    }

    // The sunken edge as the edit control draws it when a visual style is on.
    void PaintEdge(HRGN region) {
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
        if (!theme || !(exStyle & WS_EX_CLIENTEDGE)) {
            DefWindowProcW(hwnd, WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
            return;
        }
        const int state = IsWindowEnabled(hwnd) ? ETS_READONLY : ETS_DISABLED;
        RECT r;
        GetWindowRect(hwnd, &r);
        const int cx = GetSystemMetrics(SM_CXEDGE), cy = GetSystemMetrics(SM_CYEDGE);
        HRGN inner = CreateRectRgn(r.left + cx, r.top + cy, r.right - cx, r.bottom - cy);
        if (region != reinterpret_cast<HRGN>(1)) CombineRgn(inner, inner, region, RGN_AND);
        OffsetRect(&r, -r.left, -r.top);
        if (HDC dc = GetDCEx(hwnd, region, DCX_WINDOW | DCX_INTERSECTRGN)) {
            if (IsThemeBackgroundPartiallyTransparent(theme, EP_EDITTEXT, state))
                DrawThemeParentBackground(hwnd, dc, &r);
            DrawThemeBackground(theme, dc, EP_EDITTEXT, state, &r, nullptr);
            ReleaseDC(hwnd, dc);
        }
        DefWindowProcW(hwnd, WM_NCPAINT, reinterpret_cast<WPARAM>(inner), 0);
        DeleteObject(inner);
    }
    void OpenTheme() {
        if (theme) CloseThemeData(theme);
        theme = OpenThemeData(hwnd, L"Edit");
    }

    LRESULT Handle(UINT message, WPARAM wp, LPARAM lp);
};

LRESULT TextView::State::Handle(UINT message, WPARAM wp, LPARAM lp) {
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
            RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
            return 0;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(text.size());
        case WM_GETTEXT: {
            if (wp == 0 || !lp) return 0;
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
            if (selecting && GetCapture() == hwnd) MouseTo(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (selecting) {
                selecting = false;
                if (message == WM_LBUTTONUP) ReleaseCapture();
            }
            return 0;
        case WM_MOUSEWHEEL: {
            UINT perNotch = 3;
            SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
            const int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
            long long top = static_cast<long long>(topLine) - static_cast<long long>(notches) * perNotch;
            const long long last =
                std::max<long long>(0, static_cast<long long>(LineCount()) - static_cast<long long>(VisibleLines()));
            ScrollTo(static_cast<std::size_t>(std::clamp<long long>(top, 0, last)));
            PlaceCaret();
            return 0;
        }
        case WM_COPY:
            Copy();
            return 0;
        case EM_GETSEL: {
            const std::size_t from = std::min(anchor, caret), to = std::max(anchor, caret);
            if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(from);
            if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(to);
            return MAKELRESULT(std::min<std::size_t>(from, 0xFFFF), std::min<std::size_t>(to, 0xFFFF));
        }
        case EM_SETSEL: {
            const auto at = [this](WPARAM v) {
                const auto i = static_cast<long long>(static_cast<INT_PTR>(v));
                return i < 0 ? text.size() : static_cast<std::size_t>(i);
            };
            Select(at(wp), at(static_cast<WPARAM>(lp)));
            return 0;
        }
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(LineCount());
        case EM_GETFIRSTVISIBLELINE:
            return static_cast<LRESULT>(topLine);
        case EM_LINEINDEX: {
            const auto line = static_cast<INT_PTR>(wp);
            const std::size_t which = line < 0 ? LineOf(caret, caretAtLineEnd) : static_cast<std::size_t>(line);
            LayOutTo(which);
            return which < lines.size() ? static_cast<LRESULT>(lines[which].start) : -1;
        }
        case EM_LINEFROMCHAR: {
            const auto pos = static_cast<INT_PTR>(wp);
            return static_cast<LRESULT>(LineOf(pos < 0 ? caret : static_cast<std::size_t>(pos)));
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
    auto* state = reinterpret_cast<TextView::State*>(GetWindowLongPtrW(hwnd, 0));
    if (message == WM_NCDESTROY && state) {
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
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = TextViewProc;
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
    auto state = std::make_unique<State>();
    state->hwnd = hwnd_;
    state->SetFont(font);
    state->OpenTheme();
    state->text.assign(text);
    SetWindowLongPtrW(hwnd_, 0, reinterpret_cast<LONG_PTR>(state.release()));
}

namespace {
TextView::State* StateOf(HWND hwnd) { return reinterpret_cast<TextView::State*>(GetWindowLongPtrW(hwnd, 0)); }
}  // namespace

void TextView::SetText(std::wstring_view text) { ReplaceTail(0, text); }

void TextView::ReplaceTail(std::size_t keep, std::wstring_view tail) {
    if (State* state = hwnd_ ? StateOf(hwnd_) : nullptr) state->Replace(keep, tail);
}

std::size_t TextView::TextLength() const {
    const State* state = hwnd_ ? StateOf(hwnd_) : nullptr;
    return state ? state->text.size() : 0;
}

std::wstring TextView::Text() const {
    const State* state = hwnd_ ? StateOf(hwnd_) : nullptr;
    return state ? state->text : std::wstring();
}
