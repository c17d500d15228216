"""The main window at 100, 125, 150 and 200 % display scale: every control
where the 96-dpi layout puts it, scaled; every text inside its control; the
pointer turned to the bearing's sector at its scaled size."""

import collections
import os
import unittest

from gitterpeil_e2e import ID, MAIN_TITLE, BmpPicture, GitterpeilTestCase
from test_main_window import LAYOUT, WORKED_EXAMPLES

# The texts the controls show and their fonts at 96 dpi: (control, face,
# pixel height, bold, text, room the control's frame takes at 96 dpi).
# Check boxes need their box and its gap, buttons and fields their edges.
TEXTS = [
    (ID.IDC_INPUT_GROUP, "Verdana", 11, True, " Daten eingeben: ", 16),
    (ID.IDC_LOCATOR1_CAPTION, "Verdana", 11, True, "Locator 1:", 0),
    (ID.IDC_LOCATOR1, "Verdana", 13, False, "JO61UE", 8),
    (ID.IDC_LOCATOR2_CAPTION, "Verdana", 11, True, "Locator 2:", 0),
    (ID.IDC_LOCATOR2, "Verdana", 13, False, "JO62QM", 8),
    (ID.IDC_SAVE_INPUT, "Verdana", 11, False, "Eingabe speichern", 16),
    (ID.IDC_LOCATOR1_ONLY, "Verdana", 11, False, "nur Locator 1", 16),
    (ID.IDC_CALCULATE, "MS Sans Serif", 11, False, "Berechnung starten", 6),
    (ID.IDC_RESULT_GROUP, "Verdana", 11, True, " Ergebniss: ", 16),
    (ID.IDC_DISTANCE_CAPTION, "Verdana", 11, True, "Entfernung:", 0),
    (ID.IDC_BEARING_CAPTION, "Verdana", 11, True, "Peilung......:", 0),
    (ID.IDC_COMPASS_NORTH, "Verdana", 11, False, "N", 0),
    (ID.IDC_COMPASS_WEST, "Verdana", 11, False, "W", 0),
    (ID.IDC_COMPASS_EAST, "Verdana", 11, False, "O", 0),
    (ID.IDC_COMPASS_SOUTH, "Verdana", 11, False, "S", 0),
    (ID.IDC_HOME_PAGE, "Verdana", 15, False, "http://www.example.org/", 0),
    (ID.IDC_NEWS, "MS Sans Serif", 11, False, "News abrufen", 6),
]


# The link's window text names it for screen readers; it shows the address.
NAMED = {ID.IDC_HOME_PAGE: "Homepage: "}

# Where in its control a text is drawn, at 96 dpi (left, top, right, bottom;
# negative counts from the far edge): a button's inside its edges, a check
# box's beside its box, a group box's caption above its contents (its frame
# is lighter than halfway to the text).
TEXT_AREAS = {
    ID.IDC_CALCULATE: (4, 4, -4, -4),
    ID.IDC_NEWS: (4, 4, -4, -4),
    ID.IDC_SAVE_INPUT: (16, 3, 0, -3),
    ID.IDC_LOCATOR1_ONLY: (16, 3, 0, -3),
    ID.IDC_INPUT_GROUP: (0, 0, 0, 15),
    ID.IDC_RESULT_GROUP: (0, 0, 0, 15),
    # The compass frame's lines run along the letters' top and bottom edges.
    ID.IDC_COMPASS_NORTH: (0, 1, 0, -2),
    ID.IDC_COMPASS_WEST: (0, 1, 0, -2),
    ID.IDC_COMPASS_EAST: (0, 1, 0, -2),
    ID.IDC_COMPASS_SOUTH: (0, 1, 0, -2),
}
FIELDS = (ID.IDC_LOCATOR1, ID.IDC_LOCATOR2)


def ink_rows(path, area):
    """How many rows, from the first to the last, hold ink: a pixel nearer the
    area's darkest colour (the text's) than its most common one (the
    background), as the driver measures a text drawn black on white."""
    picture = BmpPicture(path)
    left, top, right, bottom = area
    right, bottom = right if right > 0 else picture.width + right, bottom if bottom > 0 else picture.height + bottom
    lightness = {(x, y): sum(picture.pixel(x, y)) for x in range(left, right) for y in range(top, bottom)}
    background = collections.Counter(lightness.values()).most_common(1)[0][0]
    halfway = (background + min(lightness.values())) / 2
    rows = [y for (x, y), value in lightness.items() if value < halfway]
    return max(rows) - min(rows) + 1 if rows else 0


