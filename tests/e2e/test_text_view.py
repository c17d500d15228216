"""The program's read-only text field (platform/textview) against the system's
multi-line edit control under the same Wine: the same line breaks and the same
pixels for news texts, close line counts for a long line without blanks and a
long paragraph of words, and a read-only text field with the text as its value
for screen readers (text_view_check.exe does the comparing)."""

import os
import subprocess

from gitterpeil_e2e import GitterpeilTestCase, windows_path


class TextViewTest(GitterpeilTestCase):
    def test_text_field_looks_and_breaks_like_the_edit_control(self):
        check = os.environ.get("GP_TEXTVIEW_CHECK", "")
        self.assertTrue(os.path.isfile(check), "missing text_view_check.exe: build the x86_64 Windows build")
        shot = os.path.join(self.session.artefacts, "wrapped-text.bmp")
        result = subprocess.run(["wine", check, windows_path(shot)], env=self.session.env, cwd=self.session.dir,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                timeout=240)
        out = result.stdout.decode("utf-8", "replace").replace("\r", "")
        failures = [line for line in out.splitlines() if line.startswith("FAIL")]
        self.assertRegex(out, r"\n\d+ passed, 0 failed\n", "\n".join(failures) or out)
        self.assertEqual(result.returncode, 0)
        self.assertTrue(os.path.getsize(shot) > 0)
