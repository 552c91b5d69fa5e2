#!/usr/bin/python3
"""The real program as a screen reader on a Linux desktop meets it.

Starts the program on a virtual X screen (Xvfb) with Qt's accessibility bridge switched on, on a
D-Bus session and an accessibility bus of its own, against the stand-in back-end serving the demo
shop, and reads and drives it only through the accessibility bus (AT-SPI) and the screen's keyboard,
as a screen reader user does: the controls of the login page, a failed login, a login the back-end
answers slowly (the dialog busy meanwhile), Dutch chosen before the login and English after it, a
run with its steps, its busy log and its end, a run whose back-end goes away, the about box with
its licences and the focus it gives back, and the feedback overlay, in English and in Dutch; the
login dialog's views switched by keyboard, the focus going straight to its target; notices (an
empty login, the package page without a package server, the end of a run) clear of the focused
control and dismissed with Escape. The back-end is reached through a proxy in the reader's
process, which slows it down or cuts it off. Prints what the reader found.

Orca, the screen reader Debian ships, listens all along on the same screen and buses, and the test
reads what it speaks from its debug file (orca_speech.py beside this file starts it and reads it;
its docstring shows how to add a check). In English and in Dutch: Tab from the user name into the
password field is announced as that field, and nothing Orca says while the password is typed,
sent, selected, deleted, pasted and undone by keyboard reveals it or any of its characters; a
failed run is heard as aborted. What Orca says at the end of a good run, of a log line read with
the arrow keys, of the dark-mode toggle, the licences button, the language picker and the feedback
overlay's navigate mode is printed.

    screen_reader_test.py PROGRAM TESSEL_STUB FIXTURE

Exit code 0 when every check held, 1 when one failed, 77 (skipped) when this machine lacks what
the test needs (Xvfb, D-Bus, the accessibility bus or its Python binding, Orca; scripts/setup
installs them), or when an Orca of the user's own runs where no PID namespace can be had for the
test's. Every wait is bounded; the whole test ends within a few minutes whatever the program does.

Several of these tests may run at once: each has its own X screen, session bus, accessibility bus,
HOME and XDG_RUNTIME_DIR, and nothing it starts reads the caller's; only Orca's launcher looks
at the user's other processes, and takes turns where it must (see orca_speech.py). The reading runs
in a process of its own, so that whatever happens to it (the accessibility library aborts the
process when it loses its bus) every process the test started is still ended.
"""

import collections
import ctypes
import importlib.util
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # the source tree stays as it is
import orca_speech  # noqa: E402
from orca_speech import Failure, Speech

SKIPPED = 77
TITLE = "KORVEL - shop duplicates (Tessel 3.0)"
WAIT = 30  # seconds, for any one thing to happen
WHOLE = 240  # seconds, for the whole test
RUNS = 3  # runs started, at most, to read the runner page while one is under way
READ = "--read"  # the argument that makes this script the reader
EXITING = 5  # seconds a process has to end after being asked to
SLOW_LOGIN = 4  # seconds the back-end takes to answer the login that the reader finds busy
STOPPING = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


# A part as one walk read it.
Seen = collections.namedtuple("Seen", "accessible role name states")


def libexec(name):
    return next((path for path in (f"/usr/libexec/{name}", f"/usr/lib/at-spi2-core/{name}")
                 if os.access(path, os.X_OK)), None)


def missing_prerequisites():
    needs = {
        "Xvfb": shutil.which("Xvfb"),
        "dbus-daemon": shutil.which("dbus-daemon"),
        "at-spi-bus-launcher": libexec("at-spi-bus-launcher"),
        "at-spi2-registryd": libexec("at-spi2-registryd"),
        "pyatspi (python3-pyatspi)": importlib.util.find_spec("pyatspi"),
    }
    return [name for name, found in needs.items() if not found] + list(filter(None, [orca_speech.missing()]))


LIBC = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36


def ended_with(parent):
    """What a started process runs first: it is told to end when the test's process ends, however
    that ends (a kill by the test runner included)."""
    def prepare():
        LIBC.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
        if os.getppid() != parent:  # the test ended while this one started
            os._exit(1)
    return prepare


class Machine:
    """The X screen, the buses, the stand-in back-end, the program and the reader. Each runs in a
    process group of its own, ended in reverse order with whatever it started."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        # Whatever a started process leaves behind when it ends (the accessibility bus's own daemon,
        # say) becomes this process's to end and collect, not init's.
        LIBC.prctl(PR_SET_CHILD_SUBREAPER, 1)

    def start(self, arguments, **options):
        process = subprocess.Popen(arguments, start_new_session=True, preexec_fn=ended_with(os.getpid()), **options)
        self.processes.append(process)
        return process

    def read_line(self, stream, what, process):
        """The first line `stream` gives, within the time of one wait."""
        deadline = time.monotonic() + WAIT
        line = b""
        while b"\n" not in line:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([stream], [], [], left)[0]:
                raise Failure(f"{what} did not start within {WAIT} s")
            chunk = os.read(stream, 256)
            if not chunk:
                try:
                    end = "it ended with " + describe_end(process.wait(EXITING))
                except subprocess.TimeoutExpired:
                    end = "it closed its output"
                raise Failure(f"{what} did not start: {end}")
            line += chunk
        return line.split(b"\n")[0].decode().strip()

    def print_to_pipe(self, arguments, what, environment):
        """Starts a server that writes where it listens to the descriptor named in its arguments
        once it does, and returns that."""
        read, write = os.pipe()
        try:
            process = self.start([argument.format(fd=write) for argument in arguments], env=environment,
                                 pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write)
        try:
            return self.read_line(read, what, process)
        finally:
            os.close(read)

    def x_screen(self, environment):
        # -noreset: a server that resets when its last client leaves refuses connections meanwhile,
        # and the accessibility library connects only for a moment to read the root window, where
        # the bus launcher's address would be lost with the reset.
        return ":" + self.print_to_pipe(["Xvfb", "-displayfd", "{fd}", "-screen", "0", "1600x1000x24", "-nolisten",
                                         "tcp", "-noreset"], "Xvfb", environment)

    def dbus_session(self, environment):
        # Started with the test's environment: whatever the bus starts on demand inherits it.
        return self.print_to_pipe(["dbus-daemon", "--session", "--nofork", "--print-address={fd}"], "dbus-daemon",
                                  environment)

    def accessibility_bus(self, environment):
        """Starts the accessibility bus as a desktop session does, and its registry of
        applications, and returns once both answer."""
        from gi.repository import Gio, GLib

        def connect(address):
            return Gio.DBusConnection.new_for_address_sync(
                address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
                None, None)

        def call(bus, name, path, interface, method, arguments, answer):
            return bus.call_sync(name, path, interface, method, arguments, GLib.VariantType(answer),
                                 Gio.DBusCallFlags.NONE, WAIT * 1000, None).unpack()[0]

        def owned(bus, name, process, what):
            deadline = time.monotonic() + WAIT
            while not call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "NameHasOwner", GLib.Variant("(s)", (name,)), "(b)"):
                if process.poll() is not None:
                    raise Failure(f"{what} ended with {describe_end(process.returncode)}")
                if time.monotonic() > deadline:
                    raise Failure(f"{what} did not start within {WAIT} s")
                time.sleep(0.05)

        try:
            # The launcher is started here, with this test's display and XDG_RUNTIME_DIR, rather than
            # by the session bus on the first request: one started without them puts the bus's
            # socket at one path under HOME for all, and another instance's launcher replaces it.
            session = connect(environment["DBUS_SESSION_BUS_ADDRESS"])
            try:
                launcher = self.start([libexec("at-spi-bus-launcher"), "--launch-immediately"], env=environment,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                owned(session, "org.a11y.Bus", launcher, "at-spi-bus-launcher")
                address = call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, "(s)")
            finally:
                session.close_sync(None)
            if not address:
                raise Failure("at-spi-bus-launcher gave no address of the accessibility bus")
            accessibility = connect(address)
            try:
                registry = self.start([libexec("at-spi2-registryd")], env=dict(environment, AT_SPI_BUS_ADDRESS=address),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                owned(accessibility, "org.a11y.atspi.Registry", registry, "at-spi2-registryd")
            finally:
                accessibility.close_sync(None)
        except GLib.Error as error:
            raise Failure("the session or accessibility bus did not answer: " + error.message)

    def back_end(self, stub, fixture, environment):
        process = self.start([stub, "--delay-ms", "100", fixture], env=environment, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
        return "http://127.0.0.1:" + self.read_line(process.stdout.fileno(), "tessel_stub", process)

    def desktop(self, stub, fixture):
        """Starts the X screen, the buses and the stand-in back-end in an environment of the test's
        own, and returns that environment and the back-end's address."""
        environment = private_environment(self.folder)
        environment["DISPLAY"] = self.x_screen(environment)
        environment["DBUS_SESSION_BUS_ADDRESS"] = self.dbus_session(environment)
        self.accessibility_bus(environment)
        return environment, self.back_end(stub, fixture, environment)

    def program(self, executable, rest, log, environment):
        """Starts the program on the X screen, with Qt's accessibility bridge on, in English, talking
        to the back-end at `rest`, its output into `log`."""
        return self.start([executable, "--rest", rest], stdout=log, stderr=subprocess.STDOUT, env=dict(
            environment, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANG="en_US.UTF-8",
            LC_ALL="en_US.UTF-8"))

    def reader(self, script, arguments, listener, environment):
        """Starts `script` again as the reader (READ, then `arguments`), which accepts the program's
        connections to the back-end on `listener`."""
        return self.start([sys.executable, "-u", os.path.abspath(script), READ, *arguments], env=environment,
                          pass_fds=(listener.fileno(),))

    def end(self):
        signal.pthread_sigmask(signal.SIG_BLOCK, STOPPING)  # the ending itself is not cut short
        for process in reversed(self.processes):
            end_group(process.pid)
            process.poll()


