/*
 * Describes the main window as constant data: the fonts, one table row per control, the form that
 * ties them together, and the menu texts. The rows refer to the fonts and the form refers to the
 * table, so they have to be declared in this order. A row's id is what connects it to the control
 * member in TForm1 that is built with the same id.
 */
#pragma once

// The main window's layout: places and sizes in pixels at 96 dpi, a control
// "in" a group box placed relative to it. Graphic controls are painted in
// the order of this table.

#include "BuildSettings.h"
#include "app/ControlIds.h"
#include "platform/forms/Layout.h"

namespace unit1 {

constexpr FontSpec FormFont{L"MS Sans Serif", 11, false, false, Black};
constexpr FontSpec GroupFont{L"Verdana", 11, true, false, Navy};
constexpr FontSpec OptionFont{L"Verdana", 11, false, false, Navy};
// Has the same values as ResultFont, but the input fields use this one and the results the other,
// so a change to one leaves the other as it is.
constexpr FontSpec LocatorFont{L"Verdana", 13, false, false, Black};
constexpr FontSpec ResultFont{L"Verdana", 13, false, false, Black};
constexpr FontSpec CompassFont{L"Verdana", 11, false, false, Navy};
constexpr FontSpec LinkFont{L"Verdana", 15, false, true, Blue};
// Names no face and no height; given to the rows for buttons, bevels, images, the shape and the
// hidden field.
constexpr FontSpec Default{nullptr, 0, false, false, Black};

// A row with a group id is placed from that box's corner: CheckBox1 at 16, 74 in GroupBox1 at 8, 8
// lands at 24, 82 in the window. Edit1, Edit2 and Button1 have group 0 although they appear inside
// the box, so their places already count from the window. Tab order runs separately in each
// parent, which is why CheckBox1 and Edit1 both have 0; -1 marks rows outside it. Image2 has to
// stay 64 x 64, the CompassSize that Unit1.cpp draws, and after Shape1 and the letters, so that
// the pointer is painted over them.
constexpr ControlSpec Controls[] = {
    // name, id, kind, in group, left, top, width, height, text, font, tab order, flags, max length
    {"GroupBox1", IDC_GROUPBOX1, ControlKind::GroupBox, 0, 8, 8, 153, 137, " Daten eingeben: ", GroupFont, 4, 0, 0},
    {"Label1", IDC_FORM1_LABEL1, ControlKind::Label, IDC_GROUPBOX1, 8, 26, 65, 13, "Locator 1:", GroupFont, -1, 0, 0},
    {"Label2", IDC_FORM1_LABEL2, ControlKind::Label, IDC_GROUPBOX1, 8, 50, 65, 13, "Locator 2:", GroupFont, -1, 0, 0},
    {"Bevel2", IDC_BEVEL2, ControlKind::Bevel, IDC_GROUPBOX1, 8, 72, 137, 2, "", Default, -1, 0, 0},
    {"CheckBox1", IDC_CHECKBOX1, ControlKind::CheckBox, IDC_GROUPBOX1, 16, 74, 129, 17, "Eingabe speichern", OptionFont,
     0, Checked, 0},
    {"CheckBox2", IDC_CHECKBOX2, ControlKind::CheckBox, IDC_GROUPBOX1, 16, 88, 97, 17, "nur Locator 1", OptionFont, 1,
     0, 0},
    {"Edit1", IDC_EDIT1, ControlKind::Edit, 0, 88, 32, 65, 21, "", LocatorFont, 0, UpperCase, 6},
    {"Edit2", IDC_EDIT2, ControlKind::Edit, 0, 88, 56, 65, 21, "", LocatorFont, 1, UpperCase, 6},
    {"Button1", IDC_BUTTON1, ControlKind::Button, 0, 16, 114, 138, 25, "Berechnung starten", Default, 2, HandCursor, 0},
    {"LCache", IDC_LCACHE, ControlKind::Edit, 0, 24, 200, 121, 21, "LCache", Default, 3, Hidden, 0},
    {"GroupBox2", IDC_GROUPBOX2, ControlKind::GroupBox, 0, 168, 8, 161, 137, " Ergebniss: ", GroupFont, 5, 0, 0},
    {"Label3", IDC_FORM1_LABEL3, ControlKind::Label, IDC_GROUPBOX2, 8, 24, 76, 13, "Entfernung:", GroupFont, -1, 0, 0},
    {"Label4", IDC_FORM1_LABEL4, ControlKind::Label, IDC_GROUPBOX2, 8, 40, 76, 13, "Peilung......:", GroupFont, -1, 0,
     0},
    // The two results grow with their texts; a fixed width would cut "351 °".
    {"Label5", IDC_FORM1_LABEL5, ControlKind::Label, IDC_GROUPBOX2, 88, 22, 22, 16, "n/a", ResultFont, -1, AutoSize, 0},
    {"Label6", IDC_FORM1_LABEL6, ControlKind::Label, IDC_GROUPBOX2, 88, 38, 22, 16, "n/a", ResultFont, -1, AutoSize, 0},
    // The compass, in painting order.
    {"Shape1", IDC_SHAPE1, ControlKind::Shape, IDC_GROUPBOX2, 48, 66, 65, 55, "", Default, -1, 0, 0},
    {"Label8", IDC_LABEL8, ControlKind::Label, IDC_GROUPBOX2, 76, 55, 8, 13, "N", CompassFont, -1, Transparent, 0},
    {"Label9", IDC_LABEL9, ControlKind::Label, IDC_GROUPBOX2, 42, 87, 11, 13, "W", CompassFont, -1, Transparent, 0},
    {"Label10", IDC_LABEL10, ControlKind::Label, IDC_GROUPBOX2, 108, 87, 9, 13, "O", CompassFont, -1, Transparent, 0},
    {"Label11", IDC_LABEL11, ControlKind::Label, IDC_GROUPBOX2, 76, 119, 8, 13, "S", CompassFont, -1, Transparent, 0},
    {"Bevel1", IDC_FORM1_BEVEL1, ControlKind::Bevel, IDC_GROUPBOX2, 8, 55, 145, 2, "", Default, -1, 0, 0},
    {"Image2", IDC_IMAGE2, ControlKind::Image, IDC_GROUPBOX2, 49, 61, 64, 64, "", Default, -1, 0, 0},
    // Only supplies the empty picture that clears Image2; never seen.
    {"Image1", IDC_IMAGE1, ControlKind::Image, IDC_GROUPBOX2, 8, 64, 64, 64, "", Default, -1, Hidden, 0},
    {"Label7", IDC_LABEL7, ControlKind::LinkLabel, 0, 8, 148, 233, 18, GP_HOMEPAGE_URL, LinkFont, -1, HandCursor, 0},
    {"Button2", IDC_BUTTON2, ControlKind::Button, 0, 248, 150, 81, 17, "News abrufen", Default, 6, HandCursor, 0},
};

// The rightmost controls end at 329 (168 + 161 and 248 + 81) and the lowest at 167 (150 + 17),
// inside the 339 x 172 given here. The row count is computed from the table, so adding a row needs
// no change here.
constexpr FormSpec Form{"Form1", "Gitterpeil 1.0", 339, 172, BorderStyle::Single, FormFont,
                        Controls, sizeof Controls / sizeof Controls[0]};

// Menu texts.
constexpr const char* MenuFile = "Datei";
// This entry and the next go into the popup that opens under MenuFile.
constexpr const char* MenuShortcut = "Verknüpfung auf dem Desktop erstellen";
constexpr const char* MenuQuit = "Programm beenden";
// Sits in the menu bar itself, without a popup, so one click on it is already the command.
constexpr const char* MenuInfo = "Info";

}  // namespace unit1
