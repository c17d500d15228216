/*
 * Builds the list of lines from the start of the text, one at a time. LayOutOne appends the line
 * that begins at layoutEnd_: it finds the paragraph's end and line break itself and gets the
 * length from WrappedLineLength. The lookups call it until the line or position they need exists.
 * The text is held by reference, so ForgetFrom must cut the list back after a change, before the
 * next lookup.
 */
#include "platform/textview/LineLayout.h"

#include <algorithm>
#include <cstdint>

void LineLayout::SetWidth(int width) {
    width_ = width;
    ForgetFrom(0);
}

// Walks back to the last line with a real line break that ends at or before pos. For "ab\n" and
// "cd", pos 4 keeps the first line, whose Next() is 3.
std::size_t LineLayout::ForgetFrom(std::size_t pos) {
    std::size_t keep = lines_.size();
    while (keep > 0) {
        const TextLine& before = lines_[keep - 1];
        if (before.ending != 0 && before.Next() <= pos) break;
        --keep;
    }
    lines_.resize(keep);
    layoutEnd_ = keep ? lines_.back().Next() : 0;
    laidOutAll_ = false;
    paragraphEndKnown_ = false;
    return keep;
}

void LineLayout::LayOutTo(std::size_t line) {
    while (lines_.size() <= line && !laidOutAll_) LayOutOne();
}

void LineLayout::LayOutToChar(std::size_t pos) {
    while (!laidOutAll_ && layoutEnd_ <= pos) LayOutOne();
}

std::size_t LineLayout::Count() {
    LayOutTo(SIZE_MAX - 1);
    return lines_.size();
}

std::size_t LineLayout::LineOf(std::size_t pos, bool atLineEnd) {
    LayOutToChar(pos);
    auto it = std::upper_bound(lines_.begin(), lines_.end(), pos,
                               [](std::size_t p, const TextLine& l) { return p < l.start; });
    std::size_t line = it == lines_.begin() ? 0 : static_cast<std::size_t>(it - lines_.begin()) - 1;
    if (atLineEnd && line > 0 && lines_[line].start == pos && lines_[line - 1].ending == 0) --line;
    return line;
}

void LineLayout::LayOutOne() {
    const std::size_t start = layoutEnd_;
    if (!paragraphEndKnown_) {
        std::size_t end = start;
        while (end < text_.size() && text_[end] != L'\n' &&
               !(text_[end] == L'\r' && end + 1 < text_.size() && text_[end + 1] == L'\n'))
            ++end;
        paragraphEnd_ = end;
        paragraphEndKnown_ = true;
    }
    // The line break as the edit control reads it: LF, CR LF or CR CR LF.
    std::size_t end = paragraphEnd_, ending = 0;
    if (end < text_.size()) {
        if (text_[end] == L'\n') {
            ending = 1;
        } else if (end > start && text_[end - 1] == L'\r') {
            --end;
            ending = 3;
        } else {
            ending = 2;
        }
    }
    const std::size_t length = WrappedLineLength(measure_, start, end, width_);
    if (start + length < end) {
        lines_.push_back({start, length, 0});
        layoutEnd_ = start + length;
        return;
    }
    lines_.push_back({start, length, ending});
    layoutEnd_ = end + ending;
    paragraphEndKnown_ = false;
    // A text that ends in a line break gets one more, empty line, which finishes the layout.
    if (ending == 0) laidOutAll_ = true;
}