def end_group(group):
    """Ends the process group `group`, asking first and forcing after a while, and collects every
    process that ends meanwhile."""
    for group_signal in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(group, group_signal)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + EXITING
        while time.monotonic() < deadline:
            collect()
            try:
                os.killpg(group, 0)
            except ProcessLookupError:
                return
            time.sleep(0.02)


def collect():
    """Collects every process of this one's that has ended: those it started and those left to it."""
    try:
        while os.waitpid(-1, os.WNOHANG)[0]:
            pass
    except ChildProcessError:
        pass


def describe_end(code):
    return f"signal {signal.Signals(-code).name}" if code < 0 else f"code {code}"


def reader_ended(reader, deadline, whole):
    """The reader's exit code, once it ended: by `deadline` (time.monotonic), else the test failed for
    taking longer than `whole` seconds."""
    try:
        return reader.wait(max(deadline - time.monotonic(), 0))
    except subprocess.TimeoutExpired:
        raise Failure(f"the test took longer than {whole} s")


def private_environment(folder):
    """The caller's environment, but with a HOME, runtime folder and configuration of the test's own
    and without the caller's display and buses."""
    home = os.path.join(folder, "home")
    runtime = os.path.join(folder, "runtime")
    os.makedirs(os.path.join(home, "Downloads"))
    os.makedirs(runtime, mode=0o700)
    environment = {name: value for name, value in os.environ.items() if name not in (
        "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
        "AT_SPI_DISPLAY")}
    environment.update({
        "HOME": home,
        "XDG_RUNTIME_DIR": runtime,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
    })
    return environment


class Reader:
    """What a screen reader does over AT-SPI: walk the tree, read roles, names and states, press
    actions, put text into fields, and listen to what the program tells."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib

        self.pyatspi = pyatspi
        # A call into the program is a wait like any other: the library's own limit (0.8 s once an
        # application has been there for 15 s) is less than a press that opens the about box takes
        # on a loaded machine.
        pyatspi.setTimeout(WAIT * 1000, WAIT * 1000)
        self.context = GLib.MainContext.default()
        self.heard = []
        # What was told as showing, by its place in `heard`: when it was heard and the part, to be read
        # again later.
        self.shown = {}
        # The changes of text told, with the text they carry: (role, name, text).
        self.texts = []
        for kind in ("object:state-changed", "object:property-change:accessible-name", "window:",
                     "object:text-changed"):
            pyatspi.Registry.registerEventListener(self.hear, kind)
        self.app = None

    def hear(self, event):
        try:
            if event.type.startswith("object:text-changed"):
                self.texts.append((event.source.getRoleName(), event.source.name or "", str(event.any_data)))
                return
            self.heard.append((event.type, event.source.getRoleName(), event.source.name or "", event.detail1))
            if event.type == "object:state-changed:showing" and event.detail1:
                self.shown[len(self.heard) - 1] = (time.monotonic(), event.source)
        except Exception:  # the source went meanwhile
            pass

    def pump(self):
        while self.context.iteration(False):
            pass

    def wait_for(self, what, condition, seconds=WAIT):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.pump()
            try:
                found = condition()
            except Exception:  # a part went while it was read
                found = None
            if found:
                return found
            time.sleep(0.05)
        raise Failure("waited in vain: " + what)

    def steady(self, what, read):
        """What `read` gives once it has read the parts it reads without one of them going or coming
        meanwhile (a notice hiding, a step being added), which a loaded machine makes likelier: it
        raises, or returns None, when it met such a change."""
        def attempt():
            seen = read()
            return None if seen is None else [seen]
        return self.wait_for("a steady view of " + what, attempt)[0]

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "korvel_shop_duplicates_report":
                return app
        return None

    def walk(self, root, into_lists=False):
        """Every part under `root` that shows, depth first, read in one go; a log's lines only with
        `into_lists`."""
        def read():
            parts = []
            pending = [root]
            while pending and len(parts) < 20000:
                part = pending.pop()
                if part is None:
                    continue
                states = self.states(part)
                if part is not root and "showing" not in states:
                    continue
                role = part.getRoleName()
                parts.append(Seen(part, role, part.name, states))
                if role == "list" and not into_lists:
                    continue
                pending.extend(part.getChildAtIndex(i) for i in reversed(range(part.childCount)))
            return parts
        return self.steady("the parts of a window", read)

    def find(self, role, name, root=None):
        found = (part.accessible for part in self.walk(root or self.app) if part.role == role and part.name == name)
        return next(found, None)

    def states(self, part):
        return {self.pyatspi.stateToString(state) for state in part.getState().getStates()}

    def actions(self, part):
        try:
            action = part.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(i) for i in range(action.nActions)]

    def press(self, part):
        names = self.actions(part)
        if "Press" not in names:
            raise Failure(f"{part.getRoleName()} '{part.name}' cannot be pressed: {names}")
        part.queryAction().doAction(names.index("Press"))

    def type_into(self, part, text):
        part.queryEditableText().setTextContents(text)

    def key(self, keysym, modifiers=0):
        """Presses and releases a key on the screen's keyboard, as the user does: it goes to whatever
        has the keyboard focus. `modifiers` (CONTROL, say) are held meanwhile."""
        registry = self.pyatspi.Registry
        if modifiers:
            registry.generateKeyboardEvent(modifiers, None, self.pyatspi.KEY_LOCKMODIFIERS)
        try:
            registry.generateKeyboardEvent(keysym, None, self.pyatspi.KEY_SYM)
        finally:
            if modifiers:
                registry.generateKeyboardEvent(modifiers, None, self.pyatspi.KEY_UNLOCKMODIFIERS)

    def type_keys(self, text):
        """Types `text` on the screen's keyboard, key by key."""
        self.pyatspi.Registry.generateKeyboardEvent(0, text, self.pyatspi.KEY_STRING)

    def characters(self, part):
        return part.queryText().characterCount

    def focus(self, part):
        """Moves the keyboard focus to `part`, as a reader does, and returns once it is there."""
        part.queryComponent().grabFocus()
        self.wait_for(f"the focus on {part.getRoleName()} '{part.name}'", lambda: "focused" in self.states(part))

    def told(self, role, name, since=0):
        """Whether a part of `role` whose name begins with `name` was told as showing (after the first
        `since` things heard)."""
        return any(kind == "object:state-changed:showing" and told_role == role and told_name.startswith(name)
                   and shown for kind, told_role, told_name, shown in self.heard[since:])

    def details(self, root):
        """The parts under `root` that show, each with its actions and description, read in one go."""
        return self.steady("the parts of a window and what they do", lambda: [
            (part, self.actions(part.accessible), part.accessible.description) for part in self.walk(root)])

    @staticmethod
    def describe(part, actions, description):
        states = sorted(part.states & {"checked", "selected", "focusable", "sensitive", "editable", "busy"})
        line = f"{part.role} '{part.name}'"
        if description:
            line += f" ({description.splitlines()[0]})"
        if states:
            line += " [" + ", ".join(states) + "]"
        actions = [name for name in actions if name != "SetFocus"]
        if actions:
            line += " actions: " + ", ".join(actions)
        return line


