"""Orca, the screen reader Debian ships, listening to a test's program, and what it speaks.

The screen-reader test starts Orca on its own X screen, session bus and accessibility bus (`Orca`,
in the test's process) and reads what Orca speaks from Orca's debug file (`Speech`, in the process
that drives the program, made with the reader's `pump` and `wait_ready` before the first check).
Orca writes each utterance there as it hands it to its speech back-end (speech-dispatcher, which it
starts itself and which is set here to speak with espeak-ng into libao's null device; without a
back-end Orca would still write what it would say), so an utterance in the file is one a user
hears. Orca speaks its own words in English ("push button", "selected"), whatever the program's
language, and uses its laptop keyboard layout, which leaves the keypad to the program.

Adding a check, in the driving process (`speech` is the test's `Speech`):

    mark = speech.mark()                       # a point in what Orca has said
    reader.key(TAB)                            # do what a user does
    speech.wait_for("the password field announced",
                    lambda said: said.startswith("Password password text"), since=mark)
    speech.since(mark)                         # everything Orca said after the mark, in order
    speech.settle()                            # wait until Orca has handled all it was told
    speech.never("the password spoken", lambda said: "q" in said, since=mark)
    speech.cut_after(mark)                     # where Orca stopped speaking, after the mark

`wait_for` returns the first matching utterance after the mark and fails, when none comes within
its time, with a `Failure` that lists what Orca said after the mark; `never` fails likewise when an
utterance matches. Every wait is bounded. Utterances are the texts Orca speaks, without its voice
settings; a key Orca echoes is its name ("tab", "space"). To see why Orca said what it said, set
KS_ORCA_DEBUG to a file name: Orca's whole debug output (every event it got and what it made of it)
is copied there when Orca ends.

Orca drops an event when a newer one of its kind is waiting, and says nothing of a focus it has
not got to before the focus moves on: press the next key once Orca has said what the last one
brought (`wait_for` it, or `settle`), as a user who listens does.

Orca's launcher refuses to start while another process named orca of the same user exists (a
zombie too). `Orca` therefore runs it in a PID namespace of its own where the system allows that
(root, as on CI), where it meets no other Orca; elsewhere it takes a lock file of the user's, so
that tests on one machine take turns (bounded), and it reports the test skipped when an Orca of the
user's own runs there. The test also takes CTest's resource lock "orca". `Orca.end` ends Orca by its
pid and waits for it, so that the next test's launcher finds none.
"""

import collections
import fcntl
import json
import os
import pty
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import tty

WAIT = 30  # seconds, for Orca to say a thing
START = 90  # seconds, for Orca to start (it loads GTK and its scripts; a loaded machine is slow)
TURN = 180  # seconds, to wait for another test's Orca to end where no namespace of its own is had
EXITING = 5  # seconds Orca has to end after being asked to
QUIET = 1.5  # seconds without a word of Orca's debug output that show it has handled everything
READY = "Screen reader on."  # what Orca says once it listens
LONG = 200  # characters of an utterance a transcript shows


class Failure(Exception):
    pass


class Unavailable(Exception):
    """Orca cannot run here: the test is skipped."""


def missing():
    """What this machine lacks to run Orca, or None."""
    return None if shutil.which("orca") else "orca (the screen reader)"


