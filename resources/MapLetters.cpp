/*
 * Draws short texts as line strokes added to a coverage, which the caller then resolves. DrawText
 * looks each character up in a table of polylines, scales its grid to the height asked for and
 * strokes it piece by piece; TextWidth uses the same spacing, so that callers can centre a text.
 */
#include "resources/MapLetters.h"

namespace map_drawing {

namespace {

// Each glyph on a grid 4 wide and 6 high (rows down), as a list of
// polylines: -1 ends a line, -2 the glyph.
struct Glyph {
    char c;
    const signed char* strokes;
};
const signed char Zero[] = {1, 0, 3, 0, 4, 1, 4, 5, 3, 6, 1, 6, 0, 5, 0, 1, 1, 0, -2};
const signed char One[] = {1, 1, 2, 0, 2, 6, -2};
const signed char Five[] = {4, 0, 0, 0, 0, 3, 3, 3, 4, 4, 4, 5, 3, 6, 0, 6, -2};
const signed char LetterK[] = {0, 0, 0, 6, -1, 4, 0, 0, 4, -1, 1, 3, 4, 6, -2};
const signed char LetterM[] = {0, 6, 0, 3, -1, 0, 4, 1, 3, 2, 4, 2, 6, -1, 2, 4, 3, 3, 4, 4, 4, 6, -2};
const signed char LetterN[] = {0, 6, 0, 0, 4, 6, 4, 0, -2};
const signed char LetterO[] = {1, 0, 3, 0, 4, 1, 4, 5, 3, 6, 1, 6, 0, 5, 0, 1, 1, 0, -2};
const signed char LetterS[] = {4, 1, 3, 0, 1, 0, 0, 1, 0, 2, 1, 3, 3, 3, 4, 4, 4, 5, 3, 6, 1, 6, 0, 5, -2};
const signed char LetterW[] = {0, 0, 1, 6, 2, 2, 3, 6, 4, 0, -2};
const Glyph Glyphs[] = {{'0', Zero}, {'1', One},     {'5', Five},    {'K', LetterK}, {'m', LetterM},
                        {'N', LetterN}, {'O', LetterO}, {'S', LetterS}, {'W', LetterW}};
constexpr double Advance = 6;  // grid units from one letter to the next

}  // namespace

// A glyph fills 4 of its 6 units, so the 2 after the last letter are taken off: one letter 12 high
// is (6 - 2) * 12 / 6 = 8 wide.
double TextWidth(const std::string& text, double height) { return (text.size() * Advance - 2) * height / 6; }

void DrawText(Coverage& c, const std::string& text, double x, double y, double height, double width,
              bool roundJoins) {
    const double unit = height / 6;
    for (char ch : text) {
        for (const Glyph& g : Glyphs) {
            if (g.c != ch) continue;
            const signed char* s = g.strokes;
            while (*s != -2) {
                // s[2] is the next point's column or an end mark; neighbouring pieces share a
                // point, hence the step of one pair.
                while (*s >= 0 && s[2] >= 0) {
                    if (roundJoins) {
                        FillDisc(c, x + s[0] * unit, y + s[1] * unit, width / 2);
                        FillDisc(c, x + s[2] * unit, y + s[3] * unit, width / 2);
                    }
                    // With round joins the discs already cover the ends, so the line stops at its
                    // points and no square corner sticks out.
                    StrokeLine(c, x + s[0] * unit, y + s[1] * unit, x + s[2] * unit, y + s[3] * unit, width,
                               !roundJoins);
                    s += 2;
                }
                s += 2;  // the line's last point
                if (*s == -1) ++s;
            }
        }
        // A character with no glyph, such as the space, draws nothing but still takes its place.
        x += Advance * unit;
    }
}

}  // namespace map_drawing
