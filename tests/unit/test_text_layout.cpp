#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/textview/LineLayout.h"
#include "platform/textview/TextMetrics.h"

namespace {

// A font of 10 px characters ('i' 4 px, 'W' 16 px), tab stops every 40 px,
// breaks before a character that follows a blank or tab; it counts what it is asked.
class FakeGlyphs : public GlyphSource {
public:
    void Advances(const std::wstring& chars, std::vector<int>& widths) override {
        advanceCalls += 1;
        asked += chars;
        widths.clear();
        for (wchar_t c : chars) widths.push_back(Plain(c));
    }
    int TabStop() override {
        tabStopCalls += 1;
        return 40;
    }
    // Runs of a joining script are 2 px narrower than their characters.
    int RunWidth(const wchar_t* text, std::size_t count) override {
        runCalls += 1;
        int sum = -2;
        for (std::size_t i = 0; i < count; ++i) sum += Plain(text[i]);
        return sum;
    }
    void RunCharWidths(const wchar_t* text, std::size_t count, std::vector<int>& widths) override {
        runCalls += 1;
        widths.clear();
        for (std::size_t i = 0; i < count; ++i) widths.push_back(Plain(text[i]));
    }
    void SoftBreaks(const wchar_t* text, std::size_t count, std::vector<std::uint8_t>& breaks) override {
        breaks.assign(count, 0);
        const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
        for (std::size_t i = 1; i < count; ++i) breaks[i] = blank(text[i - 1]) && !blank(text[i]);
    }
    static int Plain(wchar_t c) { return c == L'i' ? 4 : c == L'W' ? 16 : 10; }

    int advanceCalls = 0, tabStopCalls = 0, runCalls = 0;
    std::wstring asked;
};

struct Field {
    explicit Field(std::wstring t, int width = 365) : text(std::move(t)) { layout.SetWidth(width); }
    std::wstring text;
    FakeGlyphs glyphs;
    TextMetrics metrics{text, glyphs};
    LineLayout layout{text, metrics};

    // Each line as its text, the line break left out.
    std::vector<std::wstring> Lines() {
        std::vector<std::wstring> lines;
        for (std::size_t i = 0; i < layout.Count(); ++i) lines.push_back(text.substr(layout[i].start, layout[i].length));
        return lines;
    }
};

}  // namespace

TEST(TextMetrics, RunsAreMeasuredFromTheirCharactersAndTabStops) {
    Field f(L"ab\tc\t\taaaa\tW\x0627\x0628i");
    TextMetrics& m = f.metrics;
    // The line breaking asks first for the rough width of a paragraph's rest.
    EXPECT_EQ(m.RoughWidth(0, f.text.size()), 270) << "roughly, a tab is a whole stop";
    struct Case {
        std::size_t start, count;
        int width;
        const char* why;
    };
    const Case cases[] = {
        {0, 2, 20, "plain characters add up"},
        {0, 3, 40, "a tab reaches the next stop"},
        {0, 4, 50, "and the text goes on from there"},
        {3, 3, 80, "stops count from the run's start: 10, then 40, then 80"},
        {6, 5, 80, "a tab right at a stop goes on to the next one"},
        {11, 4, 38, "a joining script is measured by the system as a whole"},
    };
    for (const Case& c : cases) EXPECT_EQ(m.Width(c.start, c.count), c.width) << c.why;
    std::vector<int> widths;
    m.CharWidths(2, 5, widths);
    EXPECT_EQ(widths, (std::vector<int>{40, 10, 30, 40, 10}));

    // Each character was asked about once, in one question; the joining
    // script's run was measured whole, the rest never.
    EXPECT_EQ(f.glyphs.advanceCalls, 1);
    EXPECT_EQ(f.glyphs.tabStopCalls, 1);
    EXPECT_EQ(f.glyphs.runCalls, 1);
    EXPECT_EQ(f.glyphs.asked, std::wstring(L"abcW\x0627\x0628i"));
}

TEST(TextMetrics, AChangedEndIsMeasuredAgain) {
    Field f(L"aaaa bbbb");
    EXPECT_EQ(f.metrics.RoughWidth(0, 9), 90);
    EXPECT_TRUE(f.metrics.BreakBefore(5));
    f.metrics.ForgetFrom(4);
    f.text = L"aaaaWWi";
    EXPECT_EQ(f.metrics.RoughWidth(0, 7), 76);
    EXPECT_FALSE(f.metrics.BreakBefore(5));
}