def private_pid_namespace():
    """The command prefix that runs a program in a PID namespace of its own, with its own /proc, and
    ends it with its launcher; None where the system does not allow one."""
    prefix = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
    if not shutil.which("unshare"):
        return None
    try:
        probe = subprocess.run(prefix + ["true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=WAIT)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return prefix if probe.returncode == 0 else None


def orcas_of_user():
    """The pids of this user's processes named orca, as Orca's launcher counts them."""
    if not shutil.which("pgrep"):  # then the launcher finds none either
        return []
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True,
                           timeout=WAIT)
    return [int(pid) for pid in found.stdout.split()]


def signal_process(pid, number):
    try:
        os.kill(pid, number)
    except ProcessLookupError:
        pass


class Orca:
    """Orca on the display and buses of `environment`, started by `machine` (whose `start` runs a
    process in a group of its own that ends with the test), writing its debug output into
    `folder`/orca.debug."""

    def __init__(self, machine, folder, environment):
        self.machine = machine
        self.folder = folder
        self.environment = environment
        self.debug_file = os.path.join(folder, "orca.debug")
        self.output_file = os.path.join(folder, "orca.out")
        self.process = None  # what was started: Orca, or the namespace's launcher holding it
        self.in_namespace = False
        self.lock = None
        self.pty = None
        self.copier = None

    def start(self):
        """Starts Orca and returns at once; `Speech.wait_ready` in the driving process waits until
        it listens."""
        prefix = private_pid_namespace()
        self.in_namespace = prefix is not None
        if not self.in_namespace:
            self.take_turn()
        # Orca writes its debug file through a buffer that it flushes only at every line when the
        # file is a terminal: it is given one, whose lines go into the debug file at once.
        master, slave = pty.openpty()
        tty.setraw(slave)
        self.pty = (master, slave)
        self.copier = threading.Thread(target=self.copy, args=(master,), daemon=True)
        self.copier.start()
        environment = dict(self.environment, **self.home(), LANG="C.UTF-8", LC_ALL="C.UTF-8", LANGUAGE="",
                           # Orca turns the desktop's accessibility setting on; kept in memory.
                           GSETTINGS_BACKEND="memory")
        with open(self.output_file, "wb") as output:
            self.process = self.machine.start(
                (prefix or []) + [shutil.which("orca"), "--debug-file", os.ttyname(slave)],
                env=environment, stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT)

    def home(self):
        """A home of Orca's own, for its settings and those of the speech-dispatcher it starts: that
        one speaks with espeak-ng into libao's null device, which plays nothing and takes no time
        (its default, PulseAudio, is not there, and a speech-dispatcher without audio never ends an
        utterance, which keeps Orca waiting)."""
        home = os.path.join(self.folder, "orca-home")
        config = os.path.join(home, ".config")
        os.makedirs(os.path.join(config, "speech-dispatcher"), exist_ok=True)
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as speechd:
            speechd.write('AudioOutputMethod "libao"\n'
                          'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                          'DefaultModule espeak-ng\n')
        with open(os.path.join(home, ".libao"), "w") as libao:
            libao.write("default_driver=null\n")
        # Orca's laptop layout: its desktop layout takes the keypad's keys for its own commands, and
        # the program would never get keypad Enter.
        settings = os.path.join(home, ".local", "share", "orca")
        os.makedirs(settings, exist_ok=True)
        with open(os.path.join(settings, "user-settings.conf"), "w") as orca:
            json.dump({"general": {}, "pronunciations": {}, "keybindings": {}, "profiles": {"default": {
                "profile": ["Default", "default"], "keyboardLayout": 2,
                "orcaModifierKeys": ["Caps_Lock", "Shift_Lock"]}}}, orca)
        return {"HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
                "XDG_CACHE_HOME": os.path.join(home, ".cache"), "XDG_STATE_HOME": os.path.join(home, ".local", "state")}

    def take_turn(self):
        """Where Orca cannot have a namespace of its own: waits (bounded) for the user's lock, which
        the tests of every clone on this machine take, and makes sure no other Orca of the user's
        runs."""
        path = os.path.join(tempfile.gettempdir(), f"korvel-screen-reader-test-orca-{os.getuid()}.lock")
        self.lock = open(path, "a")
        deadline = time.monotonic() + TURN
        while True:
            try:
                fcntl.flock(self.lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                break
            except BlockingIOError:
                if time.monotonic() > deadline:
                    raise Failure(f"another test's Orca held {path} for more than {TURN} s")
                time.sleep(0.2)
        others = orcas_of_user()
        if others:
            raise Unavailable(f"an Orca of this user runs (pid {', '.join(map(str, others))}) and this machine "
                              "offers no PID namespace to run another beside it")

    def copy(self, master):
        with open(self.debug_file, "ab") as debug:
            while True:
                try:
                    chunk = os.read(master, 65536)
                except OSError:  # every writer is gone
                    return
                if not chunk:
                    return
                debug.write(chunk)
                debug.flush()

    def orca_pid(self):
        """The pid of Orca itself: the process started, or the namespace launcher's child."""
        if not self.in_namespace:
            return self.process.pid
        try:
            with open(f"/proc/{self.process.pid}/task/{self.process.pid}/children") as children:
                pids = children.read().split()
        except OSError:
            return None
        return int(pids[0]) if pids else None

    def end(self):
        """Ends Orca by its pid, asking first and forcing after a while, and waits until it is gone
        and collected: the launcher counts a zombie too."""
        if self.process is not None:
            pid = self.orca_pid()
            signal_process(pid or self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(EXITING)
            except subprocess.TimeoutExpired:
                for target in {pid, self.process.pid} - {None}:
                    signal_process(target, signal.SIGKILL)
                try:
                    self.process.wait(EXITING)
                except subprocess.TimeoutExpired:
                    pass
            if pid and self.in_namespace:
                # Orca was the namespace's first process: the kernel ends the rest of the namespace
                # with it; what its launcher did not collect is this process's (their subreaper).
                deadline = time.monotonic() + EXITING
                while os.path.exists(f"/proc/{pid}") and time.monotonic() < deadline:
                    try:
                        os.waitpid(-1, os.WNOHANG)
                    except ChildProcessError:
                        pass
                    time.sleep(0.02)
            self.process = None
        if self.pty is not None:
            for descriptor in self.pty:
                os.close(descriptor)
            self.copier.join(EXITING)
            self.pty = None
            if os.environ.get("KS_ORCA_DEBUG") and os.path.exists(self.debug_file):
                shutil.copyfile(self.debug_file, os.environ["KS_ORCA_DEBUG"])
        if self.lock is not None:
            self.lock.close()
            self.lock = None

    def output(self):
        """The end of what Orca wrote on its standard output and error."""
        try:
            with open(self.output_file, errors="replace") as output:
                return output.read()[-3000:]
        except OSError:
            return ""


Utterance = collections.namedtuple("Utterance", "time text")

ENTRY = re.compile(r"^\d\d:\d\d:\d\d\.\d{6} - ")
CONTINUED = " " * 18  # how Orca indents the further lines of one entry
SPOKEN = "SPEECH OUTPUT: '"
CUT = "DEFAULT: Interrupting presentation"  # Orca stops what it is still speaking
# What follows an utterance's closing quote: the voice it was given, if any.
VOICE = re.compile(r"^(?: voice=\S+)? ?(?:\[?\{.*\}\]?|None)?\s*$", re.S)


def utterance_of(entry):
    """The text of an entry of Orca's debug file that says what it spoke, else None."""
    if not entry.startswith(SPOKEN):
        return None
    rest = entry[len(SPOKEN):]
    quote = len(rest)
    while True:
        quote = rest.rfind("'", 0, quote)
        if quote < 0:
            return None
        if VOICE.match(rest[quote + 1:]):
            return rest[:quote].rstrip()


class Speech:
    """What Orca has spoken, read from its debug file as it grows (in the driving process)."""

    def __init__(self, debug_file, pump=lambda: None):
        self.path = debug_file
        self.pump = pump  # called while waiting (the caller's event loop)
        self.offset = 0
        self.partial = b""
        self.entry = None  # the entry being read: [time, lines, index of its utterance or None]
        self.said = []
        self.cuts = []  # where Orca stopped its speech: the number of utterances before each stop
        self.last_output = time.monotonic()

    def read(self):
        try:
            with open(self.path, "rb") as debug:
                debug.seek(self.offset)
                data = debug.read()
        except FileNotFoundError:
            return
        if not data:
            return
        self.offset += len(data)
        self.last_output = time.monotonic()
        lines = (self.partial + data).split(b"\n")
        self.partial = lines.pop()
        for raw in lines:
            line = raw.decode("utf-8", errors="replace").rstrip("\r")
            start = ENTRY.match(line)
            if start:
                self.entry = [line[:15], [line[start.end():]], None]
                if self.entry[1][0] == CUT:
                    self.cuts.append(len(self.said))
            elif self.entry is not None and line.startswith(CONTINUED):
                self.entry[1].append(line[len(CONTINUED):])
            else:
                continue
            # An utterance that runs over several lines is read again as each comes.
            text = utterance_of("\n".join(self.entry[1]))
            if text is None:
                continue
            if self.entry[2] is None:
                self.entry[2] = len(self.said)
                self.said.append(None)
            self.said[self.entry[2]] = Utterance(self.entry[0], text)

    def mark(self):
        """A point in what Orca has said: what it says later is `since` it."""
        self.read()
        return len(self.said)

    def since(self, mark=0):
        """The texts Orca spoke after `mark`, in order."""
        self.read()
        return [said.text for said in self.said[mark:]]

    def transcript(self, mark=0):
        """What Orca said after `mark`, a line each (a long text cut short)."""
        self.read()
        lines = []
        for said in self.said[mark:]:
            text = said.text.replace("\n", " / ")
            if len(text) > LONG:
                text = text[:LONG] + f"... ({len(said.text)} characters)"
            lines.append(f"    {said.time} '{text}'")
        return "\n".join(lines) or "    (nothing)"

    def wait_for(self, what, matches, since=0, seconds=WAIT):
        """The first text Orca spoke after `since` for which `matches` holds, waiting for it at most
        `seconds`."""
        deadline = time.monotonic() + seconds
        while True:
            self.pump()
            self.read()
            found = next((said.text for said in self.said[since:] if matches(said.text)), None)
            if found is not None:
                return found
            if time.monotonic() > deadline:
                raise Failure(f"Orca did not say {what} within {seconds} s; it said:\n" + self.transcript(since))
            time.sleep(0.05)

    def wait_ready(self):
        """Waits until Orca listens, which it says."""
        self.wait_for(f"'{READY}' (it did not start)", lambda said: said == READY, seconds=START)

    def settle(self, seconds=WAIT):
        """Waits until Orca has written nothing for QUIET seconds: it has handled all it was told."""
        deadline = time.monotonic() + seconds
        while True:
            self.pump()
            self.read()
            if time.monotonic() - self.last_output >= QUIET:
                return
            if time.monotonic() > deadline:
                return  # busy still; what it said so far is judged
            time.sleep(0.05)

    def cut_after(self, mark=0):
        """The points in what Orca said (as `mark` gives them) at which it stopped its speech after
        the first `mark` utterances: the rest of what it was speaking then went unheard. Orca stops
        its speech for a key pressed, a mouse button or another window, never for a focus or a
        notification: those it speaks in turn."""
        self.read()
        return [cut for cut in self.cuts if cut > mark]

    def never(self, what, matches, since=0):
        """Fails when Orca spoke, after `since`, a text for which `matches` holds."""
        self.read()
        spoken = [said.text for said in self.said[since:] if matches(said.text)]
        if spoken:
            raise Failure(f"Orca spoke {what}: {spoken}; it said:\n" + self.transcript(since))
