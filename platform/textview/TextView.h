#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// A read-only text field for long texts that grow at their end: it looks
// and behaves like a read-only multi-line edit control without scroll bars
// (same line breaks, margins, caret, selection with mouse and keyboard,
// Ctrl+C, Ctrl+A, the tab key stays in it, WM_GETTEXT gives the text, and
// screen readers see a read-only edit field), but lays out only the lines
// it shows, so a line of 256 KB costs no more than the lines on screen.
class TextView {
public:
    TextView() = default;
    ~TextView();
    TextView(const TextView&) = delete;
    TextView& operator=(const TextView&) = delete;

    // Makes the field as a child of `parent` at `place` (in the parent's
    // client area, pixels of the caller's dpi), with a sunken edge. Its
    // colours come from the parent's WM_CTLCOLORSTATIC, as a read-only edit
    // control's do; WM_SETFONT changes its font.
    void Create(HWND parent, int id, const RECT& place, HFONT font, std::wstring_view text);
    HWND Handle() const { return hwnd_; }

    // Replaces the whole text; the view goes back to its top.
    void SetText(std::wstring_view text);
    // Keeps the first `keep` characters and puts `tail` after them: only the
    // lines from the changed paragraph on are laid out again, and only as
    // far as they are shown. The view goes back to its top, as after SetText.
    void ReplaceTail(std::size_t keep, std::wstring_view tail);
    std::size_t TextLength() const;
    std::wstring Text() const;


private:
    HWND hwnd_ = nullptr;
};
