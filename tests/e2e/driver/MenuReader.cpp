/*
 * Splits a menu's picture into lines by scanning its rows downwards: a run of rows with any pixel
 * off the background is one line, and the colours met in it give its state. Colours are compared
 * as 0xRRGGBB, so system colours go through Rgb first.
 */
#include "MenuReader.h"

#include <algorithm>
#include <map>

namespace {

uint32_t Rgb(COLORREF c) { return (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// The picture must not be empty, or end() would be dereferenced.
uint32_t MostFrequent(const Pixels& picture) {
    std::map<uint32_t, size_t> counts;
    for (uint32_t c : picture.rgb) ++counts[c];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

}  // namespace

MenuColours SystemMenuColours() { return {Rgb(GetSysColor(COLOR_MENUTEXT)), Rgb(GetSysColor(COLOR_HIGHLIGHT))}; }

std::vector<MenuLine> ReadMenuLines(const Pixels& picture, const MenuColours& colours, int frame) {
    std::vector<MenuLine> lines;
    if (picture.rgb.empty()) return lines;
    const uint32_t background = MostFrequent(picture);
    bool inLine = false, text = false, selection = false;
    // Runs one row too far: that row reads no pixels and counts as blank, closing a line that
    // touches the frame. With height 20 and frame 2 it is row 18.
    for (int y = frame; y <= picture.height - frame; ++y) {
        bool ink = false;
        for (int x = frame; y < picture.height - frame && x < picture.width - frame; ++x) {
            const uint32_t c = picture.At(x, y);
            ink = ink || c != background;
            text = text || c == colours.text;
            selection = selection || c == colours.selection;
        }
        if (ink && !inLine) {
            lines.push_back(MenuLine{"", y, y});
            inLine = true;
        } else if (!ink && inLine) {
            MenuLine& line = lines.back();
            line.bottom = y;
            // Selection is tested first, since a selected line may hold the text colour too.
            line.state = selection ? "selected" : text ? "enabled" : "greyed";
            inLine = false;
            text = selection = false;
        }
    }
    return lines;
}
