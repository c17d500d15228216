#pragma once

#include <cstddef>
#include <vector>

// Where the system's multi-line edit control wraps a line of text, worked
// out without its cost: it measures the whole rest of a paragraph again for
// every wrapped line, which takes minutes for a paragraph of 100 KB. The
// rules are the control's own, so ordinary text breaks at the same places:
//  - a rest of the paragraph that fits is one line;
//  - else a first guess of the characters that fit comes from the rest's
//    width, and the line ends at the last break opportunity before the
//    guess, then at earlier ones until the line fits;
//  - without such an opportunity the line takes one character fewer than
//    fit (at least one).

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Width in pixels of the characters [start, start + count), measured as one run.
    virtual int Width(std::size_t start, std::size_t count) = 0;
    // A cheap width of [start, start + count) that may be a few pixels off
    // (no kerning): it only steers the first guess of a long rest.
    virtual long long RoughWidth(std::size_t start, std::size_t count) = 0;
    // Widths of each character of [start, start + count) laid out as one run.
    virtual void CharWidths(std::size_t start, std::size_t count, std::vector<int>& widths) = 0;
    // Whether a line may begin at pos (a break opportunity before that character).
    virtual bool BreakBefore(std::size_t pos) = 0;
    // How many characters from `start` (of `count`) fit into `width` when
    // laid out as one run. By default measured from CharWidths in runs that
    // reach well past the last one that fits.
    virtual std::size_t CharsThatFit(std::size_t start, std::size_t count, int width);
};

// Number of characters of the line that begins at `start` in a paragraph
// ending at `end` (before its line break), for a line `width` pixels wide.
std::size_t WrappedLineLength(TextMeasure& measure, std::size_t start, std::size_t end, int width);