class Proxy:
    """Stands between the program and the stand-in back-end, in the reader's process, so that the
    reader decides what the back-end does: pass what either side sends, hold what the program sends
    for a while (a slow back-end), or cut every connection and close new ones at once (a back-end
    that went away)."""

    def __init__(self, listener, back_end_port):
        self.listener = listener
        self.back_end_port = back_end_port
        self.lock = threading.Lock()
        self.hold = 0  # seconds
        self.cut_off = False
        self.cut_at = None  # the piece the program sends that cuts the back-end off
        self.connections = set()
        self.sent = 0  # what the program sent, in pieces as they arrived
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                program, _ = self.listener.accept()
            except OSError:
                return
            with self.lock:
                cut_off = self.cut_off
            if cut_off:
                program.close()
                continue
            try:
                back_end = socket.create_connection(("127.0.0.1", self.back_end_port), timeout=WAIT)
                back_end.settimeout(None)
            except OSError:
                program.close()
                continue
            with self.lock:
                self.connections.update((program, back_end))
            threading.Thread(target=self.pump, args=(program, back_end, True), daemon=True).start()
            threading.Thread(target=self.pump, args=(back_end, program, False), daemon=True).start()

    def watcher(self):
        """What is handed each piece the program sends on a new connection, once passed on: nothing
        here."""
        return None

    def pump(self, source, target, from_program):
        note = self.watcher() if from_program else None
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                if from_program:
                    with self.lock:
                        self.sent += 1
                        hold = self.hold
                        cut = self.cut_at is not None and self.sent >= self.cut_at
                    if cut:
                        self.cut()
                        break
                    time.sleep(hold)
                target.sendall(data)
                if note:
                    note(data)
        except OSError:
            pass
        finally:
            for end in (source, target):
                self.drop(end)

    def drop(self, end):
        with self.lock:
            self.connections.discard(end)
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        end.close()

    def slow(self, seconds):
        with self.lock:
            self.hold = seconds

    def cut_after(self, pieces):
        """Cuts the back-end off once the program has sent `pieces` more pieces, when it sends the
        next one: at once, whatever the reader is doing meanwhile."""
        with self.lock:
            self.cut_at = self.sent + pieces + 1

    def cut(self):
        with self.lock:
            self.cut_off = True
            self.cut_at = None
            connections = list(self.connections)
        for end in connections:
            self.drop(end)

    def mend(self):
        with self.lock:
            self.cut_off = False
            self.cut_at = None


CONTROL_ROLES = {"push button", "check box", "radio button", "toggle button", "combo box", "text", "password text",
                 "list", "list item", "separator", "image", "notification", "alert", "dialog", "frame", "progress bar",
                 "document frame"}

# Keys, as X names them, and the modifier masks.
TAB, RETURN, KP_ENTER, ESCAPE, UP, DOWN = 0xFF09, 0xFF0D, 0xFF8D, 0xFF1B, 0xFF52, 0xFF54
BACKSPACE, SPACE = 0xFF08, 0x20
SHIFT, CONTROL = 1 << 0, 1 << 2
# A password none of whose pairs of characters an utterance holds otherwise.
SECRET = "Qz7xJ9"
HOME, END = 0xFF50, 0xFF57


class Checks:
    def __init__(self, reader):
        self.reader = reader
        self.failures = []

    def expect(self, holds, message):
        if not holds:
            self.failures.append(message)

    def controls(self, page, parts, expected):
        """Every part that takes input is named and more than a filler; each expected control
        (role, name, described, checked) is there with its description, state and Press action.
        `parts` are a window's parts as Reader.details reads them."""
        reader = self.reader
        print(f"--- {page}")
        for part, actions, description in parts:
            takes_input = "focusable" in part.states or "Press" in actions
            if part.role in CONTROL_ROLES or takes_input:
                print("    " + reader.describe(part, actions, description))
            if takes_input:
                self.expect(part.role not in ("filler", "panel", "unknown"),
                            f"{page}: '{part.name}' takes input but is a {part.role}")
                self.expect(bool(part.name), f"{page}: a {part.role} that takes input has no name")
        for role, name, described, checked in expected:
            found = [seen for seen in parts if seen[0].role == role and seen[0].name == name]
            if not found:
                self.failures.append(f"{page}: no {role} named '{name}'")
                continue
            part, actions, description = found[0]
            if described:
                self.expect(bool(description), f"{page}: {role} '{name}' does not say what it does")
            if checked is not None:
                self.expect(("checked" in part.states) == checked,
                            f"{page}: {role} '{name}' should {'' if checked else 'not '}be checked")
            if role == "push button":
                self.expect("Press" in actions, f"{page}: {role} '{name}' cannot be pressed")


def run(program, stub, fixture):
    """Starts the screen, the buses, the back-end, Orca and the program, lets the reader read them,
    and ends every process again, whatever happened."""
    deadline = time.monotonic() + WHOLE
    folder = tempfile.mkdtemp(prefix="screen_reader_test.")
    log_file = os.path.join(folder, "program.log")
    machine = Machine(folder)
    started = None
    orca = None
    try:
        environment, back_end = machine.desktop(stub, fixture)
        # Orca listens before the program starts, as on a user's desktop.
        orca = orca_speech.Orca(machine, folder, environment)
        orca.start()
        # The program talks to the back-end through the reader's proxy, which accepts on this.
        listener = socket.create_server(("127.0.0.1", 0))
        with listener, open(log_file, "wb") as log:
            rest = f"http://127.0.0.1:{listener.getsockname()[1]}"
            started = machine.program(program, rest, log, environment)
            sys.stdout.flush()
            reader = machine.reader(__file__, [str(listener.fileno()), back_end.rsplit(":", 1)[1], orca.debug_file],
                                    listener, environment)
        code = reader_ended(reader, deadline, WHOLE)
        if code == 0:
            return 0
        if code < 0:
            print(f"FAILED: the reader ended with {describe_end(code)}")
    except orca_speech.Unavailable as reason:
        print(f"SKIPPED: {reason}")
        return SKIPPED
    except Failure as failure:
        print("FAILED: " + str(failure))
    finally:
        # The program's output is read before the program is ended; Orca is ended first, by its pid,
        # while the buses it talks to are still there.
        if started is not None and started.poll() is not None:
            print(f"the program ended with {describe_end(started.returncode)}")
        output = open(log_file, errors="replace").read()[-4000:] if os.path.exists(log_file) else ""
        orca_output = ""
        if orca is not None:
            orca.end()
            orca_output = orca.output()
        machine.end()
        shutil.rmtree(folder, ignore_errors=True)
    print("the program's output:\n" + output)
    print("Orca's output:\n" + orca_output)
    return 1


