#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/textview/LineBreaking.h"

// What the system tells about the characters of the field's font. It is
// asked only about characters the field has not met before, and about runs
// whose widths cannot be worked out from their characters.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // The advance of each of `chars` (no tab among them) as the system lays
    // it out in a line of text: one question for many characters.
    virtual void Advances(const std::wstring& chars, std::vector<int>& widths) = 0;
    // The distance of the tab stops (a tab alone at the start of a line).
    virtual int TabStop() = 0;
    // Width of a run laid out as a whole, and the width of each of its
    // characters there: for scripts whose characters join or reorder.
    virtual int RunWidth(const wchar_t* text, std::size_t count) = 0;
    virtual void RunCharWidths(const wchar_t* text, std::size_t count, std::vector<int>& widths) = 0;
    // For each character of a run, whether a line may begin before it.
    virtual void SoftBreaks(const wchar_t* text, std::size_t count, std::vector<std::uint8_t>& breaks) = 0;
};

// The widths and break opportunities of the field's text, as the line
// breaking asks for them. A run of simple characters is as wide as the sum
// of their advances, each tab reaching the next tab stop counted from the
// run's start (how the system lays out a line of such text), so a run is
// measured by arithmetic on remembered advances: laying out a text of any
// length asks the system only about its distinct characters. Runs that hold
// characters of scripts that join or reorder are measured by the system.
class TextMetrics : public TextMeasure {
public:
    TextMetrics(const std::wstring& text, GlyphSource& glyphs) : text_(text), glyphs_(glyphs) { Reset(); }

    // A new font: every advance is asked again.
    void Reset();
    // The text from `pos` on has changed.
    void ForgetFrom(std::size_t pos);

    int Width(std::size_t start, std::size_t count) override;
    long long RoughWidth(std::size_t start, std::size_t count) override;
    void CharWidths(std::size_t start, std::size_t count, std::vector<int>& widths) override;
    std::size_t CharsThatFit(std::size_t start, std::size_t count, int width) override;
    bool BreakBefore(std::size_t pos) override;

    // Whether the advances of a character add up with its neighbours'.
    static bool Simple(wchar_t c);

private:
    void Extend(std::size_t end);  // sums valid up to `end`
    void Learn(std::size_t from, std::size_t to);
    void FindBreaks(std::size_t pos);
    bool AllSimple(std::size_t start, std::size_t count);

    const std::wstring& text_;
    GlyphSource& glyphs_;
    int tabStop_ = 0;
    std::vector<std::int32_t> advance_;  // by character, -1 unknown
    // From the start of the text: sums of the advances (tabs a whole stop),
    // and the number of characters that are not simple, both valid up to a place.
    std::vector<long long> roughSums_;
    std::vector<std::uint32_t> complexBefore_;
    std::vector<std::uint8_t> breaks_;
    std::size_t breaksValid_ = 0;
};
