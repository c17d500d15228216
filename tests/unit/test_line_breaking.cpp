#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/textview/LineBreaking.h"

namespace {

// Characters 10 px wide ('i' 4 px, 'W' 16 px), a pair "AV" 2 px closer as
// one run (kerning), breaks after blanks and hyphens.
class FakeMeasure : public TextMeasure {
public:
    explicit FakeMeasure(std::string text) : text_(std::move(text)), sums_(1, 0) {
        for (char c : text_) sums_.push_back(sums_.back() + Plain(c));
    }
    int Width(std::size_t start, std::size_t count) override {
        widthCalls += 1;
        measured += count;
        std::vector<int> w;
        CharWidths(start, count, w);
        int sum = 0;
        for (int x : w) sum += x;
        return sum;
    }
    long long RoughWidth(std::size_t start, std::size_t count) override {
        return sums_[start + count] - sums_[start];
    }
    void CharWidths(std::size_t start, std::size_t count, std::vector<int>& widths) override {
        widths.clear();
        for (std::size_t i = start; i < start + count; ++i) {
            const bool kerned = i + 1 < start + count && text_[i] == 'A' && text_[i + 1] == 'V';
            widths.push_back(Plain(text_[i]) - (kerned ? 2 : 0));
        }
    }
    bool BreakBefore(std::size_t pos) override {
        return pos > 0 && (text_[pos - 1] == ' ' || text_[pos - 1] == '-') && text_[pos] != ' ';
    }
    std::size_t widthCalls = 0, measured = 0;

private:
    static int Plain(char c) { return c == 'i' ? 4 : c == 'W' ? 16 : 10; }
    std::string text_;
    std::vector<long long> sums_;
};

// The lines a paragraph wraps into, each as its text.
std::vector<std::string> Wrap(const std::string& text, int width) {
    FakeMeasure measure(text);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t n = WrappedLineLength(measure, start, text.size(), width);
        lines.push_back(text.substr(start, n));
        start += n;
    }
    return lines;
}

}  // namespace

TEST(LineBreaking, LinesAsTheEditControlBreaksThem) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* why;
        std::string text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        {"a rest that fits is one line", "aaa bbb", 70, {"aaa bbb"}},
        {"one pixel less and it wraps after its blank, which stays on the upper line", "aaa bbb", 69,
         {"aaa ", "bbb"}},
        {"the search starts one before the guess (8 here): the opportunity at 8 is not taken", "aaa bbb ccc", 80,
         {"aaa ", "bbb ccc"}},
        {"a hyphen is a break opportunity", "aaa-bbb-ccc", 100, {"aaa-bbb-", "ccc"}},
        {"kerning counts where the rest is measured whole", "AVAVAVA", 64, {"AVAVAVA"}},
        {"kerned run one pixel too wide", "AVAVAVA", 63, {"AVAVA", "VA"}},
        {"without an opportunity: one character fewer than fit", "aaaaaaaaaaaaaaaaaaaa", 75, {"aaaaaa", "aaaaaa",
                                                                                             "aaaaaa", "aa"}},
        {"a word longer than the line is cut the same way", "aa bbbbbbbbbbbb", 75, {"aa ", "bbbbbb", "bbbbbb"}},
        {"a character wider than the line still makes a line", "WWW", 12, {"W", "W", "W"}},
        // Narrow letters first: the guess from the rest's width (17 characters
        // where 22 would fit) ends the first lines early, as the control does.
        {"the first guess comes from the whole rest", "iiiiiiiiii iiiiiiiiii iiiiiiiii aaaaaaaaa aaaaaaaaa aaaaaaaaa",
         120, {"iiiiiiiiii ", "iiiiiiiiii ", "iiiiiiiii ", "aaaaaaaaa ", "aaaaaaaaa ", "aaaaaaaaa"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.why;
}

TEST(LineBreaking, ALongLineIsMeasuredOnlyAroundEachLine) {
    // 256 KB without a blank: each line measures about a line's worth of
    // characters, not the whole rest (which made the control take minutes).
    const std::string text(256 * 1024, 'x');
    FakeMeasure measure(text);
    std::size_t lines = 0;
    for (std::size_t start = 0; start < text.size(); ++lines)
        start += WrappedLineLength(measure, start, text.size(), 365);
    EXPECT_EQ(lines, (text.size() + 34) / 35);
    EXPECT_LT(measure.measured, 8 * text.size());
}
