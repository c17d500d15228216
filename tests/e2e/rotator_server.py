"""Fake rotator controllers of the tests: loopback TCP servers that fail in
the ways a rotator controller (or a wrong address) can, for the failure cases
the real rotctld does not show.

    FakeRotator(answer=b"RPRT -8\\n")   answers every line with these bytes
    FakeRotator(answer=controller((-180, 180), b"-9\\n0\\n"))
                                        answers each line as a controller with these
                                        limits standing there; Closing(b"12.") as an
                                        answer closes after it; delay= slows every answer
    FakeRotator(answer=SILENT)          accepts and reads, never answers
    FakeRotator(answer=ENDLESS)         answers with a line that never ends
    FakeRotator.full()                  listens, but its queue of connections is
                                        full: a connect is never answered
    free_port()                         a port where nothing listened a moment ago
    ClosedPort(), closed_port(test)     a port where nothing listens, held so while
                                        it lives: no server of the test is given it
    Rotctld(directory)                  the real rotctld with its simulated rotator
                                        (model 1), logging everything

Each keeps what it saw of every connection (`connections`): the bytes the
client sent, the bytes sent to it, and when the client closed its end.
Everything is bounded: a connection is dropped after `connection_limit`
seconds, an endless line after `endless_limit` bytes, and the server stops
by itself after `lifetime` seconds.
"""

import os
import re
import select
import socket
import subprocess
import threading
import time

HOST = "127.0.0.1"
SILENT = "silent"
ENDLESS = "endless"


def free_port():
    """A loopback port that was free a moment ago (nothing listens there)."""
    with socket.socket() as s:
        s.bind((HOST, 0))
        return s.getsockname()[1]


class ClosedPort:
    """A loopback port where nothing listens, for as long as this is open: a
    socket is bound there and never listens, so a connection is refused, and
    the system gives the port to no other socket (a port from free_port() may
    come back from the next server's bind to port 0)."""

    def __init__(self):
        self._socket = socket.socket()
        self._socket.bind((HOST, 0))
        self.port = self._socket.getsockname()[1]

    def close(self):
        self._socket.close()


def closed_port(test):
    """The port of a ClosedPort that the test closes when it ends."""
    closed = ClosedPort()
    test.addCleanup(closed.close)
    return closed.port


class Connection:
    """What the server saw of one connection. Times are time.monotonic() values."""

    def __init__(self):
        self.accepted = time.monotonic()
        self.received = b""
        self.sent_bytes = 0
        self.client_closed = None  # when the client's end was seen closed
        self.answered = []  # the lines answered, in order

    def lines(self):
        """The lines the client sent, without their LF."""
        return self.received.split(b"\n")[:-1]

    def wait_closed(self, timeout):
        deadline = time.monotonic() + timeout
        while self.client_closed is None and time.monotonic() < deadline:
            time.sleep(0.02)
        return self.client_closed


class Closing:
    """An answer after which the server closes the connection."""

    def __init__(self, sent):
        self.sent = sent


def dump_state(min_az, max_az, min_el=0, max_el=90):
    """rotctld's answer to \\dump_state (protocol 1) with these limits."""
    return ("1\n1\nmin_az=%f\nmax_az=%f\nmin_el=%f\nmax_el=%f\nsouth_zero=0\nrot_type=AzEl\ndone\n"
            % (min_az, max_az, min_el, max_el)).encode()


def controller(limits, position, turn=b"RPRT 0\n"):
    """An answer function: the limits to \\dump_state, the position (bytes, or a
    function of the connection and the count of questions so far) to p, turn
    to every other line."""
    asked = [0]

    def answer(line, connection):
        if line == b"\\dump_state":
            return dump_state(*limits)
        if line == b"p":
            asked[0] += 1
            return position(connection, asked[0]) if callable(position) else position
        return turn
    return answer


def commands(server):
    """The lines every connection of the server got, in order, without the
    limits' question and the position's ("\\dump_state", "p")."""
    return [line for c in server.connections for line in c.lines() if line not in (b"\\dump_state", b"p")]


