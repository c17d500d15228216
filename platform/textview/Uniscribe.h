#pragma once

#include <windows.h>
#include <usp10.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/textview/TextMetrics.h"

// Uniscribe, which shapes the text as the edit control does; loaded with
// the first text field, not at the program's start.
struct UniscribeApi {
    decltype(&::ScriptBreak) ScriptBreak = nullptr;
    decltype(&::ScriptStringAnalyse) ScriptStringAnalyse = nullptr;
    decltype(&::ScriptStringCPtoX) ScriptStringCPtoX = nullptr;
    decltype(&::ScriptStringFree) ScriptStringFree = nullptr;
    decltype(&::ScriptStringGetLogicalWidths) ScriptStringGetLogicalWidths = nullptr;
    decltype(&::ScriptStringOut) ScriptStringOut = nullptr;
    decltype(&::ScriptStringXtoCP) ScriptStringXtoCP = nullptr;
    decltype(&::ScriptString_pSize) ScriptString_pSize = nullptr;
};
const UniscribeApi& Uniscribe();

// A run of text shaped as the edit control shapes a line, freed with its
// owner. A run that holds a character Uniscribe cannot be trusted with (see
// Uniscribe.cpp) is laid out from its characters' advances and drawn with
// ExtTextOut instead.
class ShapedRun {
public:
    ShapedRun(HDC dc, const wchar_t* text, std::size_t count, const SCRIPT_TABDEF* tabs);
    ~ShapedRun();
    ShapedRun(const ShapedRun&) = delete;
    ShapedRun& operator=(const ShapedRun&) = delete;
    int Width() const;
    // The width of each character as laid out here.
    void CharWidths(std::vector<int>& widths) const;
    // Where the caret stands before character `index` (the width at the end).
    int XOf(std::size_t index, std::size_t count) const;
    // The character nearest to `x` (0 before the run, `count` after it).
    std::size_t CharAt(int x, std::size_t count) const;
    // Draws the run with its top-left corner at x, y, within `clip`, the
    // characters [selFrom, selTo) in the selection's colours.
    void Draw(HDC dc, int x, int y, const RECT& clip, int selFrom, int selTo) const;

private:
    SCRIPT_STRING_ANALYSIS ssa_ = nullptr;
    // Without Uniscribe: the text and where each character begins (and the
    // run's end, one place more).
    std::wstring plain_;
    std::vector<int> starts_;
};

// The field's font as Uniscribe lays it out, through a memory device
// context with the font selected, like the edit control's own.
class UniscribeGlyphs : public GlyphSource {
public:
    UniscribeGlyphs();
    ~UniscribeGlyphs() override;
    UniscribeGlyphs(const UniscribeGlyphs&) = delete;
    UniscribeGlyphs& operator=(const UniscribeGlyphs&) = delete;

    // The font; its tab stops are every eight average characters, as in
    // the edit control.
    void SetFont(HFONT font);
    HDC Dc() const { return dc_; }
    // The system's average character width of the font (as dialog units use it).
    int AverageWidth() const { return averageWidth_; }
    const SCRIPT_TABDEF* Tabs() const { return &tabs_; }

    void Advances(const std::wstring& chars, std::vector<int>& widths) override;
    int TabStop() override;
    int RunWidth(const wchar_t* text, std::size_t count) override;
    void RunCharWidths(const wchar_t* text, std::size_t count, std::vector<int>& widths) override;
    void SoftBreaks(const wchar_t* text, std::size_t count, std::vector<std::uint8_t>& breaks) override;

private:
    HDC dc_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    int averageWidth_ = 7;
    SCRIPT_TABDEF tabs_{};
};