def read(listener, back_end_port, orca_debug):
    """What the reader does, in a process of its own, on the screen and buses its environment names,
    the program's back-end behind a proxy that accepts on `listener` (a descriptor), Orca writing
    its debug file `orca_debug`: prints what it found, returns 0 when every check held and 1 when
    one failed."""
    try:
        proxy = Proxy(socket.socket(fileno=int(listener)), int(back_end_port))
        reader = Reader()
        checks = Checks(reader)
        speech = Speech(orca_debug, reader.pump)
        speech.wait_ready()
        reader.app = reader.wait_for("the program on the accessibility bus", reader.application)
        frame = reader.wait_for("the login page", lambda: reader.find("push button", "Login") and reader.find(
            "frame", TITLE))

        english, dutch = Language(TITLE, dutch=False), Language(TITLE, dutch=True)
        checks.controls("the login page", reader.details(frame), [("frame", TITLE, False, None)] + english.page([
            ("text", "Username", False, None), ("password text", "Password", False, None),
            ("push button", "Forgot password?", False, None), ("push button", "Login", False, None)]))

        # The toggle, a check box, pressed by the reader, is checked while the window is dark, and
        # says so.
        dark = reader.find("check box", "Dark mode")
        reader.press(dark)
        reader.wait_for("dark mode checked", lambda: "checked" in reader.states(dark))
        reader.wait_for("the change of dark mode told", lambda: any(
            kind == "object:state-changed:checked" and name == "Dark mode" and on for kind, _, name, on in reader.heard))
        reader.press(dark)
        reader.wait_for("dark mode unchecked", lambda: "checked" not in reader.states(dark))
        check_toggle(checks, reader, speech, english)

        # The password, typed by keyboard: never spoken. A failed login is told as soon as its
        # notice shows.
        check_password_unspoken(checks, reader, speech, english)

        # A login that the back-end answers only after a while: the dialog is busy meanwhile, as its
        # spinner shows, and no longer once the answer is in.
        since = len(reader.heard)
        check_slow_login(checks, reader, proxy, english, "wrong",
                         lambda: reader.told("notification", "Supply valid credentials...", since))
        check_login_keys(checks, reader)

        # Dutch chosen on the login page with the keys, then the login: the runner page, built after
        # the switch, names everything in Dutch.
        mark = speech.mark()
        choose_language(checks, reader, speech, english, UP)
        reader.wait_for("the login page in Dutch", lambda: reader.find("push button", "Inloggen"))
        print_heard(speech, "the language picker, focused, and Up pressed (to Dutch)", mark)
        check_toggle(checks, reader, speech, dutch)
        check_password_unspoken(checks, reader, speech, dutch)
        check_slow_login(checks, reader, proxy, dutch, "demo",
                         lambda: reader.find("push button", "Start verwerking"))
        start = reader.wait_for("the runner page in Dutch", lambda: reader.find("push button", "Start verwerking"))
        reader.wait_for("Start takes input", lambda: "sensitive" in reader.states(start))
        checks.controls("the runner page, logged in in Dutch", reader.details(frame), dutch.page([
            ("list", "Logboek", False, None), ("push button", "Start verwerking", False, None)]))

        # English again, after the login: every name follows.
        choose_language(checks, reader, speech, dutch, DOWN)
        start = reader.wait_for("the runner page in English", lambda: reader.find("push button", "Start processing"))
        reader.wait_for("Start takes input", lambda: "sensitive" in reader.states(start))
        checks.controls("the runner page, switched to English", reader.details(frame), english.page([
            ("list", "Log", False, None), ("push button", "Start processing", False, None)]))
        checks.expect("busy" not in reader.states(reader.find("list", "Log")), "the log is busy before a run")

        # The back-end's addresses, which the network icon's tooltip shows, are reached with Tab.
        reader.focus(reader.find("push button", "Feedback"))
        reader.key(TAB)
        network = reader.find("image", english.network)
        reader.wait_for("Tab on the network configuration", lambda: "focused" in reader.states(network))
        checks.expect(network.description.startswith("Web-services: http://127.0.0.1:"),
                      f"the network configuration is described as '{network.description}'")

        def trail_under_way():
            steps = reader.find("list", "Steps")
            return steps if steps is not None and steps.childCount >= 2 and reader.find(
                "progress bar", "Overall progress") else None

        # The runner page while busy is read in one view, and only a view read from start to end
        # while the run was under way counts: a loaded machine can read slower than a run lasts,
        # and then the next run is read.
        for _ in range(RUNS):
            since = len(reader.heard)
            mark = speech.mark()
            reader.press(start)
            steps = reader.wait_for("the run under way", trail_under_way)
            busy, trail = reader.details(frame), read_trail(reader, steps)
            if trail_under_way():
                break
            reader.wait_for("the end of the run told", lambda: reader.told("notification", "Ready...", since),
                            seconds=90)
            start = reader.wait_for("Start again", lambda: reader.find("push button", "Start processing"))
            reader.wait_for("Start takes input", lambda: "sensitive" in reader.states(start))
        else:
            raise Failure(f"each of {RUNS} runs ended before the runner page was read while it was under way")
        checks.controls("the runner page, busy", busy, english.page([
            ("list", "Log", False, None), ("list", "Steps", False, None), ("progress bar", "Overall progress",
                                                                              False, None)]))
        checks.expect(not any(part.role == "push button" and part.name == "Start processing" for part, _, _ in busy),
                      "Start shows while busy")
        checks.expect(all("sensitive" not in part.states for part, _, _ in busy if part.role == "combo box"),
                      "the language can be changed while busy")
        checks.expect(any(part.role == "list" and part.name == "Log" and "busy" in part.states for part, _, _ in busy),
                      "the log is not busy while the run fills it")
        check_trail(checks, trail, "Start")

        reader.wait_for("the end of the run told", lambda: reader.told("notification", "Ready...", since),
                        seconds=90)
        reader.wait_for("Start again", lambda: reader.find("push button", "Start processing"))
        check_outcome(checks, reader, speech, english, since, mark)
        # How far the run is, told in words with the step it is at, not as bare shares.
        expect_spoken(checks, speech, "the progress in words",
                      lambda said: said.startswith("notification Metadata. Overall progress: "), mark)
        checks.controls("the runner page, done", reader.details(frame), english.page([
            ("list", "Log", False, None), ("list", "Steps", False, None),
            ("push button", "Start processing", False, None)]))
        checks.expect("busy" not in reader.states(reader.find("list", "Log")), "the log is still busy after the run")
        check_trail(checks, read_trail(reader, reader.find("list", "Steps")), "Start", last="Ready")
        check_log(checks, reader, reader.find("list", "Log"))
        check_log_keys(checks, reader, speech, english, "Error, Completed with errors")

        check_package_page(checks, reader, english)

        # A run whose back-end goes away while it is under way is heard as aborted.
        check_failed_run(checks, reader, speech, proxy, english)

        # The about box, opened from the keyboard and closed with Escape, gives the focus back to its
        # logo, from where Tab goes on.
        check_about(checks, reader, speech, english, keys=True)

        # The feedback overlay opened from the keyboard (Return on the focused Feedback button), left
        # for the page and brought back with the keys alone.
        check_navigating(checks, reader, speech, frame, english, RETURN)

        # Dutch again, after the login: the overlay and the about box follow.
        choose_language(checks, reader, speech, english, UP)
        reader.wait_for("the runner page in Dutch", lambda: reader.find("push button", "Start verwerking"))
        check_good_run(checks, reader, speech, dutch)
        check_failed_run(checks, reader, speech, proxy, dutch)
        check_log_keys(checks, reader, speech, dutch,
                       "Fout, Verwerking is afgebroken, de uitvoer kan onvolledig zijn (of verwijderd)!")
        check_navigating(checks, reader, speech, frame, dutch, KP_ENTER)
        check_about(checks, reader, speech, dutch, keys=False)
        check_package_page(checks, reader, dutch)
        check_ready_notice_clear(checks, reader, dutch)

        # Over the whole session: Orca never spoke the password, and no change of a password field's
        # text that the program told carried a character of it.
        try:
            speech.never("the password or a character of it", lambda said: reveals(said, SECRET))
        except Failure as failure:
            checks.failures.append(str(failure))
        told = [text for role, _, text in reader.texts if role == "password text" and any(c in text for c in SECRET)]
        checks.expect(not told, f"a password field told changes of its text as {told}")

        print("--- told while the test listened (notifications, toggles and busy)")
        for kind, role, name, on in reader.heard:
            if role == "notification" or kind in ("object:state-changed:checked", "object:state-changed:busy"):
                print(f"    {kind} {role} '{name}' {on}")
        if checks.failures:
            for failure in checks.failures:
                print("FAILED: " + failure)
            return 1
        print("passed: every control named, pressable and told as the screen reader reads it")
        return 0
    except Failure as failure:
        print("FAILED: " + str(failure))
        return 1


class Language:
    """What the reader is to hear of the program's controls in English or in Dutch: (role, name,
    described, checked) as Checks.controls takes them."""

    def __init__(self, title, dutch):
        self.say = lambda english, in_dutch: in_dutch if dutch else english
        say = self.say
        self.language = say("Language", "Taal")
        self.about = say("About ", "Over ") + title
        self.network = say("Network configuration", "Netwerkconfiguratie")
        self.header = [("combo box", self.language, False, None),
                       ("check box", say("Dark mode", "Donkere modus"), True, False)]
        self.footer = [("push button", self.about, True, None),
                       ("push button", say("Package page", "Pakketpagina"), True, None),
                       ("push button", "Feedback", True, None), ("image", self.network, True, None)]

    def page(self, controls):
        """The controls of a page with its header and footer."""
        return self.header + self.footer + controls

    def overlay(self):
        """The feedback overlay's controls, the pens named by their colours, the first in use."""
        say = self.say
        pens = [say("Red", "Rood"), say("Green", "Groen"), say("Blue", "Blauw"), say("Yellow", "Geel"),
                say("Black", "Zwart")]
        return [("radio button", say("Navigate", "Navigeren"), True, False),
                ("radio button", say("Draw", "Tekenen"), True, True)] + [
            ("radio button", pen, False, i == 0) for i, pen in enumerate(pens)] + [
            ("push button", say("Undo", "Ongedaan maken"), False, None),
            ("text", say("What would you like to tell us?", "Wat wilt u ons vertellen?"), False, None),
            ("image", say("Screenshot", "Schermafdruk"), True, None),
            ("push button", say("Close", "Sluiten"), False, None),
            ("push button", say("Submit", "Versturen"), False, None)]


