"""The rotator client's transport under Wine, through rotator_probe.exe: the
real rotctld with its simulated rotator (model 1) on loopback, and fake
controllers for the failures. Each failure must come with its message within
the deadline (2 s for connecting, 2 s for the answer)."""

import collections
import os
import unittest

from gitterpeil_e2e import WineSession, e2e_available
from rotator_server import ENDLESS, SILENT, FakeRotator, Rotctld, closed_port

Report = collections.namedtuple("Report", "index arg ms ok kind code azimuth elevation message")

DEADLINE_MS = 2000
# Timer and message delivery under Wine on a loaded machine.
SLACK_MS = 600


def parse_probe_output(text):
    reports, missing = [], []
    for line in text.splitlines():
        f = line.rstrip("\r").split("\t")
        if f[0] == "report":
            reports.append(Report(int(f[1]), f[2], int(f[3]), f[4] == "ok", f[5], int(f[6]), float(f[7]),
                                  float(f[8]), f[9]))
        elif f[0] == "noreport":
            missing.append(f[2])
    return reports, missing


class RotatorTransportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not e2e_available():
            raise unittest.SkipTest("E2E-SKIPPED: GP_E2E_TEMPLATE is not set; run inside tests/e2e/isolate.sh")
        cls.probe_exe = os.environ.get("GP_ROTATOR_PROBE", "")
        if not os.path.isfile(cls.probe_exe):
            raise RuntimeError("missing %r: build the x86_64 Windows build first" % cls.probe_exe)
        cls.session = WineSession("rotator_transport")
        try:
            cls.session.start_console()
        except BaseException:
            cls.session.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.stop()

    def probe(self, *args):
        """Runs the probe; its reports in order. Fails when one was missing."""
        result = self.session.run(self.probe_exe, args, timeout=120)
        output = result.stdout.decode("cp1252")
        transcript = "standard output:\n%s\nstandard error:\n%s" % (output, result.stderr.decode("utf-8", "replace"))
        with open(os.path.join(self.session.artefacts, self.id().rsplit(".", 1)[-1] + ".txt"), "w") as f:
            f.write(transcript)
        reports, missing = parse_probe_output(output)
        self.assertEqual(missing, [], transcript)
        self.assertEqual(result.returncode, 0, transcript)
        return reports

    def start_rotctld(self):
        rotctld = Rotctld(self.session.artefacts)
        self.addCleanup(rotctld.stop)
        return rotctld

    def fake(self, answer=SILENT):
        server = FakeRotator(answer).start()
        self.addCleanup(server.stop)
        return server

    def full_fake(self):
        server = FakeRotator.full()
        self.addCleanup(server.stop)
        return server

    def test_turn_stop_and_long_path_with_the_simulated_rotator(self):
        rotctld = self.start_rotctld()
        port = rotctld.port
        reports = self.probe("@localhost:%d" % port, "p", "P351", "wait:1500", "p", "S", "p", "wait:700", "p",
                             "P531")
        start, turn, moving, stop, stopped, later, long_path = reports
        self.assertTrue(all(r.ok for r in reports), reports)
        self.assertEqual((start.azimuth, start.message),
                         (0.0, "Rotor unter localhost:%d erreichbar: Azimut 0°, Elevation 0°" % port))
        self.assertEqual(turn.message, "")
        self.assertGreater(moving.azimuth, 0.0)  # on its way to 351
        self.assertEqual(later.azimuth, stopped.azimuth)  # it stays where S left it
        self.assertEqual(rotctld.calls(),
                         ["set_position called: 351.00 0.00", "stop called", "set_position called: 171.00 0.00"])

    def test_each_failure_gives_its_message_within_the_deadline(self):
        nothing = closed_port(self)
        refusing = self.fake(b"RPRT -8\n")
        silent = self.fake(SILENT)
        garbage = self.fake(b"Hallo Rotor\n")
        endless = self.fake(ENDLESS)
        full = self.full_fake()
        cases = [
            # address, command, kind, message, whether it waits for a deadline
            ("127.0.0.1:%d" % nothing, "P351", "Unreachable", "Rotor unter 127.0.0.1:%d nicht erreichbar" % nothing,
             False),
            ("rotor.invalid:4533", "P351", "Unreachable", "Rotor unter rotor.invalid:4533 nicht erreichbar", False),
            ("127.0.0.1:%d" % full.port, "S", "Unreachable", "Rotor unter 127.0.0.1:%d nicht erreichbar" % full.port,
             True),
            ("127.0.0.1:%d" % refusing.port, "P351", "Refused", "Rotor meldet Fehler -8", False),
            ("127.0.0.1:%d" % refusing.port, "p", "Refused", "Rotor meldet Fehler -8", False),
            ("127.0.0.1:%d" % silent.port, "P351", "NoAnswer", "Rotor antwortet nicht", True),
            ("127.0.0.1:%d" % garbage.port, "p", "Garbled", "Rotor antwortet unverständlich", False),
            ("127.0.0.1:%d" % endless.port, "P351", "Garbled", "Rotor antwortet unverständlich", False),
        ]
        args = []
        for address, command, _, _, _ in cases:
            args += ["@" + address, command]
        reports = self.probe(*args)
        self.assertEqual(len(reports), len(cases))
        for (address, command, kind, message, waits), report in zip(cases, reports):
            with self.subTest(address=address, command=command):
                self.assertFalse(report.ok)
                self.assertEqual((report.kind, report.message), (kind, message))
                if waits:
                    self.assertGreaterEqual(report.ms, DEADLINE_MS)
                    self.assertLessEqual(report.ms, DEADLINE_MS + SLACK_MS)
                else:
                    self.assertLess(report.ms, SLACK_MS)
        # One connection for both: the limits asked for once, refused, and the commands on it.
        self.assertEqual([c.lines() for c in refusing.connections], [[b"\\dump_state", b"P 351 0", b"p"]])
        # Every connection is closed by the client, the endless one long before its end.
        for server in (refusing, silent, garbage, endless):
            for connection in server.connections:
                self.assertIsNotNone(connection.wait_closed(2.0))
        self.assertLess(endless.connections[0].sent_bytes, endless.endless_limit)

    def test_a_second_command_replaces_the_running_one(self):
        port = self.start_rotctld().port
        silent = self.fake(SILENT)
        reports = self.probe("@127.0.0.1:%d" % silent.port, "&P351", "wait:300", "@localhost:%d" % port, "p",
                             "wait:%d" % (DEADLINE_MS + SLACK_MS))
        # Only the second is reported, also after the first one's deadline.
        self.assertEqual([(r.arg, r.ok) for r in reports], [("p", True)])
        [abandoned] = silent.connections
        self.assertEqual(abandoned.lines(), [b"\\dump_state"])
        self.assertIsNotNone(abandoned.wait_closed(2.0))
        self.assertLess(abandoned.client_closed - abandoned.accepted, 1.5)


if __name__ == "__main__":
    unittest.main()
