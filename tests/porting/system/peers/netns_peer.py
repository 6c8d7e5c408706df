"""Runs another peer of this folder inside a network namespace and passes on what it prints.

  netns_peer.py <namespace> <script> [arguments...]

The script runs as "ip netns exec <namespace> /usr/bin/python3 <script> <arguments>"; it ends
with this one (SIGTERM).
"""

import os
import signal
import subprocess
import sys


def main():
    namespace, script = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    # The system's ip, not a stand-in earlier on PATH.
    ip = next(c for c in ("/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip") if os.access(c, os.X_OK))
    child = subprocess.Popen([ip, "netns", "exec", namespace, "/usr/bin/python3", os.path.join(here, script)] +
                             sys.argv[3:], stdout=subprocess.PIPE, text=True)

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