def reveals(said, secret):
    """Whether an utterance gives away `secret`: it holds two of its characters in a row, or it is
    one of its characters alone (a key or a character echoed)."""
    alone = said.strip()
    return any(secret[i:i + 2] in said for i in range(len(secret) - 1)) or (
        len(alone) == 1 and alone.lower() in secret.lower())


def expect_spoken(checks, speech, what, matches, mark):
    """Orca speaks, after `mark`, an utterance for which `matches` holds (waited for, bounded); a
    failed check is counted, and the test goes on."""
    try:
        return speech.wait_for(what, matches, since=mark)
    except Failure as failure:
        checks.failures.append(str(failure))
        return None


def print_heard(speech, what, mark):
    """Prints what Orca said of `what`, after `mark`, once it has handled all it was told."""
    speech.settle()
    print(f"--- Orca, {what}:\n" + speech.transcript(mark))


def check_password_unspoken(checks, reader, speech, language):
    """Logs in by keyboard with SECRET, in `language`, as a reader user does: from the user name, Tab
    into the empty password field, the password typed and sent (the failed login told as its notice
    shows, and spoken); then back to the user name and Tab again into the field, which selects the
    password, deleted; pasted, selected and undone with the keys. Each Tab into the field is to be
    announced as that field; nothing Orca says meanwhile is to reveal the password or any of its
    characters, and no change of the field's text told over the bus is to carry one of them."""
    say = language.say
    user = reader.find("text", say("Username", "Gebruikersnaam"))
    password = reader.find("password text", say("Password", "Wachtwoord"))
    failed = say("Supply valid credentials...", "Voer valide inlog gegevens in...")
    # The password goes onto the clipboard from the user name field, out of the reader's hearing
    # (the focus elsewhere), as a password manager would put it there.
    reader.focus(password)
    reader.type_into(password, "")
    reader.type_into(user, SECRET)
    user.queryEditableText().copyText(0, len(SECRET))
    reader.type_into(user, "demo")
    reader.focus(user)
    speech.settle()

    mark, since, told = speech.mark(), len(reader.heard), len(reader.texts)

    def tab_in():
        before = speech.mark()
        reader.key(TAB)
        reader.wait_for("the password field focused by Tab", lambda: "focused" in reader.states(password))
        try:
            announced = speech.wait_for(f"the {password.name} field on Tab", lambda said: "password text" in said,
                                        since=before)
            checks.expect(announced.startswith(password.name), f"Tab into the password field said '{announced}'")
        except Failure as failure:
            checks.failures.append(str(failure))

    def key(what, keysym, modifiers, characters):
        reader.key(keysym, modifiers)
        reader.wait_for(f"the password {what}", lambda: reader.characters(password) == characters)

    tab_in()
    reader.type_keys(SECRET)
    reader.wait_for("the password typed", lambda: reader.characters(password) == len(SECRET))
    reader.key(RETURN)
    reader.wait_for(f"the failed login told ({failed})", lambda: reader.told("notification", failed, since))
    speech.wait_for(f"'{failed}'", lambda said: failed in said, since=mark)
    reader.focus(password)
    # Back to the user name, as a user does who hears it before going on (a reader that has not yet
    # heard of a focus when the next comes skips the first).
    before = speech.mark()
    reader.key(TAB, SHIFT)
    speech.wait_for(f"the {user.name} field on Shift+Tab", lambda said: said.startswith(user.name), since=before)
    tab_in()
    reader.wait_for("the password selected by Tab", lambda: password.queryText().getNSelections() == 1)
    key("deleted", BACKSPACE, 0, 0)
    key("pasted", ord("v"), CONTROL, len(SECRET))
    reader.key(ord("a"), CONTROL)
    reader.wait_for("the password selected", lambda: password.queryText().getNSelections() == 1)
    key("undone", ord("z"), CONTROL, 0)
    print_heard(speech, f"the password typed, sent, selected, deleted, pasted and undone by keyboard "
                        f"({say('English', 'Dutch')})", mark)
    try:
        speech.never("the password or a character of it", lambda said: reveals(said, SECRET), since=mark)
    except Failure as failure:
        checks.failures.append(str(failure))
    leaked = [text for role, _, text in reader.texts[told:] if role == "password text"
              and any(c in text for c in SECRET)]
    checks.expect(not leaked, f"the password field told changes of its text as {leaked}")


def check_toggle(checks, reader, speech, language):
    """The dark-mode toggle focused and pressed with Space twice, in `language`: Orca names it as a
    check box, and speaks its new state after each press."""
    name = language.say("Dark mode", "Donkere modus")
    dark = reader.find("check box", name)
    speech.settle()
    mark = speech.mark()
    reader.focus(dark)
    expect_spoken(checks, speech, f"'{name}' as a check box", lambda said: said.startswith(f"{name} check box"), mark)
    for checked in (True, False):
        speech.settle()
        pressed = speech.mark()
        reader.key(SPACE)
        reader.wait_for("dark mode toggled with Space", lambda: ("checked" in reader.states(dark)) == checked)
        state = "checked" if checked else "not checked"
        expect_spoken(checks, speech, f"'{state}' after Space", lambda said: said == state, pressed)
    print_heard(speech, f"the dark-mode toggle ('{name}'), focused and pressed with Space twice", mark)


def choose_language(checks, reader, speech, language, key):
    """Chooses the other language with the keys, as a keyboard user does: the focus on the header's
    picker (named in `language`), then the arrow `key` (Dutch stands above English). The picker's
    text is the language in use, before and after, which Orca speaks with its name; the new one is
    told, and Orca speaks it."""
    picker = reader.wait_for("the language picker", lambda: reader.find("combo box", language.language))
    shown = language.say("English", "Nederlands")
    if picker_text(picker) != shown:
        raise Failure(f"the language picker reads '{picker_text(picker)}', not '{shown}'")
    speech.settle()
    mark = speech.mark()
    reader.focus(picker)
    expect_spoken(checks, speech, f"the language in use, '{shown}', with the picker",
                  lambda said: said.rstrip(".") == shown, mark)
    speech.settle()
    mark = speech.mark()
    since = len(reader.heard)
    reader.key(key)
    chosen = language.say("Taal: Nederlands", "Language: English")
    reader.wait_for(f"'{chosen}' told", lambda: reader.told("notification", chosen, since))
    expect_spoken(checks, speech, f"the language chosen, '{chosen}'", lambda said: said.startswith(
        f"notification {chosen}"), mark)
    reader.wait_for("the language picked read as the picker's text",
                    lambda: picker_text(picker) == language.say("Nederlands", "English"))


def picker_text(picker):
    """The language picker's text, which a reader takes as its value."""
    text = picker.queryText()
    return text.getText(0, text.characterCount)


