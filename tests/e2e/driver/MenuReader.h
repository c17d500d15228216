#pragma once

// The program's open popup menu (#32768) as the screen shows it. Another
// process's menu cannot be read through its handle under Wine (every call
// on it fails), so each item is read from its pixels: text drawn in the
// menu's text colour (enabled), text without a pixel of that colour (greyed:
// grey, with a light shadow), or the selection's colour (selected).

#include <windows.h>

#include <string>
#include <vector>

#include "PixelArray.h"

struct MenuLine {
    std::string state;  // "enabled", "greyed" or "selected"
    int top, bottom;    // rows of the picture, bottom exclusive
};

struct MenuColours {
    uint32_t text, selection;  // 0xRRGGBB
};

// The lines of a popup menu's picture, from the top: each run of rows with
// pixels other than the background (the picture's most frequent colour) is
// one item. A frame of `frame` pixels all round is left out.
std::vector<MenuLine> ReadMenuLines(const Pixels& picture, const MenuColours& colours, int frame);

// The system's menu colours of this session.
MenuColours SystemMenuColours();
