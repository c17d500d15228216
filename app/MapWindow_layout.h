#pragma once

// The map window's layout, in pixels at 96 dpi: the map above, sunrise and
// sunset at both locators below it. The window can be resized; the map
// takes what the text leaves (MapWindow::Arrange).

#include "app/ControlIds.h"
#include "platform/forms/Layout.h"

namespace map_window {

constexpr FontStyle FormFont{L"MS Sans Serif", 11, false, false, Black};
constexpr FontStyle SunFont{L"Verdana", 11, false, false, Navy};
constexpr FontStyle Default{nullptr, 0, false, false, Black};

// The text below the map: its height and its margin.
constexpr int SunHeight = 36;
constexpr int SunMargin = 8;
constexpr int MapSide = 480;

constexpr ControlLayout Controls[] = {
    // id, kind, in group, left, top, width, height, text, font, tab order, flags, max length
    {IDC_MAP, ControlKind::Pixels, 0, 0, 0, MapSide, MapSide, "Karte", Default, 0, 0, 0},
    {IDC_MAP_SUN, ControlKind::Label, 0, SunMargin, MapSide + 2, MapSide - 2 * SunMargin, SunHeight - 4, "", SunFont,
     -1, 0, 0},
};

constexpr FormLayout Form{"Karte", MapSide, MapSide + SunHeight, BorderStyle::Sizeable, FormFont,
                          Controls, sizeof Controls / sizeof Controls[0]};

}  // namespace map_window