def check_about(checks, reader, speech, language, keys):
    """Opens the about box from its logo, reads it and its licences in `language`, closes it, and
    checks that the focus is back on the logo and that Tab goes on from there. With `keys` the box is
    opened with Enter and closed with Escape, else pressed and closed as a reader does."""
    say = language.say
    logo = reader.find("push button", language.about)
    reader.focus(logo)
    if keys:
        reader.key(RETURN)
    else:
        reader.press(logo)
    about = reader.wait_for("the about box", lambda: next(
        (window for window in (reader.app.getChildAtIndex(i) for i in range(reader.app.childCount))
         if window is not None and window.getRoleName() == "dialog" and window.name == language.about), None))
    close, licences = say("Close", "Sluiten"), say("Licences", "Licenties")
    checks.controls("the about box", reader.details(about), [("dialog", language.about, False, None),
                                                             ("push button", close, True, None),
                                                             ("push button", licences, True, None)])
    # The licences button shows and hides the licence texts: expandable, expanded while they show.
    licences_button = reader.find("push button", licences, about)
    shown = {"expandable", "expanded"} & reader.states(licences_button)
    checks.expect(shown == {"expandable"}, f"{licences} before it is pressed: {sorted(shown)}")
    # The licence texts: a stop of the Tab key, a read-only text whose lines the keys go through.
    # Showing them is told in words, which Orca speaks (Qt's bridge passes no change of the expanded
    # state on).
    since = len(reader.heard)
    if keys:
        mark = speech.mark()
        reader.focus(licences_button)
        speech.wait_for(f"'{licences}' focused", lambda said: said.startswith(licences), since=mark)
        speech.settle()
        mark = speech.mark()
        reader.key(SPACE)
    else:
        mark = speech.mark()
        reader.press(licences_button)
    texts = say("Licence texts", "Licentieteksten")
    view = reader.wait_for("the licences", lambda: reader.find("text", texts, about))
    reader.wait_for(f"{licences} expanded", lambda: {"expandable", "expanded"} <= reader.states(licences_button))
    shown_words = say("Licence texts shown", "Licentieteksten getoond")
    reader.wait_for(f"'{shown_words}' told", lambda: reader.told("notification", shown_words, since))
    expect_spoken(checks, speech, f"'{shown_words}' after '{licences}' was pressed",
                  lambda said: said.startswith("notification " + shown_words), mark)
    print_heard(speech, f"'{licences}' pressed" + (" with Space" if keys else ""), mark)
    checks.controls("the about box's licences", reader.details(about), [("text", texts, False, None)])
    checks.expect({"focusable", "read only"} <= reader.states(view), f"the {texts}: {sorted(reader.states(view))}")
    # Read line by line: Down moves to the next line, which Orca speaks.
    mark = speech.mark()
    reader.focus(view)
    expect_spoken(checks, speech, f"the {texts} focused", lambda said: said.startswith(texts), mark)
    speech.settle()
    mark = speech.mark()
    reader.key(DOWN)
    expect_spoken(checks, speech, "the next line of the licence texts after Down",
                  lambda said: said == "Copyright © 2025 Kestrane. All rights reserved.", mark)
    print_heard(speech, f"the {texts} focused, and Down pressed", mark)
    if keys:
        reader.key(ESCAPE)
    else:
        reader.press(reader.find("push button", close, about))
    reader.wait_for("the about box closed", lambda: reader.find("dialog", language.about, reader.app) is None)
    reader.wait_for("the focus back on the about box's logo", lambda: "focused" in reader.states(logo))
    reader.key(TAB)
    package_page = reader.find("push button", say("Package page", "Pakketpagina"))
    reader.wait_for("Tab going on from the logo", lambda: "focused" in reader.states(package_page))


def check_slow_login(checks, reader, proxy, language, password, answered):
    """Logs in with `password` while the back-end holds the request SLOW_LOGIN seconds: the dialog,
    named by its title in `language`, is busy meanwhile and no longer once `answered` holds."""
    say = language.say
    title = say("Login", "Inloggen")
    dialog = reader.find("dialog", title)
    checks.expect(dialog is not None and "busy" not in reader.states(dialog), f"no idle dialog named '{title}'")
    if dialog is None:
        return
    proxy.slow(SLOW_LOGIN)
    try:
        pressed = time.monotonic()
        reader.type_into(reader.find("password text", say("Password", "Wachtwoord")), password)
        reader.press(reader.find("push button", title))
        reader.wait_for(f"the dialog '{title}' busy while the back-end is slow", lambda: "busy" in reader.states(dialog))
        reader.wait_for(f"the slow login's answer ({title})", answered, seconds=WAIT + SLOW_LOGIN)
        took = time.monotonic() - pressed
    finally:
        proxy.slow(0)
    checks.expect(took >= SLOW_LOGIN, f"the slow login was answered after {took:.1f} s")

    def idle():
        try:
            return "busy" not in reader.states(dialog)
        except Exception:  # the dialog went with the login page
            return True
    reader.wait_for(f"the dialog '{title}' no longer busy", idle)
    print(f"--- the login ({title}) answered after {took:.1f} s: the dialog was busy meanwhile, and is no longer")


def check_navigating(checks, reader, speech, frame, language, key):
    """Opens the feedback overlay with `key` on the focused Feedback button and reads it in
    `language`; then, navigating, chosen by the reader: Tab from a page control reaches the bar's
    Draw, and Escape from a page control brings the panel back with the focus in it; Close ends."""
    say = language.say
    submit, draw, close = say("Submit", "Versturen"), say("Draw", "Tekenen"), say("Close", "Sluiten")
    reader.focus(reader.find("push button", "Feedback"))
    reader.key(key)
    reader.wait_for("the feedback overlay", lambda: reader.find("push button", submit))
    checks.controls(say("the feedback overlay", "the feedback overlay in Dutch"), reader.details(frame),
                    language.overlay())
    # Draw tells, where Tab reaches it, that drawing needs a pointer; Tab from it lands on the pen in
    # use, which Orca names by its colour alone.
    speech.settle()
    mark = speech.mark()
    reader.focus(reader.find("radio button", draw))
    expect_spoken(checks, speech, f"'{draw}' saying that drawing needs a pointer",
                  lambda said: say("drawing needs a mouse or another pointer",
                                   "tekenen gaat met een muis of een ander aanwijsapparaat") in said, mark)
    speech.settle()
    mark = speech.mark()
    reader.key(TAB)
    pen = say("Red", "Rood")
    expect_spoken(checks, speech, f"the pen in use, '{pen}', on Tab from '{draw}'", lambda said: said == pen + ".",
                  mark)
    speech.settle()
    checks.expect(not [said for said in speech.since(mark) if "#" in said],
                  f"a pen read with its code:\n{speech.transcript(mark)}")
    print_heard(speech, f"Tab from '{draw}'", mark)
    # Navigating, the focus goes back to the page; the reader hears that the panel became a bar, and
    # how it comes back.
    speech.settle()
    since = len(reader.heard)
    mark = speech.mark()
    reader.press(reader.find("radio button", say("Navigate", "Navigeren")))
    bar_draw = reader.wait_for("the navigate bar", lambda: reader.find("push button", draw))
    navigating = say("The feedback panel is now a bar below the header. Escape or the Feedback button brings it back.",
                     "Het feedbackpaneel is nu een balk onder de kop. Escape of de knop Feedback haalt het terug.")
    reader.wait_for("navigating told", lambda: reader.told("notification", navigating, since))
    expect_spoken(checks, speech, "navigate mode told", lambda said: said == f"notification {navigating}", mark)
    reader.wait_for("the panel gone", lambda: reader.find("push button", submit) is None)
    print_heard(speech, f"'{say('Navigate', 'Navigeren')}' pressed", mark)
    reader.focus(reader.find("push button", "Feedback"))
    for _ in range(30):
        since = len(reader.heard)
        reader.key(TAB)
        reader.wait_for("the focus moved by Tab", lambda: any(
            kind == "object:state-changed:focused" and on for kind, _, _, on in reader.heard[since:]))
        if "focused" in reader.states(bar_draw):
            break
    else:
        checks.failures.append(f"navigating: 30 presses of Tab from the page never reached the bar's {draw}")
    reader.focus(reader.find("push button", "Feedback"))
    reader.key(ESCAPE)
    note = reader.wait_for("the panel back after Escape", lambda: reader.find("push button", submit) and reader.find(
        "text", say("What would you like to tell us?", "Wat wilt u ons vertellen?")))
    reader.wait_for("the focus in the panel after Escape", lambda: "focused" in reader.states(note))
    reader.press(reader.find("push button", close))
    reader.wait_for("the feedback overlay closed", lambda: reader.find("push button", submit) is None)


def focused_since(reader, since):
    """The parts that took the focus after the first `since` things heard, as (role, name)."""
    return [(role, name) for kind, role, name, on in reader.heard[since:]
            if kind == "object:state-changed:focused" and on]


def overlaps(a, b):
    """Whether two parts' places on the screen meet, each widened by `margin` (a focus mark)."""
    margin = 4
    (ax, ay, aw, ah), (bx, by, bw, bh) = (
        part.queryComponent().getExtents(0) for part in (a, b))  # 0: the screen's coordinates
    return ax < bx + bw + margin and bx < ax + aw + margin and ay < by + bh + margin and by < ay + ah + margin


def check_notice_clear_and_dismissed(checks, reader, notice, control, what, lasts):
    """A notification named `notice`, shown for `lasts` seconds, shows clear of the focused
    `control`; Escape dismisses it before its time is over and leaves the focus on `control`."""
    shown = reader.wait_for(f"{what}: the notice '{notice}'", lambda: reader.find("notification", notice))
    checks.expect("focused" in reader.states(control), f"{what}: the focus left '{control.name}'")
    checks.expect(not overlaps(shown, control), f"{what}: the notice '{notice}' covers '{control.name}'")
    shown_at = max((at for i, (at, _) in reader.shown.items()
                    if reader.heard[i][1] == "notification" and reader.heard[i][2] == notice), default=None)
    reader.key(ESCAPE)
    # Gone by Escape, not at the end of its time.
    left = shown_at + lasts - 0.3 - time.monotonic() if shown_at is not None else 0
    try:
        reader.wait_for(f"{what}: the notice dismissed by Escape", lambda: reader.find("notification", notice) is None,
                        seconds=max(left, 0.1))
    except Failure:
        if left >= 0.5:
            checks.failures.append(f"{what}: Escape left the notice '{notice}' showing")
        else:
            print(f"    {what}: too late to tell Escape from the end of the notice's time")
        reader.wait_for(f"{what}: the notice gone", lambda: reader.find("notification", notice) is None)
    checks.expect("focused" in reader.states(control), f"{what}: Escape moved the focus off '{control.name}'")