class FakeRotator:
    def __init__(self, answer=SILENT, connection_limit=10.0, endless_limit=4 << 20, lifetime=120.0, delay=0.0):
        self.answer = answer
        self.delay = delay
        self.connection_limit = connection_limit
        self.endless_limit = endless_limit
        self.connections = []
        self._deadline = time.monotonic() + lifetime
        self._stop = threading.Event()
        self._listener = socket.socket()
        self._listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self._listener.bind((HOST, 0))
        self.port = self._listener.getsockname()[1]
        self._fillers = []
        self._threads = []

    @classmethod
    def full(cls):
        """A server whose queue of connections is full and is never accepted
        from: Linux then drops each further connection request unanswered."""
        server = cls()
        server._listener.listen(0)
        filler = socket.create_connection((HOST, server.port), timeout=2)
        server._fillers.append(filler)
        return server

    def start(self):
        if not self._fillers:
            self._listener.listen(8)
            self._spawn(self._accept_loop)
        return self

    def stop(self):
        self._stop.set()
        self._listener.close()
        for filler in self._fillers:
            filler.close()
        for thread in self._threads:
            thread.join(timeout=5)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def _spawn(self, target, *args):
        thread = threading.Thread(target=target, args=args, daemon=True)
        self._threads.append(thread)
        thread.start()

    def _running(self):
        return not self._stop.is_set() and time.monotonic() < self._deadline

    def _accept_loop(self):
        while self._running():
            try:
                ready, _, _ = select.select([self._listener], [], [], 0.1)
                if not ready:
                    continue
                client, _ = self._listener.accept()
            except OSError:
                return
            connection = Connection()
            self.connections.append(connection)
            self._spawn(self._serve, client, connection)

    def _serve(self, client, connection):
        limit = min(connection.accepted + self.connection_limit, self._deadline)
        taken = 0  # bytes of connection.received answered so far
        try:
            while self._running() and time.monotonic() < limit:
                if self._client_closed(client, connection):
                    return
                end = connection.received.find(b"\n", taken)
                if end < 0:
                    continue
                line = connection.received[taken:end]
                taken = end + 1
                answer = self.answer(line, connection) if callable(self.answer) else self.answer
                if answer == ENDLESS:
                    self._send_endless(client, connection, limit)
                    return
                if answer == SILENT or answer is None:
                    continue
                if self.delay:
                    time.sleep(self.delay)
                closing = isinstance(answer, Closing)
                if closing:
                    answer = answer.sent
                client.sendall(answer)
                connection.sent_bytes += len(answer)
                connection.answered.append(line)
                if closing:
                    return
        except OSError:
            if connection.client_closed is None:
                connection.client_closed = time.monotonic()
        finally:
            client.close()

    def _client_closed(self, client, connection, wait=0.05):
        """Reads what the client sent; True once its end is closed."""
        ready, _, _ = select.select([client], [], [], wait)
        if not ready:
            return False
        data = client.recv(4096)
        if not data:
            connection.client_closed = time.monotonic()
            return True
        connection.received += data
        return False

    def _send_endless(self, client, connection, limit):
        chunk = b"A" * 4096
        client.setblocking(False)
        while self._running() and time.monotonic() < limit and connection.sent_bytes < self.endless_limit:
            try:
                connection.sent_bytes += client.send(chunk)
            except BlockingIOError:
                pass
            if self._client_closed(client, connection, wait=0.01):
                return


class Rotctld:
    """rotctld (Debian libhamlib-utils) with its simulated rotator on a free
    loopback port, listening once made; its log (-vvvv) goes to
    rotctld-<port>.log in the directory."""

    def __init__(self, directory):
        self.port = free_port()
        self.log_path = os.path.join(directory, "rotctld-%d.log" % self.port)
        self._log = open(self.log_path, "wb")
        self._process = subprocess.Popen(["rotctld", "-m", "1", "-T", HOST, "-t", str(self.port), "-vvvv"],
                                         stdin=subprocess.DEVNULL, stdout=self._log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 10
        while True:
            try:
                socket.create_connection((HOST, self.port), timeout=1).close()
                return
            except OSError:
                if time.monotonic() > deadline or self._process.poll() is not None:
                    self.stop()
                    raise RuntimeError("rotctld did not start listening on %d" % self.port)
                time.sleep(0.05)

    def stop(self):
        self._process.terminate()
        self._process.wait(10)
        self._log.close()

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def calls(self):
        """What the simulated rotator was told so far, in order:
        "set_position called: 351.00 0.00", "stop called"."""
        return re.findall(r"^dummy_rot_(set_position called: -?[\d.]+ -?[\d.]+|stop called)", self.log(), re.M)

    def connections(self):
        """How many connections it has accepted (one of them its start's)."""
        return self.log().count("Connection opened from")

    def azimuth(self):
        """The simulated rotator's azimuth now, asked for with "p"."""
        with socket.create_connection((HOST, self.port), timeout=2) as s:
            s.sendall(b"p\n")
            answer = b""
            while answer.count(b"\n") < 2:
                chunk = s.recv(256)
                if not chunk:
                    break
                answer += chunk
        return float(answer.split(b"\n")[0])
