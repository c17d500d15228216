"""A news server of the tests' own: HTTP on 127.0.0.1:80 inside the test namespace.

It records the exact bytes of each request and answers with a script that the
test queues beforehand, one script per connection in order of arrival. A script
is a list of steps:

    b"..."              send these bytes
    0.25                pause for this many seconds
    Gate                wait until the test opens the gate (bounded by its limit)
    Trickle(gate, ...)  send a header line every interval until the gate opens,
                        so a transfer can be held open for as long as a test needs
                        without any one header line taking long
    Mark("name")        note the time under this name

After the last step the server ends its side of the connection and waits
for the client to close its end, which the client does once it has handled
the end of the answer: a connection's `done` is the sign that the program is
through with it. While it pauses or waits it keeps watching the socket, so
it notes any further bytes of the client and the moment the client closed
its end.

Everything is bounded: the server ends by itself after `lifetime` seconds,
every connection after `connection_limit` seconds, and every wait has a limit.
"""

import collections
import select
import socket
import threading
import time

HOST = "127.0.0.1"
PORT = 80
_MAX_REQUEST_BYTES = 64 * 1024


class Gate:
    """Opened by the test; a script waits at it, at most `limit` seconds."""

    def __init__(self, limit=10.0):
        self.limit = limit
        self._event = threading.Event()

    def open(self):
        self._event.set()

    def wait(self, timeout):
        return self._event.wait(timeout)

    def is_open(self):
        return self._event.is_set()


Trickle = collections.namedtuple("Trickle", "gate interval line")
Trickle.__new__.__defaults__ = (0.4, b"X-Warten: 1\r\n")

Mark = collections.namedtuple("Mark", "name")


def response(status="200 OK", body=b"", content_type="text/plain", extra_headers=()):
    """The bytes of a whole HTTP/1.0 answer."""
    head = "HTTP/1.0 %s\r\nContent-Type: %s\r\n" % (status, content_type)
    for line in extra_headers:
        head += line + "\r\n"
    return head.encode("ascii") + b"\r\n" + body