def check_login_keys(checks, reader):
    """The login dialog by keyboard: an empty login leads back to the user name, its notice goes with
    Escape; "Forgot password?" takes the focus straight to the user name, and Cancel or Escape
    straight back to "Forgot password?", no control in between (a reader speaks each one the focus
    passes)."""
    reader.wait_for("the failed login's notice gone", lambda: reader.find("notification", "Supply valid credentials...")
                    is None, seconds=WAIT)
    user = reader.find("text", "Username")
    reader.type_into(user, "")
    reader.type_into(reader.find("password text", "Password"), "")
    reader.focus(reader.find("push button", "Login"))
    since = len(reader.heard)
    reader.key(RETURN)
    reader.wait_for("the empty login's failure told", lambda: reader.told("notification", "Supply valid", since))
    reader.wait_for("the focus in the empty user name", lambda: "focused" in reader.states(user))
    check_notice_clear_and_dismissed(checks, reader, "Supply valid credentials...", user, "an empty login", 4)

    reader.type_into(user, "demo")
    forgot = reader.find("push button", "Forgot password?")
    for leave in ("Escape", "Cancel"):
        reader.focus(forgot)
        since = len(reader.heard)
        reader.key(RETURN)
        reader.wait_for("the restore view", lambda: reader.find("text", "E-Mail"))
        user = reader.wait_for("the focus in the user name", lambda: next(
            (part for part in [reader.find("text", "Username")] if part and "focused" in reader.states(part)), None))
        went = focused_since(reader, since)
        print(f"--- the focus from 'Forgot password?' by the keyboard: {went}")
        checks.expect(went == [("text", "Username")], f"'Forgot password?' moved the focus by way of {went}")
        if leave == "Cancel":
            reader.focus(reader.find("push button", "Cancel"))
        since = len(reader.heard)
        reader.key(ESCAPE if leave == "Escape" else RETURN)
        forgot = reader.wait_for(f"back on 'Forgot password?' after {leave}", lambda: next(
            (part for part in [reader.find("push button", "Forgot password?")]
             if part and "focused" in reader.states(part)), None))
        went = focused_since(reader, since)
        print(f"--- the focus after {leave} in the restore view: {went}")
        checks.expect(went == [("push button", "Forgot password?")], f"{leave} moved the focus by way of {went}")


def check_package_page(checks, reader, language):
    """The package page, pressed from the keyboard in a build without a package server, says why it
    opens nothing, in `language`, clear of the focus."""
    say = language.say
    page = reader.find("push button", say("Package page", "Pakketpagina"))
    reader.focus(page)
    reader.key(RETURN)
    check_notice_clear_and_dismissed(checks, reader, say(
        "The package page cannot be opened: no package server is set for this build.",
        "De pakketpagina kan niet worden geopend: voor deze versie is geen pakketserver ingesteld."), page,
        say("the package page", "the package page in Dutch"), 15)


def check_ready_notice_clear(checks, reader, language):
    """A run started from the keyboard; at its end one Tab from Start reaches the footer's about
    logo, which the ready notice leaves in view, and from where Escape dismisses it."""
    say = language.say
    start = reader.wait_for("Start", lambda: reader.find("push button", say("Start processing", "Start verwerking")))
    reader.wait_for("Start takes input", lambda: "sensitive" in reader.states(start))
    reader.focus(start)
    since = len(reader.heard)
    reader.key(RETURN)
    ready = say("Ready...", "Klaar...")
    reader.wait_for("the end of the run told", lambda: reader.told("notification", ready, since), seconds=90)
    start = reader.wait_for("the focus back on Start", lambda: next(
        (part for part in [reader.find("push button", say("Start processing", "Start verwerking"))]
         if part and "focused" in reader.states(part)), None))
    reader.key(TAB)
    logo = reader.find("push button", language.about)
    reader.wait_for("one Tab from Start on the about logo", lambda: "focused" in reader.states(logo))
    check_notice_clear_and_dismissed(checks, reader, ready, logo, say("after a run", "after a run in Dutch"), 15)


def check_failed_run(checks, reader, speech, proxy, language):
    """Starts a run and cuts the back-end off once the run's first request has reached it. After
    Start, the reader is to hear a notification named with the aborted text in `language` show,
    before the ready notice that follows every run, and to read its name still a while after it
    heard it; Orca is to speak the aborted text in full before the ready text. Prints what it heard
    from Start on."""
    say = language.say
    aborted = say("Processing is aborted, output may be incomplete (or removed)!",
                  "Verwerking is afgebroken, de uitvoer kan onvolledig zijn (of verwijderd)!")
    ready = say("Ready...", "Klaar...")
    start = reader.wait_for("Start", lambda: reader.find("push button", say("Start processing", "Start verwerking")))
    reader.wait_for("Start takes input", lambda: "sensitive" in reader.states(start))
    since = len(reader.heard)
    # As a user does, who hears where the focus is before pressing Start: a reader still busy with
    # what came before meets the run's news late.
    speech.settle()
    mark = speech.mark()
    proxy.cut_after(1)
    try:
        reader.press(start)
        reader.wait_for("the end of the failed run told", lambda: reader.told("notification", ready, since),
                        seconds=90)
    finally:
        proxy.mend()
    print(f"--- a run whose back-end went away, {say('in English', 'in Dutch')}: what a reader speaks of what it "
          "was told from Start on (the focus, notifications showing, busy, windows)")
    for kind, role, name, on in reader.heard[since:]:
        if (kind == "object:state-changed:showing" and role in ("notification", "alert") and on) or (
                kind == "object:state-changed:focused" and on) or kind == "object:state-changed:busy" or (
                kind.startswith("window:")):
            print(f"    {kind} {role} '{name}' {on}")
    shown = [(i, name) for i, (kind, role, name, on) in enumerate(reader.heard) if i >= since
             and kind == "object:state-changed:showing" and role == "notification" and on]
    told_aborted = next((i for i, name in shown if name == aborted), None)
    told_ready = next((i for i, name in shown if name.startswith(ready)), None)
    checks.expect(told_aborted is not None and told_aborted < told_ready,
                  f"'{aborted}' was not told before '{ready}': {[name for _, name in shown]}")
    if told_aborted is None:
        return
    # Read again a while after it was heard, as a reader that is behind does.
    heard_at, notification = reader.shown[told_aborted]
    time.sleep(max(0.0, heard_at + 1.5 - time.monotonic()))
    try:
        name, states = notification.name, reader.states(notification)
    except Exception as error:  # the part is gone
        name, states = f"(gone: {error})", set()
    print(f"    {time.monotonic() - heard_at:.1f} s later: notification '{name}' {sorted(states)}")
    checks.expect(name == aborted and "showing" in states,
                  f"'{aborted}' could not be read {time.monotonic() - heard_at:.1f} s after it was heard")
    # What Orca speaks: the aborted text in full, before the ready text.
    try:
        for text in (aborted, ready):
            speech.wait_for(f"'{text}'", lambda said: text in said, since=mark)
        said = speech.since(mark)
        spoken = [next(i for i, utterance in enumerate(said) if text in utterance) for text in (aborted, ready)]
        checks.expect(spoken[0] < spoken[1], f"Orca spoke '{ready}' before '{aborted}':\n" + speech.transcript(mark))
    except Failure as failure:
        checks.failures.append(str(failure))
    print_heard(speech, f"a run whose back-end went away ({say('English', 'Dutch')})", mark)


