// What the user does with a text field: the caret and the selection moved
// by keys and mouse, and the copy to the clipboard.

#include <algorithm>
#include <cstring>

#include "platform/textview/TextViewState.h"

// anchor is the end that stays and caret the one that moves, so anchor may lie after caret. Both
// are limited to the text's length here, which EM_SETSEL relies on.
void TextViewState::Select(std::size_t newAnchor, std::size_t newCaret, bool atLineEnd) {
    newAnchor = std::min(newAnchor, text.size());
    newCaret = std::min(newCaret, text.size());
    const bool hadSelection = anchor != caret;
    anchor = newAnchor;
    caret = newCaret;
    caretAtLineEnd = atLineEnd;
    // An old selection has to be painted away even when the new one is empty.
    if (hadSelection || anchor != caret) Invalidate();
    ShowCaretLine();
}

void TextViewState::MoveCaret(std::size_t pos, bool extend, bool atLineEnd) {
    Select(extend ? anchor : pos, pos, atLineEnd);
}

// Skips back over line breaks, then to the nearest break opportunity. BreakBefore gives false
// right after a line feed, so the start of a paragraph is tested for separately: in "ab\ncd", 5
// goes to 3 and 3 goes to 0.
std::size_t TextViewState::WordLeft(std::size_t pos) {
    if (pos == 0) return 0;
    std::size_t at = pos - 1;
    while (at > 0 && (text[at] == L'\n' || text[at] == L'\r')) --at;
    while (at > 0 && !metrics.BreakBefore(at) && text[at - 1] != L'\n') --at;
    return at;
}

// From a line break it passes over the whole run of CR and LF; from other text it stops at the
// next break opportunity or line break. In "ab\n\ncd", 0 goes to 2 and 2 goes to 4.
std::size_t TextViewState::WordRight(std::size_t pos) {
    std::size_t at = pos;
    if (at >= text.size()) return text.size();
    if (text[at] == L'\r' || text[at] == L'\n') {
        while (at < text.size() && (text[at] == L'\r' || text[at] == L'\n')) ++at;
        return at;
    }
    ++at;
    while (at < text.size() && text[at] != L'\r' && text[at] != L'\n' && !metrics.BreakBefore(at)) ++at;
    return at;
}

void TextViewState::KeyDown(WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
        case VK_LEFT: {
            if (!shift && anchor != caret) {
                MoveCaret(SelectionStart(), false);
                break;
            }
            std::size_t pos = control ? WordLeft(caret) : caret > 0 ? caret - 1 : 0;
            // CR LF is stepped over as one: in "a\r\nb", Left from 3 first gives 2, between the
            // two, and so goes on to 1.
            if (!control && pos > 0 && text[pos] == L'\n' && text[pos - 1] == L'\r') --pos;
            MoveCaret(pos, shift);
            break;
        }
        case VK_RIGHT: {
            if (!shift && anchor != caret) {
                MoveCaret(SelectionEnd(), false);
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
            const std::size_t line = layout.LineOf(caret, caretAtLineEnd);
            const long page = static_cast<long>(VisibleLines());
            const long step = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -page : page;
            long long target = static_cast<long long>(line) + step;
            if (target < 0) target = 0;
            layout.LayOutTo(static_cast<std::size_t>(target));
            target = std::min<long long>(target, static_cast<long long>(layout.LaidOut()) - 1);
            if (key == VK_PRIOR || key == VK_NEXT) {
                const long long top = static_cast<long long>(topLine) + step;
                // The view stops where the last line is at the bottom: only the
                // lines up to there are needed, not the whole text's.
                layout.LayOutTo(static_cast<std::size_t>(std::max<long long>(top, 0)) + VisibleLines());
                const long long laid = static_cast<long long>(layout.LaidOut());
                // With 100 lines, 10 of them visible and topLine 85, Page Down gives top 95, but
                // last is 90 and the view stops there.
                const long long last = std::max<long long>(0, laid - page);
                ScrollTo(static_cast<std::size_t>(std::clamp<long long>(top, 0, last)));
            }
            MoveCaret(CharAt(static_cast<std::size_t>(target), XOf(line, caret)), shift);
            break;
        }
        case VK_HOME:
            if (control) {
                MoveCaret(0, shift);
            } else {
                MoveCaret(layout[layout.LineOf(caret, caretAtLineEnd)].start, shift);
            }
            break;
        case VK_END:
            if (control) {
                MoveCaret(text.size(), shift);
            } else {
                const TextLine& l = layout[layout.LineOf(caret, caretAtLineEnd)];
                // At a wrap the end of this line is also the start of the next. The flag keeps the
                // caret on the upper line, so that a following Home or End still works on that
                // one.
                MoveCaret(l.End(), shift, l.ending == 0);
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

void TextViewState::Copy() {
    const std::size_t from = SelectionStart(), to = SelectionEnd();
    if (from == to || !OpenClipboard(hwnd)) return;
    EmptyClipboard();
    const std::size_t bytes = (to - from + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (auto* copy = static_cast<wchar_t*>(GlobalLock(memory))) {
            std::memcpy(copy, text.data() + from, bytes - sizeof(wchar_t));
            copy[to - from] = L'\0';
            GlobalUnlock(memory);
            // Once SetClipboardData succeeds the system owns the memory, so it is freed here on
            // failure alone.
            if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

// Widens from the character at pos to the break opportunities on both sides, within its line. In
// "one two" with an opportunity before 4, pos 5 selects 4 to 7 and pos 1 selects 0 to 4, the space
// included. Past the last character, pos 7 takes the last word.
void TextViewState::SelectWordAt(std::size_t pos) {
    const TextLine& l = layout[layout.LineOf(pos)];
    const std::size_t end = l.End();
    std::size_t from = std::min(pos, end), to = std::min(pos + 1, end);
    while (from > l.start && !metrics.BreakBefore(from)) --from;
    while (to < end && !metrics.BreakBefore(to)) ++to;
    Select(from, to);
}

void TextViewState::MouseTo(POINT p) {
    // Dragging above or below the field scrolls it a line at a time.
    if (p.y < format.top && topLine > 0) {
        ScrollTo(topLine - 1);
    } else if (p.y >= format.bottom) {
        // The line just below the view is laid out first; otherwise LaidOut() might not count it
        // yet and the scrolling would stop too early.
        layout.LayOutTo(topLine + VisibleLines());
        if (topLine + VisibleLines() < layout.LaidOut()) ScrollTo(topLine + 1);
    }
    MoveCaret(CharFromPoint(p), true);
}