TEST(TextMetrics, BreaksAreFoundBlockByBlock) {
    // Across the blocks the opportunities are the same as for the whole
    // paragraph at once, and so they are in a text of many paragraphs.
    std::wstring text;
    for (int n = 0; text.size() < 20000; ++n) text += std::wstring(1 + n % 13, L'x') + L' ';
    for (int n = 0; text.size() < 40000; ++n) text += std::wstring(1 + n % 13, L'x') + (n % 7 == 6 ? L"\r\n" : L" ");
    Field f(text);
    FakeGlyphs whole;
    std::vector<std::uint8_t> expected;
    whole.SoftBreaks(text.data(), text.size(), expected);
    for (std::size_t i = 0; i < text.size(); ++i) ASSERT_EQ(f.metrics.BreakBefore(i), expected[i] != 0) << i;
}

TEST(LineLayout, LinesEndWhereTheEditControlEndsThem) {
    Field f(L"eins\nzwei\r\ndrei\r\r\nvier vier vier vier vier vier vier\r\n", 190);
    EXPECT_EQ(f.Lines(),
              (std::vector<std::wstring>{L"eins", L"zwei", L"drei", L"vier vier vier vier ", L"vier vier vier", L""}));
    const std::size_t endings[] = {1, 2, 3, 0, 2, 0};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(f.layout[i].ending, endings[i]) << "line " << i;
    // A place at a wrap is on the lower line, or at the end of the upper one.
    const std::size_t wrap = f.layout[4].start;
    EXPECT_EQ(f.layout.LineOf(wrap), 4u);
    EXPECT_EQ(f.layout.LineOf(wrap, true), 3u);
    EXPECT_EQ(f.layout.LineOf(f.text.size()), 5u);
}

TEST(LineLayout, OnlyTheLinesAskedForAreLaidOut) {
    std::wstring text;
    for (int i = 0; i < 100000; ++i) text += L"x\n";
    Field f(text);
    f.layout.LayOutTo(2);
    EXPECT_EQ(f.layout.LaidOut(), 3u);
    EXPECT_EQ(f.layout.LineOf(9), 4u);
    EXPECT_EQ(f.layout.LaidOut(), 5u);
    EXPECT_EQ(f.layout.Count(), 100001u);
    // A changed end keeps the paragraphs before it.
    EXPECT_EQ(f.layout.ForgetFrom(7), 3u);
    f.text.resize(7);
    f.metrics.ForgetFrom(7);
    EXPECT_EQ(f.layout.Count(), 4u);
}

TEST(LineLayout, TextsThatOnceTookSecondsNeedOnlyArithmetic) {
    struct Case {
        const char* name;
        std::wstring text;
        std::size_t lines;
    };
    std::wstring words;
    while (words.size() < 256 * 1024) words += L"wort\t";
    // 39 control characters (390 px) and a line break: two lines each.
    std::wstring controls;
    for (int p = 0; p < 1600; ++p) {
        for (int k = 0; k < 39; ++k) controls += static_cast<wchar_t>(1 + (p + k) % 8);
        controls += L'\n';
    }
    const Case cases[] = {
        // Nine stops fit in 365 px; without an opportunity one character fewer.
        {"200 KiB of tabs", std::wstring(204800, L'\t'), 204800 / 8},
        // "wort\t" ends at 80 px, so four fit on a line.
        {"tab-separated words", words, (words.size() / 5 + 3) / 4},
        {"control characters in lines", controls, 2 * 1600 + 1},
    };
    for (const Case& c : cases) {
        Field f(c.text);
        EXPECT_EQ(f.layout.Count(), c.lines) << c.name;
        // A few questions, each character in one of them.
        EXPECT_LE(f.glyphs.advanceCalls, 3) << c.name;
        std::wstring distinct = f.glyphs.asked;
        std::sort(distinct.begin(), distinct.end());
        EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << c.name;
        EXPECT_EQ(f.glyphs.runCalls, 0) << c.name << ": no run measured by the system";
    }
}
