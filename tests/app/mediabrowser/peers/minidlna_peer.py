#!/usr/bin/python3
"""A DLNA media server for the media browser's tests: minidlna serving a folder on one interface.

    minidlna_peer.py <state folder> <media folder> <interface> <address> <name>

Writes minidlna's settings into the state folder, starts minidlnad in the foreground there (its
output in <state folder>/out.txt) and prints "port 8200" once it has read the media folder and
answers on address:8200. SIGTERM (or the end of the test's process) stops it; minidlna then says
goodbye on the network.
"""
import ctypes
import os
import signal
import socket
import subprocess
import sys
import time


def answers(address, port):
    try:
        with socket.create_connection((address, port), timeout=1):
            return True
    except OSError:
        return False


def end_with_parent():
    """Asks the kernel for SIGTERM when the parent process ends (PR_SET_PDEATHSIG)."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)


def main():
    end_with_parent()
    state, media, interface, address, name = sys.argv[1:6]
    os.makedirs(state, exist_ok=True)
    conf = os.path.join(state, "minidlna.conf")
    with open(conf, "w") as f:
        f.write("media_dir=%s\nfriendly_name=%s\nnetwork_interface=%s\nport=8200\ndb_dir=%s\nlog_dir=%s\n"
                "inotify=no\nnotify_interval=5\n" % (media, name, interface, state, state))
    log = open(os.path.join(state, "out.txt"), "w")
    child = subprocess.Popen(["/usr/sbin/minidlnad", "-f", conf, "-P", os.path.join(state, "minidlna.pid"), "-d"],
                             stdout=log, stderr=subprocess.STDOUT, start_new_session=True,
                             preexec_fn=end_with_parent)

    def end(*_):
        try:
            os.killpg(child.pid, signal.SIGTERM)
            child.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            try:
                os.killpg(child.pid, signal.SIGKILL)
            except OSError:
                pass
        os._exit(0)

    signal.signal(signal.SIGTERM, end)
    signal.signal(signal.SIGHUP, end)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and child.poll() is None:
        with open(os.path.join(state, "out.txt")) as f:
            scanned = "finished" in f.read()
        if scanned and answers(address, 8200):
            print("port 8200", flush=True)
            break
        time.sleep(0.2)
    else:
        end()
    # The test's process gone (its pipe closed), the server goes too.
    try:
        while child.poll() is None:
            time.sleep(0.5)
            os.kill(os.getppid(), 0)
    except OSError:
        pass
    end()


if __name__ == "__main__":
    main()