def text_lines(size, line_bytes=64):
    """A plain ASCII body of `size` bytes (a multiple of line_bytes): numbered
    lines of line_bytes each, CR LF included, so its count line counts `size`."""
    assert size % line_bytes == 0
    filler = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" * 4
    return b"".join(("Zeile %05d: %s" % (n, filler))[:line_bytes - 2].encode("ascii") + b"\r\n"
                    for n in range(size // line_bytes))


def header(status="200 OK", content_type="text/plain"):
    """The status line and header of an answer, up to and with the empty line."""
    return response(status, b"", content_type)


class Connection:
    """What the server saw of one connection. Times are time.monotonic() values."""

    def __init__(self, number, script):
        self.number = number
        self.script = script
        self.accepted_at = time.monotonic()
        self.request = b""  # every byte the client sent
        self.request_complete_at = None  # the empty line after the header lines arrived
        self.client_closed_at = None  # the client's end was closed (or reset)
        self.marks = {}
        self.sent = 0
        self.error = None
        self.done = threading.Event()  # the script has ended, the client has closed its end, the socket is closed

    def wait_done(self, timeout):
        return self.done.wait(timeout)


class NewsServer:
    """Use as a context manager; `expect` queues the answer for the next connection."""

    def __init__(self, host=HOST, port=PORT, lifetime=300.0, connection_limit=30.0):
        self.host, self.port = host, port
        self.lifetime = lifetime
        self.connection_limit = connection_limit
        self.connections = []
        self._scripts = collections.deque()
        self._lock = threading.Lock()
        self._arrived = threading.Condition(self._lock)
        self._stop = threading.Event()
        self._listener = None
        self._thread = None

    # --- life ----------------------------------------------------------------
    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind((self.host, self.port))
        listener.listen(16)
        listener.settimeout(0.1)
        self._listener = listener
        self._deadline = time.monotonic() + self.lifetime
        self._thread = threading.Thread(target=self._accept_loop, name="news-server", daemon=True)
        self._thread.start()

    def stop(self):
        self._stop.set()
        if self._thread:
            self._thread.join(5)
        if self._listener:
            self._listener.close()
            self._listener = None

    # --- the test's side -----------------------------------------------------
    def expect(self, script):
        """Queues the script for the next connection that arrives."""
        with self._lock:
            self._scripts.append(list(script))

    def wait_connection(self, number, timeout=10.0):
        """The connection with this number (1 for the first), once it has arrived."""
        deadline = time.monotonic() + timeout
        with self._arrived:
            while len(self.connections) < number:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise AssertionError("the server saw %d connection(s), not %d, within %.1f s"
                                         % (len(self.connections), number, timeout))
                self._arrived.wait(left)
            return self.connections[number - 1]

    def wait_request(self, number, timeout=10.0):
        """The connection once its request (up to the empty line) has arrived."""
        connection = self.wait_connection(number, timeout)
        deadline = time.monotonic() + timeout
        while connection.request_complete_at is None and not connection.done.is_set():
            if time.monotonic() > deadline:
                raise AssertionError("the request did not end with an empty line within %.1f s: %r"
                                     % (timeout, connection.request))
            time.sleep(0.005)
        return connection

    def count(self):
        with self._lock:
            return len(self.connections)

    # --- serving -------------------------------------------------------------
    def _accept_loop(self):
        while not self._stop.is_set() and time.monotonic() < self._deadline:
            try:
                client, _ = self._listener.accept()
            except socket.timeout:
                continue
            except OSError:
                break
            with self._lock:
                script = self._scripts.popleft() if self._scripts else []
                connection = Connection(len(self.connections) + 1, script)
                self.connections.append(connection)
                self._arrived.notify_all()
            threading.Thread(target=self._serve, args=(client, connection), daemon=True,
                             name="news-connection-%d" % connection.number).start()

    def _serve(self, client, connection):
        limit = connection.accepted_at + self.connection_limit
        try:
            client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            self._read_request(client, connection, limit)
            for step in connection.script:
                if self._stop.is_set() or connection.client_closed_at is not None:
                    break
                self._run_step(client, connection, step, limit)
            # The end of the answer, then the client's own close (within the
            # connection's limit), with any bytes it still sends.
            if connection.client_closed_at is None and not self._stop.is_set():
                client.shutdown(socket.SHUT_WR)
                self._watch(client, connection, max(0.0, limit - time.monotonic()), until=self._stop)
        except OSError as e:
            connection.error = e
            if connection.client_closed_at is None:
                connection.client_closed_at = time.monotonic()
        finally:
            try:
                client.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            client.close()
            connection.done.set()

    def _read_request(self, client, connection, limit):
        while b"\r\n\r\n" not in connection.request and len(connection.request) < _MAX_REQUEST_BYTES:
            left = min(limit, connection.accepted_at + 5.0) - time.monotonic()
            if left <= 0 or not self._watch(client, connection, left, until_data=True):
                return
        if b"\r\n\r\n" in connection.request:
            connection.request_complete_at = time.monotonic()

    def _run_step(self, client, connection, step, limit):
        if isinstance(step, (bytes, bytearray)):
            client.sendall(step)
            connection.sent += len(step)
        elif isinstance(step, (int, float)):
            self._watch(client, connection, min(step, max(0.0, limit - time.monotonic())))
        elif isinstance(step, Gate):
            end = min(time.monotonic() + step.limit, limit)
            while not step.is_open() and time.monotonic() < end:
                if not self._watch(client, connection, 0.01):
                    return
        elif isinstance(step, Trickle):
            end = min(time.monotonic() + step.gate.limit, limit)
            while not step.gate.wait(0) and time.monotonic() < end:
                client.sendall(step.line)
                connection.sent += len(step.line)
                if not self._watch(client, connection, step.interval, until=step.gate):
                    return
        elif isinstance(step, Mark):
            connection.marks[step.name] = time.monotonic()
        else:
            raise TypeError("unknown script step %r" % (step,))

    def _watch(self, client, connection, seconds, until_data=False, until=None):
        """Reads what the client sends for up to `seconds`; False once the client
        has closed its end. With until_data it returns after the first bytes, with
        `until` when that gate opens."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            ready, _, _ = select.select([client], [], [], max(0.0, min(left, 0.01)))
            if ready:
                try:
                    data = client.recv(65536)
                except ConnectionResetError:
                    data = b""
                if not data:
                    connection.client_closed_at = time.monotonic()
                    return False
                connection.request += data
                if until_data:
                    return True
            if left <= 0 or (until is not None and (until.is_set() if isinstance(until, threading.Event) else until.is_open())):
                return True
