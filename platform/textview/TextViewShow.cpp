// What a text field shows: the place of its lines, the view (the first line
// shown), the caret, and the painting of text, selection and edge.

#include <vssym32.h>

#include <algorithm>

#include "platform/textview/TextViewState.h"

// Of the handles held here only the theme is closed; the font is merely kept, and the glyph source
// puts its DC's previous font back in its own destructor.
TextViewState::~TextViewState() {
    if (theme) CloseThemeData(theme);
}

void TextViewState::SetFont(HFONT newFont) {
    font = newFont;
    // The glyph source takes the font first, because the height and average width below are read
    // through its DC. UpdateFormat comes last, since it builds the margins and the line width from
    // both.
    glyphs.SetFont(font);
    TEXTMETRICW tm{};
    GetTextMetricsW(glyphs.Dc(), &tm);
    lineHeight = std::max<int>(1, tm.tmHeight);
    averageWidth = glyphs.AverageWidth();
    metrics.Reset();
    UpdateFormat();
}

// The edit control's margins: half an average character on each side for a
// TrueType font, inside the one-pixel inset of the sunken edge.
void TextViewState::UpdateFormat() {
    RECT client;
    GetClientRect(hwnd, &client);
    TEXTMETRICW tm{};
    GetTextMetricsW(glyphs.Dc(), &tm);
    int margin = 0;
    if (tm.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) {
        const int width = client.right - client.left;
        // A field narrower than three average characters gets no margin, so its text keeps the
        // room. With an average width of 7, a client 21 wide or more gets a margin of 3, and lines
        // start at x = 4.
        if (width >= averageWidth * 3) margin = averageWidth / 2;
    }
    format = client;
    format.left += 1 + margin;
    format.right -= 1 + margin;
    if (client.bottom - client.top >= lineHeight + 2) {
        format.top += 1;
        format.bottom -= 1;
    }
    // The height is cut to whole lines, so no partial line shows at the bottom. A client 100 high
    // with lines of 16 has 98 inside the inset: 6 lines, and the bottom lands on 1 + 96 = 97. One
    // line is kept even when the client is lower than that.
    const int visible = std::max(1, static_cast<int>(format.bottom - format.top) / lineHeight);
    format.bottom = format.top + visible * lineHeight;
    // At least one average character of width remains, so the layout gets a positive width even
    // when the window has almost none.
    format.right = std::max<LONG>(format.right, format.left + averageWidth);
    layout.SetWidth(format.right - format.left);
}

std::size_t TextViewState::VisibleLines() const {
    // After UpdateFormat the height is an exact multiple of the line height; the lower bound of 1
    // covers the zeroed rectangle before that.
    return static_cast<std::size_t>(std::max<LONG>(1, (format.bottom - format.top) / lineHeight));
}

// Keeps the first `keep` characters and puts `tail` in place of the rest. Selection and view go
// back to the start of the text.
void TextViewState::Replace(std::size_t keep, std::wstring_view tail) {
    keep = std::min(keep, text.size());
    // Lines on screen that stay need no paint.
    const std::size_t oldTop = topLine;
    const std::size_t firstChanged = layout.ForgetFrom(keep);
    metrics.ForgetFrom(keep);
    text.resize(keep);
    text.append(tail);
    // Read before anchor and caret are cleared: a highlight may lie on kept lines, which then need
    // painting too.
    const bool selectionShown = anchor != caret && focused;
    anchor = caret = 0;
    caretAtLineEnd = false;
    topLine = 0;
    PlaceCaret();
    // A view that was scrolled now shows other lines in its rows, so the whole client area is
    // repainted.
    if (oldTop != 0 || selectionShown) {
        Invalidate();
    } else if (firstChanged < VisibleLines()) {
        RECT changed;
        GetClientRect(hwnd, &changed);
        changed.top = format.top + static_cast<LONG>(firstChanged) * lineHeight;
        InvalidateRect(hwnd, &changed, TRUE);
    }
}

void TextViewState::Invalidate() { InvalidateRect(hwnd, nullptr, TRUE); }

// Takes the line as given, without limiting it, and leaves the system caret where it was;
// ShowCaretLine places it afterwards.
void TextViewState::ScrollTo(std::size_t line) {
    if (line == topLine) return;
    topLine = line;
    Invalidate();
}

// The first line shown when the view is at the text's end.
std::size_t TextViewState::LastTopLine() {
    const std::size_t count = layout.Count(), visible = VisibleLines();
    // The comparison keeps the unsigned subtraction from wrapping: 10 lines with 6 visible give 4,
    // 3 lines give 0.
    return count > visible ? count - visible : 0;
}

void TextViewState::ShowCaretLine() {
    const std::size_t line = layout.LineOf(caret, caretAtLineEnd);
    const std::size_t visible = VisibleLines();
    if (line < topLine)
        ScrollTo(line);
    else if (line >= topLine + visible)
        ScrollTo(line - visible + 1);
    PlaceCaret();
}

