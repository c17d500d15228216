#pragma once

// What a text field holds, and the pieces it is made of: the text's widths
// (TextMetrics over Uniscribe), its lines (LineLayout), what is shown
// (TextViewShow.cpp: the view, caret and painting) and what the user does
// with keys and mouse (TextViewInput.cpp). TextView.cpp answers the
// window's messages with them.

#include <windows.h>
#include <uxtheme.h>

#include <cstddef>
#include <string>

#include "platform/textview/LineLayout.h"
#include "platform/textview/TextMetrics.h"
#include "platform/textview/Uniscribe.h"

struct TextViewState {
    explicit TextViewState(HWND window) : hwnd(window) {}
    ~TextViewState();

    HWND hwnd;
    HFONT font = nullptr;
    std::wstring text;
    UniscribeGlyphs glyphs;
    TextMetrics metrics{text, glyphs};
    LineLayout layout{text, metrics};

    int lineHeight = 16;
    int averageWidth = 7;
    RECT format{};  // where the lines go, inside the client area
    HTHEME theme = nullptr;

    // The view and the selection.
    std::size_t topLine = 0;
    std::size_t anchor = 0, caret = 0;
    bool caretAtLineEnd = false;  // a caret at a wrap shown at the end of the upper line
    bool focused = false;
    bool selecting = false;
    std::size_t SelectionStart() const { return anchor < caret ? anchor : caret; }
    std::size_t SelectionEnd() const { return anchor < caret ? caret : anchor; }

    // --- what is shown (TextViewShow.cpp) ---
    void SetFont(HFONT newFont);
    void UpdateFormat();
    std::size_t VisibleLines() const;
    void Replace(std::size_t keep, std::wstring_view tail);
    void Invalidate();
    void ScrollTo(std::size_t line);
    std::size_t LastTopLine();
    void ShowCaretLine();
    void PlaceCaret();
    int XOf(std::size_t line, std::size_t pos);
    std::size_t CharAt(std::size_t line, int x);
    std::size_t CharFromPoint(POINT p);
    void Paint(HDC dc, const RECT& area);
    void PaintEdge(HRGN region);
    void OpenTheme();

    // --- what the user does (TextViewInput.cpp) ---
    void Select(std::size_t newAnchor, std::size_t newCaret, bool atLineEnd = false);
    void MoveCaret(std::size_t pos, bool extend, bool atLineEnd = false);
    void KeyDown(WPARAM key);
    void Copy();
    void SelectWordAt(std::size_t pos);
    void MouseTo(POINT p);
    std::size_t WordLeft(std::size_t pos);
    std::size_t WordRight(std::size_t pos);

    LRESULT Handle(UINT message, WPARAM wp, LPARAM lp);
};
