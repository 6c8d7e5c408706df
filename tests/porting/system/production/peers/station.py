#!/usr/bin/env python3
"""A factory test station on the box's console: runs the production box on a pty and drives the
production protocol as a station does, checking every reply. Exit 0 when all went as expected;
otherwise the first mismatch is printed.

usage: station.py <production box program>   (QUOLT_ROOT names the box's root folder)
"""
import binascii
import os
import stat
import struct
import sys
import zlib

import pexpect

ROOT = os.environ["QUOLT_ROOT"]
TIMEOUT = 30


def reply(box, text):
    """Waits for the reply line "#*<text>\\r\\n" (the terminal may turn its line feed into a
    carriage return and a line feed)."""
    box.expect_exact(b"#*" + text.encode() + b"\r", timeout=TIMEOUT)


def command(box, line):
    box.expect_exact(b"testtool > ", timeout=TIMEOUT)
    box.send(line.encode() + b"\r")


def environment_holds(text):
    with open(os.path.join(ROOT, "dev/mtd2"), "rb") as f:
        return text.encode() in f.read()


def main():
    env = dict(os.environ, QUOLT_BOX_SW_VERSION="0x10A", QUOLT_BOX_STORE="failing")
    box = pexpect.spawn(sys.argv[1], env=env, timeout=TIMEOUT)
    box.logfile_read = open(os.path.join(ROOT, "station.log"), "wb")

    # The test menu opens by "testmenu" and by the PIN as a command word.
    command(box, "testmenu")
    reply(box, "testmenu_entered")
    command(box, "7250913")
    reply(box, "testmenu_entered")

    command(box, "get_sw_ver")
    reply(box, "sw_ver:v1.0a")
    command(box, "get_kernel_ver")
    reply(box, "kernel_ver:v1.0a")
    command(box, "secure 1")
    reply(box, "secure:nok \r\n ")
    command(box, "secure 0")
    reply(box, "secure:ok")
    command(box, "secure 1")
    reply(box, "secure:ok \r\n ")
    with open(os.path.join(ROOT, "dev/mtd3"), "rb") as f:
        if f.read(1) != b"\x55":
            print("secure 0 did not set the OAD flag")
            return 1
    command(box, "get_smc")
    reply(box, "nok")

    # MAC address upload: the CRC-32 of the six bytes, in hexadecimal.
    mac = "00-09-df-86-34-25"
    crc = zlib.crc32(binascii.unhexlify(mac.replace("-", "")))
    command(box, "#*macaddr %s %x" % (mac, crc))
    reply(box, "OK_")
    if not environment_holds("ETH0_HWADDR=00:09:df:86:34:25"):
        print("the boot loader's environment does not hold the address")
        return 1
    for bad in ("%s" % mac, "00-09", "zz-09-df-86-34-25 %x" % crc, "00-09-df-86-34-2 %x" % crc,
                "%s %s" % (mac, "x1")):
        command(box, "#*macaddr " + bad)
        reply(box, "Error:Command Failed")
    command(box, "#*macaddr %s %x" % (mac, crc ^ 1))
    reply(box, "Error:CRC32 Calculation")
    for bad in ("eth0-00:09", "eth0-00:09:8a:f4:26:5", "eth0-00:09:8a:f4:26:5g", "eth1-00:09:8a:f4:26:57"):
        command(box, "set_mac_address " + bad)
        reply(box, "setmacadress fail")
    command(box, "set_mac_address eth0-00:09:8a:f4:26:57")
    reply(box, "setmacadress succesfull")
    if not environment_holds("ETH0_HWADDR=00:09:8a:f4:26:57"):
        print("set_mac_address did not store the address")
        return 1

    # HDCP keys: lengths out of range read nothing.
    for length in (0, 1153):
        command(box, "#*hdcpkeyslength %d" % length)
        reply(box, "Error:Command Failed")
    # Too short to hold a CRC: refused after the transfer, nothing read past the bytes.
    command(box, "#*hdcpkeyslength 3")
    reply(box, "OK_")
    box.send(b"abc")
    reply(box, "Error:Command Failed")
    keys = bytes((i * 7 + 3) & 0xFF for i in range(1148))
    command(box, "#*hdcpkeyslength 1152")
    reply(box, "OK_")
    box.send(keys + struct.pack(">I", zlib.crc32(keys)))
    box.expect_exact(b"#*OK_\r", timeout=90)
    path = os.path.join(ROOT, "root/rootfs_rarely_rw/hdcp_keys.bin")
    with open(path, "rb") as f:
        if f.read() != keys:
            print("the key file does not hold the keys")
            return 1
    if stat.S_IMODE(os.stat(path).st_mode) != 0o600:
        print("the key file is not owner-only: %o" % stat.S_IMODE(os.stat(path).st_mode))
        return 1
    if keys[:16] in open(os.path.join(ROOT, "station.log"), "rb").read():
        print("key bytes were echoed on the line")
        return 1
    # The console answers on the same output as before the upload.
    command(box, "hdcp_key")
    reply(box, "hdcp_key:ok")

    # The factory reset over a store that cannot delete: the failure only, then the restart.
    command(box, "startfti")
    box.expect_exact(b"#*NVDS_DeleteAllKeys() returns unsuccessfully!\r\n", timeout=TIMEOUT)
    index = box.expect([pexpect.EOF, b"Restored factory settings"], timeout=TIMEOUT)
    if index != 0:
        print("the failed reset was reported as restored")
        return 1
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (pexpect.TIMEOUT, pexpect.EOF) as error:
        print("station: %s" % type(error).__name__)
        sys.exit(1)
