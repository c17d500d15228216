#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/textview/LineBreaking.h"

struct TextLine {
    std::size_t start;
    std::size_t length;  // without the line break
    std::size_t ending;  // characters of the line break: 0 wrapped or last line, 1 LF, 2 CR LF, 3 CR CR LF
    std::size_t End() const { return start + length; }
    std::size_t Next() const { return start + length + ending; }
};

// The lines of a text as the multi-line edit control breaks them, laid out
// from the start only as far as someone asks: a text of any length costs
// the lines up to the one shown.
class LineLayout {
public:
    LineLayout(const std::wstring& text, TextMeasure& measure) : text_(text), measure_(measure) {}

    // The width of the lines; every line is laid out again.
    void SetWidth(int width);
    int Width() const { return width_; }
    // Forgets every line of the paragraph that contains `pos` and after it
    // (the text changes from there on); gives the number of lines that stay.
    std::size_t ForgetFrom(std::size_t pos);

    // Lays out lines until `line` exists or the text has ended.
    void LayOutTo(std::size_t line);
    // Lays out lines until the one holding `pos` exists.
    void LayOutToChar(std::size_t pos);
    std::size_t Count();
    // The line a position is on; at a wrap the lower one, unless
    // `atLineEnd` asks for the end of the upper one.
    std::size_t LineOf(std::size_t pos, bool atLineEnd = false);

    std::size_t LaidOut() const { return lines_.size(); }
    const TextLine& operator[](std::size_t line) const { return lines_[line]; }

private:
    void LayOutOne();

    const std::wstring& text_;
    TextMeasure& measure_;
    int width_ = 1;
    std::vector<TextLine> lines_;
    std::size_t layoutEnd_ = 0;  // where the next line begins
    bool laidOutAll_ = false;
    std::size_t paragraphEnd_ = 0;  // end of the paragraph being laid out (before its line break)
    bool paragraphEndKnown_ = false;
};
