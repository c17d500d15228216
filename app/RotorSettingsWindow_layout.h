#pragma once

// The rotator settings dialog's layout, in pixels at 96 dpi, in the main
// window's fonts and colours.

#include "app/ControlIds.h"
#include "app/MainWindow_layout.h"
#include "platform/forms/Layout.h"

namespace rotor_settings_window {

using main_window::Default;
using main_window::FormFont;
using main_window::GroupFont;
using main_window::LocatorFont;
using main_window::OptionFont;

constexpr ControlLayout Controls[] = {
    // id, kind, in group, left, top, width, height, text, font, tab order, flags, max length
    {IDC_ROTOR_HOST_CAPTION, ControlKind::Label, 0, 8, 12, 44, 13, "Host:", GroupFont, -1, 0, 0},
    {IDC_ROTOR_HOST, ControlKind::Edit, 0, 56, 8, 185, 21, "", LocatorFont, 0, 0, 253},
    {IDC_ROTOR_PORT_CAPTION, ControlKind::Label, 0, 8, 40, 44, 13, "Port:", GroupFont, -1, 0, 0},
    {IDC_ROTOR_PORT, ControlKind::Edit, 0, 56, 36, 57, 21, "", LocatorFont, 1, 0, 5},
    {IDC_ROTOR_TEST, ControlKind::Button, 0, 120, 35, 121, 23, "Verbindung testen", Default, 2, HandCursor, 0},
    // What the test found, in up to two lines.
    {IDC_ROTOR_STATUS, ControlKind::Label, 0, 8, 66, 233, 28, "", OptionFont, -1, 0, 0},
    {IDC_ROTOR_RULE, ControlKind::Bevel, 0, 8, 98, 233, 2, "", Default, -1, 0, 0},
    {IDC_ROTOR_OK, ControlKind::Button, 0, 86, 106, 75, 25, "OK", Default, 3, HandCursor, 0},
    {IDC_ROTOR_CANCEL, ControlKind::Button, 0, 166, 106, 75, 25, "Abbrechen", Default, 4, HandCursor, 0},
};

constexpr FormLayout Form{"Rotor-Einstellungen", 249, 139, BorderStyle::Dialog, FormFont,
                          Controls, sizeof Controls / sizeof Controls[0]};

}  // namespace rotor_settings_window
