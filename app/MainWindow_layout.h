#pragma once

// The main window's layout: places and sizes in pixels at 96 dpi, a control
// "in" a group box placed relative to it. Listed in window order: each
// caption stands just before the field or value it names. The characters
// that Alt takes (marked '&') are unique in the window, menu bar included:
// D, R, K, I, 1, 2, E, L, B, N. The compass's window texts say what it shows.

#include "BuildSettings.h"
#include "app/ControlIds.h"
#include "platform/forms/Layout.h"

namespace main_window {

constexpr FontStyle FormFont{L"MS Sans Serif", 11, false, false, Black};
constexpr FontStyle GroupFont{L"Verdana", 11, true, false, Navy};
constexpr FontStyle OptionFont{L"Verdana", 11, false, false, Navy};
constexpr FontStyle LocatorFont{L"Verdana", 13, false, false, Black};
constexpr FontStyle ResultFont{L"Verdana", 13, false, false, Black};
constexpr FontStyle CompassFont{L"Verdana", 11, false, false, Navy};
constexpr FontStyle RotorFont{L"MS Sans Serif", 11, false, false, Navy};
constexpr FontStyle LinkFont{L"Verdana", 15, false, true, Blue};
constexpr FontStyle Default{nullptr, 0, false, false, Black};

constexpr int InputGroup = IDC_INPUT_GROUP;
constexpr int ResultGroup = IDC_RESULT_GROUP;

constexpr ControlLayout Controls[] = {
    // id, kind, in group, left, top, width, height, text, font, tab order, flags, max length
    {IDC_LOCATOR1_CAPTION, ControlKind::Label, InputGroup, 8, 26, 65, 13, "Locator &1:", GroupFont, -1, Mnemonic, 0},
    {IDC_LOCATOR1, ControlKind::Edit, 0, 88, 32, 65, 21, "", LocatorFont, 0, UpperCase, 6},
    {IDC_LOCATOR2_CAPTION, ControlKind::Label, InputGroup, 8, 50, 65, 13, "Locator &2:", GroupFont, -1, Mnemonic, 0},
    {IDC_LOCATOR2, ControlKind::Edit, 0, 88, 56, 65, 21, "", LocatorFont, 1, UpperCase, 6},
    {IDC_INPUT_RULE, ControlKind::Bevel, InputGroup, 8, 72, 137, 2, "", Default, -1, 0, 0},
    {IDC_SAVE_INPUT, ControlKind::CheckBox, InputGroup, 16, 74, 129, 17, "&Eingabe speichern", OptionFont, 0,
     Checked | Mnemonic, 0},
    {IDC_LOCATOR1_ONLY, ControlKind::CheckBox, InputGroup, 16, 88, 97, 17, "nur &Locator 1", OptionFont, 1, Mnemonic,
     0},
    {IDC_CALCULATE, ControlKind::Button, 0, 16, 114, 138, 25, "&Berechnung starten", Default, 2, HandCursor | Mnemonic,
     0},
    {IDC_SCRATCH, ControlKind::Edit, 0, 24, 200, 121, 21, "LCache", Default, 3, Hidden, 0},
    // The two results grow with their texts; a fixed width would cut "351 °".
    {IDC_DISTANCE_CAPTION, ControlKind::Label, ResultGroup, 8, 24, 76, 13, "Entfernung:", GroupFont, -1, 0, 0},
    {IDC_DISTANCE, ControlKind::Label, ResultGroup, 88, 22, 22, 16, "n/a", ResultFont, -1, AutoSize, 0},
    {IDC_BEARING_CAPTION, ControlKind::Label, ResultGroup, 8, 40, 76, 13, "Peilung......:", GroupFont, -1, 0, 0},
    {IDC_BEARING, ControlKind::Label, ResultGroup, 88, 38, 22, 16, "n/a", ResultFont, -1, AutoSize, 0},
    // The compass, in painting order.
    {IDC_COMPASS_DISC, ControlKind::Shape, ResultGroup, 48, 66, 65, 55, "Kompass", Default, -1, 0, 0},
    {IDC_COMPASS_NORTH, ControlKind::Label, ResultGroup, 76, 55, 8, 13, "N", CompassFont, -1, Transparent, 0},
    {IDC_COMPASS_WEST, ControlKind::Label, ResultGroup, 42, 87, 11, 13, "W", CompassFont, -1, Transparent, 0},
    {IDC_COMPASS_EAST, ControlKind::Label, ResultGroup, 108, 87, 9, 13, "O", CompassFont, -1, Transparent, 0},
    {IDC_COMPASS_SOUTH, ControlKind::Label, ResultGroup, 76, 119, 8, 13, "S", CompassFont, -1, Transparent, 0},
    {IDC_COMPASS_RULE, ControlKind::Bevel, ResultGroup, 8, 55, 145, 2, "", Default, -1, 0, 0},
    // The rotator's needle lies beneath the bearing's pointer.
    {IDC_ROTOR_NEEDLE, ControlKind::Image, ResultGroup, 49, 61, 64, 64, "Rotor", Default, -1, 0, 0},
    {IDC_COMPASS_POINTER, ControlKind::Image, ResultGroup, 49, 61, 64, 64, "Kompass", Default, -1, 0, 0},
    // Where the rotator stands, beside the compass (clear of the disc's
    // circle); empty while no rotator is set.
    {IDC_ROTOR_POSITION, ControlKind::Label, ResultGroup, 108, 100, 51, 36, "", RotorFont, -1, 0, 0},
    {IDC_HOME_PAGE, ControlKind::LinkLabel, 0, 8, 148, 233, 18, GP_HOMEPAGE_URL, LinkFont, -1, HandCursor, 0,
     "Homepage: " GP_HOMEPAGE_URL},
    {IDC_NEWS, ControlKind::Button, 0, 248, 150, 81, 17, "&News abrufen", Default, 6, HandCursor | Mnemonic, 0},
    {IDC_INPUT_GROUP, ControlKind::GroupBox, 0, 8, 8, 153, 137, " Daten eingeben: ", GroupFont, 4, 0, 0},
    {IDC_RESULT_GROUP, ControlKind::GroupBox, 0, 168, 8, 161, 137, " Ergebniss: ", GroupFont, 5, 0, 0},
};

constexpr MenuEntry Menu[] = {
    {MenuEntry::Popup, 0, "&Datei", nullptr, 0},
    {MenuEntry::Item, IDM_CREATE_SHORTCUT, "&Verknüpfung auf dem Desktop erstellen", nullptr, 0},
    // Waits for the first result.
    {MenuEntry::Item, IDM_COPY_RESULT, "Ergebnis &kopieren", "Strg+C", 'C', true},
    {MenuEntry::Item, IDM_QUIT, "Programm &beenden", nullptr, 0},
    {MenuEntry::Popup, 0, "&Rotor", nullptr, 0},
    // The two turns wait for the first result.
    {MenuEntry::Item, IDM_ROTOR_TURN, "Auf &Peilung drehen", "Strg+R", 'R', true},
    {MenuEntry::Item, IDM_ROTOR_LONG_PATH, "Auf &langen Weg drehen", nullptr, 0, true},
    {MenuEntry::Item, IDM_ROTOR_STOP, "&Anhalten", nullptr, 0},
    {MenuEntry::Item, IDM_ROTOR_SETTINGS, "&Einstellungen...", nullptr, 0},
    // Waits for the first result.
    {MenuEntry::Command, IDM_MAP, "&Karte", nullptr, 'K', true},
    {MenuEntry::Command, IDM_INFO, "&Info", nullptr, 0},
};

constexpr FormLayout Form{"Gitterpeil 1.0", 339, 172, BorderStyle::Single, FormFont,
                          Controls, sizeof Controls / sizeof Controls[0], Menu, sizeof Menu / sizeof Menu[0]};

}  // namespace main_window