def check_outcome(checks, reader, speech, language, since, mark, focus_back=False):
    """After the first `since` things heard and Orca's `mark`, a run that completed was told in
    `language` as a notification showing before the ready notice: how it went (the demo shop has
    errors) and where its report is, by the file's name and its folder's, a file that is there. Orca
    is to speak it whole, in one utterance, before the ready notice (and, with `focus_back`, before
    Start, to which the focus goes back), and nothing the program does after it may stop Orca while
    it speaks it."""
    say = language.say
    told = re.compile(say(r"Completed with errors\. The report (.+) is in the folder (.+)\.",
                          r"Voltooid met fouten\. Het rapport (.+) staat in de map (.+)\."))
    ready = say("Ready...", "Klaar...")
    shown = [name for kind, role, name, on in reader.heard[since:]
             if kind == "object:state-changed:showing" and role == "notification" and on]
    outcome = next((i for i, name in enumerate(shown) if told.fullmatch(name)), None)
    told_ready = next((i for i, name in enumerate(shown) if name.startswith(ready)), None)
    checks.expect(outcome is not None and told_ready is not None and outcome < told_ready,
                  f"the outcome was not told before '{ready}': {shown}")
    if outcome is None:
        return
    name = shown[outcome]
    report, folder = told.fullmatch(name).groups()
    downloads = os.path.join(os.environ["HOME"], "Downloads")
    checks.expect(folder == "Downloads" and os.path.isfile(os.path.join(downloads, report)),
                  f"no report {report} in {downloads}: {sorted(os.listdir(downloads))}")
    # What Orca speaks of it. The test presses no key meanwhile: a stop of Orca's speech after the
    # outcome would be the program's doing.
    start = say("Start processing push button", "Start verwerking push button")
    try:
        speech.wait_for(f"'{name}'", lambda said: name in said, since=mark)
        speech.wait_for(f"'{ready}'", lambda said: ready in said, since=mark)
        if focus_back:
            speech.wait_for(f"'{start}'", lambda said: said.startswith(start), since=mark)
        speech.settle()
        said = speech.since(mark)
        spoken = next(i for i, utterance in enumerate(said) if name in utterance)
        checks.expect(said[spoken] == "notification " + name,
                      f"Orca spoke the outcome as '{said[spoken]}', not whole as 'notification {name}'")
        checks.expect(not any(ready in text or (focus_back and text.startswith(start)) for text in said[:spoken]),
                      "Orca spoke the ready notice or Start before the outcome:\n" + speech.transcript(mark))
        checks.expect(not speech.cut_after(mark + spoken),
                      f"Orca stopped speaking after the outcome, at {speech.cut_after(mark + spoken)}:\n"
                      + speech.transcript(mark))
    except Failure as failure:
        checks.failures.append(str(failure))
    print_heard(speech, f"the end of a run by {'keyboard' if focus_back else 'the reader'} "
                f"({say('English', 'Dutch')})", mark)


def check_good_run(checks, reader, speech, language):
    """A run started from the keyboard, as a user of the keys does (Return on the focused Start), and
    let complete: the focus goes to the log meanwhile and back to Start at the end, and the reader is
    to hear how the run went and where its report is, in `language`, before the ready notice and
    Start (check_outcome)."""
    say = language.say
    start = reader.wait_for("Start", lambda: reader.find("push button", say("Start processing", "Start verwerking")))
    reader.wait_for("Start takes input", lambda: "sensitive" in reader.states(start))
    reader.focus(start)
    speech.settle()
    since, mark = len(reader.heard), speech.mark()
    reader.key(RETURN)
    reader.wait_for("the end of the run told", lambda: reader.told("notification", say("Ready...", "Klaar..."), since),
                    seconds=90)
    reader.wait_for("the focus back on Start", lambda: "focused" in reader.states(start))
    check_outcome(checks, reader, speech, language, since, mark, focus_back=True)


def read_trail(reader, steps):
    """Each step's role, name, states and description, read in one go."""
    def read():
        count = steps.childCount
        trail = [(step.getRoleName(), step.name, reader.states(step), step.description)
                 for step in (steps.getChildAtIndex(i) for i in range(count))]
        return trail if steps.childCount == count else None
    return reader.steady("the steps", read)


def check_trail(checks, trail, first, last=None):
    """The steps in order, the last one selected and described as the current one."""
    count = len(trail)
    names = [name for _, name, _, _ in trail]
    print("    steps: " + " > ".join(names))
    checks.expect(names[:1] == [first], f"the trail begins with {names[:1]}, not {first}")
    if last is not None:
        checks.expect(names[-1] == last, f"the trail ends with {names[-1]}, not {last}")
    for i, (role, name, states, description) in enumerate(trail):
        current = i == count - 1
        checks.expect(role == "list item", f"step {i} is a {role}")
        checks.expect(("selected" in states) == current, f"step {i} '{name}' selected: {not current}")
        checks.expect(description == ("Current step" if current else ""),
                      f"step {i} '{name}' described as '{description}'")


def check_log(checks, reader, log):
    """The lines in view are entries; the "." lines between the parts are separators without a
    name."""
    roles = {}
    for line in reader.walk(log, into_lists=True)[1:]:
        roles[line.role] = roles.get(line.role, 0) + 1
        if line.role == "separator":
            checks.expect(line.name == "", f"a separator named '{line.name}'")
        else:
            checks.expect(line.role == "list item" and not line.name.endswith(", ."),
                          f"a log line read as {line.role} '{line.name}'")
    print("    log lines shown: " + ", ".join(f"{count} {role}" for role, count in sorted(roles.items())))
    checks.expect(roles.get("list item", 0) >= 5, "the log's lines are not read as list items")


# A log line's time, as a reader hears it first.
LINE_TIME = r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}, "


def check_log_keys(checks, reader, speech, language, newest):
    """The log walked with the keys, as a reader's user walks it. Given the focus, the log tells its
    current line (the newest, `newest` after its time) as a focused list item; Up, Home and End move
    it, each move told likewise, the kind of a line in `language`, and Orca speaks each line it was
    told (its kind and message; Orca may say the time its own way). The log gives readers the lines
    in view, not all of them. Prints what the reader was told."""
    say = language.say
    log = reader.wait_for("the log", lambda: reader.find("list", say("Log", "Logboek")))
    since = len(reader.heard)

    def told():
        return [name for kind, role, name, on in reader.heard[since:]
                if kind == "object:state-changed:focused" and role == "list item" and on]

    def spoken(line, mark):
        # What follows the line's time, as the reader was told it.
        words = re.sub("^" + LINE_TIME, "", line)
        speech.wait_for(f"Orca speaking the log's line '{words}'", lambda said: words in said, since=mark)

    print(f"--- the log walked with the keys, {say('in English', 'in Dutch')}: the focused lines told")
    speech.settle()
    mark = speech.mark()
    reader.focus(log)
    lines = [reader.wait_for("the log's current line told as the log took the focus", told)[-1]]
    spoken(lines[-1], mark)
    for key in (UP, HOME, END):
        count = len(told())
        mark = speech.mark()
        reader.key(key)
        lines.append(reader.wait_for("the line the key moved to told", lambda: len(told()) > count and told())[-1])
        spoken(lines[-1], mark)
    for line in lines:
        print(f"    list item '{line}'")
    expected = [LINE_TIME + re.escape(newest), LINE_TIME + r"(?!" + re.escape(newest) + r"$).+",
                LINE_TIME + r".+/.+/.+@.+ \(macos\)", LINE_TIME + re.escape(newest)]
    for what, pattern, line in zip(("the newest line", "the line above it", "the oldest line", "the newest again"),
                                   expected, lines):
        checks.expect(re.fullmatch(pattern, line) is not None, f"{what} of the log was told as '{line}'")
    count = log.childCount
    focused = [log.getChildAtIndex(i) for i in range(count)]
    focused = [part for part in focused if part is not None and "focused" in reader.states(part)]
    checks.expect(len(focused) == 1 and focused[0].getRoleName() == "list item" and focused[0].name == lines[-1],
                  f"the log's focused item is not its current line: {[part.name for part in focused]}")
    checks.expect(count <= 80, f"the log gives readers {count} lines, more than its view shows")


def main(usage, read, run, programs=()):
    """What a test on the X screen does when started: as the reader (READ first), `read` with the
    arguments after it; else, given PROGRAM TESSEL_STUB FIXTURE, `run` with them, skipped when the
    machine lacks what the test needs (also `programs`), and failed when a signal stops it."""
    if sys.argv[1:2] == [READ]:
        return read(*sys.argv[2:])
    if len(sys.argv) != 4:
        print(usage)
        return 2
    missing = missing_prerequisites() + [program for program in programs if not shutil.which(program)]
    if missing:
        print("SKIPPED: this machine lacks " + ", ".join(missing) + " (scripts/setup installs them)")
        return SKIPPED

    def stopped(number, _):
        raise Failure(f"stopped by {signal.Signals(number).name}")

    for number in STOPPING:
        signal.signal(number, stopped)
    return run(*sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main(__doc__, read, run))
