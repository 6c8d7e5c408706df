#!/usr/bin/env python3
"""The scan's load check: the receiver scans the guide load (one multiplex of 100 services) ROUNDS
times while stress-ng keeps every core busy; each round is reset as soon as "rt_gtlcs" reports the
scan's end, started again, and its stored list counted with "DUMPSL". Every round must store all
100 services.

    tools/scan-load-check.py [ROUNDS] [--no-stress] [--build build/release]

The release build's receiver, profiles and demo-broadcast maker are built first when missing.
"""
import argparse
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FRAME = re.compile(rb'Quolt-#\^\*~: [0-9a-f]{2} (.*?) ?\d+ :~\*\^#-tlouQ\n', re.S)
SERVICE_LINE = re.compile(r"\(DVB-T\) \d+: \d+\. '")
EXPECTED = 100


class Receiver:
    """The receiver on a root folder, driven through its console."""

    def __init__(self, binary, root):
        env = dict(os.environ, QUOLT_ROOT=root)
        self.process = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, env=env)
        self.seen = bytearray()

    def pump(self, seconds):
        end = time.time() + seconds
        while time.time() < end:
            ready, _, _ = select.select([self.process.stdout], [], [], 0.1)
            if ready:
                data = os.read(self.process.stdout.fileno(), 65536)
                if not data:
                    return
                self.seen.extend(data)

    def wait_for(self, text, seconds):
        end = time.time() + seconds
        while time.time() < end:
            if text in self.seen:
                return True
            self.pump(0.2)
        return False

    def type(self, line):
        self.process.stdin.write(line.encode() + b"\n")
        self.process.stdin.flush()

    def query(self, command):
        mark = len(self.seen)
        self.type(command)
        end = time.time() + 60
        while time.time() < end:
            match = FRAME.search(bytes(self.seen[mark:]))
            if match:
                return match.group(1).decode(errors="replace").strip()
            self.pump(0.2)
        return None

    def reset(self):
        self.type("RESET")
        try:
            self.process.wait(120)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def prepare(build, folder):
    """A root folder with the guide load, the PC's profiles and the box's files."""
    run = lambda *args, **kw: subprocess.run(args, check=True, **kw)
    run("cmake", "--build", build, "--target", "receiver", "pc_profiles", "make-demo-si",
        stdout=subprocess.DEVNULL)
    env = dict(os.environ, QUOLT_DEMO_SI=os.path.join(build, "tools/demobroadcast/make-demo-si"))
    run(os.path.join(SOURCE, "tools/make-demo-broadcast.sh"), os.path.join(folder, "broadcast"),
        "--guide-load", env=env, stdout=subprocess.DEVNULL)
    profiles = os.path.join(folder, "root/rootfs_rarely_rw/hw_sw_profile")
    os.makedirs(profiles)
    for name in ("hwprofile.bin", "swprofile.bin"):
        shutil.copy(os.path.join(build, "profile/pc", name), profiles)
    env = dict(os.environ, QUOLT_ROOT=folder,
               PATH=os.path.join(SOURCE, "platform/tools/bin") + ":" + os.environ["PATH"])
    run("quolt-box", "prepare", env=env, stdout=subprocess.DEVNULL)


def one_round(binary, prepared, root):
    """Scans in a fresh copy of the prepared root; the services stored, or an error text."""
    shutil.rmtree(root, ignore_errors=True)
    shutil.copytree(prepared, root, symlinks=True)
    first = Receiver(binary, root)
    if not first.wait_for(b"slx/startup: start-up complete\n", 300):
        first.reset()
        return "the receiver did not start"
    first.type("SCAN")
    end = time.time() + 900
    finished = False
    while not finished and time.time() < end:
        answer = first.query("rt_gtlcs")
        finished = answer not in (None, "0")
        if not finished:
            first.pump(1)
    first.reset()
    if not finished:
        return "the scan did not end"
    second = Receiver(binary, root)
    if not second.wait_for(b"slx/startup: start-up complete\n", 300):
        second.reset()
        return "the receiver did not start again"
    mark = len(second.seen)
    second.type("DUMPSL")
    second.pump(5)
    stored = len(SERVICE_LINE.findall(bytes(second.seen[mark:]).decode(errors="replace")))
    second.reset()
    return stored


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("rounds", nargs="?", type=int, default=20)
    parser.add_argument("--no-stress", action="store_true", help="no stress-ng beside the receiver")
    parser.add_argument("--build", default=os.path.join(SOURCE, "build/release"))
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    binary = os.path.join(build, "receiver/receiver")
    work = tempfile.mkdtemp(prefix="quolt-scan-load-")
    stress = None
    failures = 0
    try:
        prepare(build, os.path.join(work, "prepared"))
        if not options.no_stress:
            stress = subprocess.Popen(["stress-ng", "--cpu", str(os.cpu_count() or 2), "--quiet"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for number in range(1, options.rounds + 1):
            started = time.time()
            result = one_round(binary, os.path.join(work, "prepared"), os.path.join(work, "root"))
            good = result == EXPECTED
            failures += 0 if good else 1
            told = f"{result} services stored" if isinstance(result, int) else result
            print(f"round {number}: {told} ({time.time() - started:.0f} s){'' if good else '  FAILED'}",
                  flush=True)
    finally:
        if stress is not None:
            stress.terminate()
            stress.wait()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{options.rounds - failures} of {options.rounds} rounds stored all {EXPECTED} services")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