void TextViewState::PlaceCaret() {
    if (!focused) return;
    const std::size_t line = layout.LineOf(caret, caretAtLineEnd);
    // Signed, because the caret's line may be above the view; a negative row then puts the caret
    // above the text area.
    const long row = static_cast<long>(line) - static_cast<long>(topLine);
    SetCaretPos(XOf(line, caret), format.top + row * lineHeight);
}

// --- positions on a line, as it is painted ---------------------------------

int TextViewState::XOf(std::size_t line, std::size_t pos) {
    const TextLine& l = layout[line];
    if (pos <= l.start || l.length == 0) return format.left;
    // The whole line is shaped, not just the part before `pos`, because neighbours can change a
    // character's shape and width. Paint shapes the same run, so caret and glyphs agree.
    return format.left + ShapedRun(glyphs.Dc(), text.data() + l.start, l.length, glyphs.Tabs()).XOf(pos - l.start, l.length);
}

std::size_t TextViewState::CharAt(std::size_t line, int x) {
    const TextLine& l = layout[line];
    if (l.length == 0 || x <= format.left) return l.start;
    return l.start + ShapedRun(glyphs.Dc(), text.data() + l.start, l.length, glyphs.Tabs()).CharAt(x - format.left, l.length);
}

std::size_t TextViewState::CharFromPoint(POINT p) {
    long row = (p.y - format.top) / lineHeight;
    // Division rounds toward zero, so a point just above the text would count as row 0. Any point
    // above it means the one line before the view, however far away it is.
    if (p.y < format.top) row = -1;
    long long line = static_cast<long long>(topLine) + row;
    if (line < 0) line = 0;
    layout.LayOutTo(static_cast<std::size_t>(line));
    // A point below the last line takes that last line.
    line = std::min<long long>(line, static_cast<long long>(layout.LaidOut()) - 1);
    return CharAt(static_cast<std::size_t>(line), p.x);
}

// --- painting ----------------------------------------------------------------

void TextViewState::Paint(HDC dc, const RECT& area) {
    // The parent gives text and background colours, as to a read-only edit control.
    auto background = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (!background) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        background = GetSysColorBrush(COLOR_BTNFACE);
    }
    // Set after the parent has chosen its colours, so a disabled field is grey whatever the parent
    // answered.
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    FillRect(dc, &area, background);
    // The clip is narrowed only after the fill, so the margins get the background while glyphs
    // stay inside the text area.
    IntersectClipRect(dc, format.left, format.top, format.right, format.bottom);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    const std::size_t visible = VisibleLines();
    layout.LayOutTo(topLine + visible);
    const std::size_t from = SelectionStart(), to = SelectionEnd();
    for (std::size_t i = topLine; i < layout.LaidOut() && i < topLine + visible; ++i) {
        const TextLine& l = layout[i];
        const int y = format.top + static_cast<int>(i - topLine) * lineHeight;
        if (y >= area.bottom || y + lineHeight <= area.top || l.length == 0) continue;
        const ShapedRun run(dc, text.data() + l.start, l.length, glyphs.Tabs());
        int selFrom = 0, selTo = 0;
        if (focused && from != to) {
            // The selection is cut to this line and counted from its start: 5 to 30 on a line from
            // 10 to 20 gives 0 to 10. On a line outside the selection both ends meet, and nothing
            // is highlighted.
            selFrom = static_cast<int>(std::clamp(from, l.start, l.End()) - l.start);
            selTo = static_cast<int>(std::clamp(to, l.start, l.End()) - l.start);
        }
        run.Draw(dc, format.left, y, format, selFrom, selTo);
    }
    SelectObject(dc, oldFont);
}

// The sunken edge as the edit control draws it when a visual style is on.
void TextViewState::PaintEdge(HRGN region) {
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
    // A region of 1 stands for the whole window and is no handle, so it cannot be combined.
    if (region != reinterpret_cast<HRGN>(1)) CombineRgn(inner, inner, region, RGN_AND);
    // From screen to window coordinates, which the window DC below uses.
    OffsetRect(&r, -r.left, -r.top);
    if (HDC dc = GetDCEx(hwnd, region, DCX_WINDOW | DCX_INTERSECTRGN)) {
        if (IsThemeBackgroundPartiallyTransparent(theme, EP_EDITTEXT, state)) DrawThemeParentBackground(hwnd, dc, &r);
        DrawThemeBackground(theme, dc, EP_EDITTEXT, state, &r, nullptr);
        ReleaseDC(hwnd, dc);
    }
    // Default painting gets only the part inside the edge: scroll bars are still drawn, but the
    // classic edge does not cover the themed one.
    DefWindowProcW(hwnd, WM_NCPAINT, reinterpret_cast<WPARAM>(inner), 0);
    DeleteObject(inner);
}

void TextViewState::OpenTheme() {
    // The old handle is closed first, so this can be called again after a theme change. Without a
    // visual style the new handle is null, and PaintEdge leaves the edge to Windows.
    if (theme) CloseThemeData(theme);
    theme = OpenThemeData(hwnd, L"Edit");
}