class ScaledMainWindow:
    """The checks, for each scale's test class below."""

    def scaled(self, length):
        return length * self.dpi // 96

    def face_at_scale(self, face):
        """The face the program takes: above 96 dpi the bitmap face's scalable twin."""
        return "Microsoft Sans Serif" if face == "MS Sans Serif" and self.dpi > 96 else face

    def test_layout_texts_and_pointer_at_this_scale(self):
        self.start_app()
        d = self.driver
        client = d.client(MAIN_TITLE)
        self.assertEqual((client.width, client.height), (self.scaled(339), self.scaled(172)))
        for control_id, left, top, width, height in LAYOUT:
            with self.subTest(control=control_id):
                r = d.rect(control_id)
                want = (self.scaled(left), self.scaled(top), self.scaled(left + width) - self.scaled(left))
                for got, expected in zip((r.left, r.top, r.width), want):
                    self.assertLessEqual(abs(got - expected), 1, (r, want))
                if height is not None:
                    self.assertLessEqual(abs(r.height - (self.scaled(top + height) - self.scaled(top))), 1, r)
        for control_id, face, height, bold, text, frame in TEXTS:
            with self.subTest(text=text):
                width, _ = d.extent(self.face_at_scale(face), self.scaled(height), bold, text)
                shown = d.shown_text(control_id) if control_id not in (ID.IDC_LOCATOR1, ID.IDC_LOCATOR2) else text
                self.assertEqual(shown, NAMED.get(control_id, "") + text)
                self.assertLessEqual(width + self.scaled(frame), d.rect(control_id).width, text)
                if control_id not in FIELDS:
                    # As high as the text in its face at this scale, which
                    # grows with the dpi: a face drawn only in its 96-dpi sizes
                    # stays small, and always fits. (With the marks shown,
                    # an underline counts on both sides.)
                    path = os.path.join(self.session.artefacts, "text-%d.bmp" % control_id)
                    d.capture(control_id, path)
                    area = tuple(self.scaled(v) for v in TEXT_AREAS.get(control_id, (0, 0, 0, 0)))
                    drawn = text if control_id in NAMED else d.text(control_id)
                    want = d.ink_height(self.face_at_scale(face), self.scaled(height), bold, drawn)
                    at_96 = d.ink_height(face, height, bold, drawn)
                    if self.dpi > 96:
                        self.assertGreaterEqual(want * 96, at_96 * self.dpi * 0.7, (text, want, at_96))
                    self.assertLessEqual(abs(ink_rows(path, area) - want), 2, (text, want))

        # The worked examples turn the pointer, drawn at this scale, to their sectors.
        for loc2, km, deg, sector in WORKED_EXAMPLES[:3]:
            with self.subTest(loc2=loc2):
                d.set_text(ID.IDC_LOCATOR1, "")
                d.set_text(ID.IDC_LOCATOR2, "")
                d.set_focus(ID.IDC_LOCATOR1)
                d.type("JO61UE" + loc2)
                d.key("space")
                self.assertEqual((d.text(ID.IDC_DISTANCE), d.text(ID.IDC_BEARING)), (km, deg))
                reading = d.compass()
                self.assertEqual((reading.sectors, reading.stray_pixels), ([sector], 0), reading)
        # The result texts grew their labels, which hold them whole.
        for control_id, text in ((ID.IDC_DISTANCE, WORKED_EXAMPLES[2][1]), (ID.IDC_BEARING, WORKED_EXAMPLES[2][2])):
            width, _ = d.extent("Verdana", self.scaled(13), False, text)
            self.assertLessEqual(width, d.rect(control_id).width, text)
        if self.dpi in (144, 192):
            self.session.screenshot("scale-%d" % self.dpi, MAIN_TITLE)


class At96Dpi(ScaledMainWindow, GitterpeilTestCase):
    dpi = 96


class At120Dpi(ScaledMainWindow, GitterpeilTestCase):
    dpi = 120


class At144Dpi(ScaledMainWindow, GitterpeilTestCase):
    dpi = 144


class At192Dpi(ScaledMainWindow, GitterpeilTestCase):
    dpi = 192


if __name__ == "__main__":
    unittest.main()
