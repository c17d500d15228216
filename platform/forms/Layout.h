#pragma once

#include <cstddef>
#include <cstdint>

// A window's layout as data: every control with its place, size, text, font
// and tab order, in pixels at 96 dpi. Each form keeps one constant table.

enum class ControlKind {
    Label,      // STATIC text
    LinkLabel,  // STATIC text that reacts to a click
    Edit,       // single-line EDIT
    Memo,       // multi-line, read-only EDIT
    CheckBox,   // BUTTON, auto check box
    Button,     // BUTTON, push button
    GroupBox,   // BUTTON, group box
    Bevel,      // a top line only (etched)
    Shape,      // a circle, filled white, outlined black
    Image,      // a picture, drawn with its bottom-left colour left out
};

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb Navy{0, 0, 128};
constexpr Rgb Teal{0, 128, 128};
constexpr Rgb Blue{0, 0, 255};

struct FontSpec {
    const wchar_t* face;  // nullptr: the form's default font
    int height;           // character height in pixels
    bool bold;
    bool underline;
    Rgb color;
};

// Control flags.
enum : unsigned {
    Hidden = 1u << 0,     // never shown
    Checked = 1u << 1,    // check box checked at start
    AutoSize = 1u << 2,   // a label whose width follows its text
    HandCursor = 1u << 3,
    UpperCase = 1u << 4,  // edits: typed and pasted letters become capitals
    WantTab = 1u << 5,    // the tab key stays in the field
    Transparent = 1u << 6,  // a label drawn over what lies beneath it
};

struct ControlSpec {
    const char* name;
    int id;
    ControlKind kind;
    int groupId;  // 0, or the group box whose place this control's place is relative to
    int left, top, width, height;
    const char* text;  // Windows-1252
    FontSpec font;
    int tabOrder;  // -1: not reached by the tab key
    unsigned flags;
    int maxLength;  // edits: how many characters can be typed or pasted (0: no limit)
};

enum class BorderStyle { Single, Dialog };

struct FormSpec {
    const char* name;
    const char* caption;  // Windows-1252
    int clientWidth, clientHeight;
    BorderStyle border;
    FontSpec font;  // the form's default font
    const ControlSpec* controls;
    std::size_t controlCount;
};
