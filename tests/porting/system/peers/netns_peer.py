"""Runs another peer of this folder inside a network namespace and passes on what it prints.

  netns_peer.py <namespace> <script> [arguments...]

The script runs as "ip netns exec <namespace> /usr/bin/python3 <script> <arguments>"; it ends
with this one (SIGTERM). Both end when their parent does, even one killed by a test's time-out.
"""

import ctypes
import os
import signal
import subprocess
import sys


PR_SET_PDEATHSIG = 1


def end_with_parent():
    """Asks the kernel for SIGTERM when the parent process ends."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def main():
    end_with_parent()
    if os.getppid() == 1:
        return
    namespace, script = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    # The system's ip, not a stand-in earlier on PATH.
    ip = next(c for c in ("/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip") if os.access(c, os.X_OK))
    child = subprocess.Popen([ip, "netns", "exec", namespace, "/usr/bin/python3", os.path.join(here, script)] +
                             sys.argv[3:], stdout=subprocess.PIPE, text=True, preexec_fn=end_with_parent)

    def end(*_):
        child.terminate()
        try:
            child.wait(timeout=5)
        except subprocess.TimeoutExpired:
            child.kill()
        os._exit(0)

    signal.signal(signal.SIGTERM, end)
    for line in child.stdout:
        sys.stdout.write(line)
        sys.stdout.flush()
    child.wait()


if __name__ == "__main__":
    main()
