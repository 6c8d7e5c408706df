"""Stand-ins for the hardware and network tools the porting layer runs (fdisk, mke2fs, mkdosfs, the
file system checkers, hdparm, insmod, the UBI and flash tools, the DHCP and link-local address clients, ip,
ntpdate and the box's network scripts, and the telnet service's ps, utelnetd and kill).

Each tool records its call, one line in $QUOLT_ROOT/var/log/standin-tools.log (its name and its
arguments, shell-quoted; for a tool fed on its standard input, " <<< " and that input with \\n for
line ends), then answers as the real tool would from the simulated kernel state under the root
folder (see platform/kernel/plat_block.h):

  proc/partitions, proc/mounts, proc/mtd         the kernel's lists
  dev/<name>/                                    the files of device <name>
  sys/quolt/block/<name>                         device attributes, key=value lines
  sys/quolt/mtd/<n>/state                        flash partition n: erased, ubi or garbage
  sys/quolt/mtd/<n>/damaged                      present: its UBI volume cannot be mounted
  sys/quolt/mtd/<n>/volume_backup/               the files of its UBI volume 0
  sys/quolt/ubi/ubi<d>                           UBI device d is attached; holds its flash partition
  dev/mtd<n>                                     flash partition n's image, when it has one (erased
                                                 bytes are 0xFF; dev/mtdblock<n> links to it)
  sys/quolt/net/dhcp/<interface>                 the lease the simulated DHCP server hands out for the
                                                 interface: KEY=value lines (IPADDR, NETMASK,
                                                 BROADCAST, GATEWAY, DNS, DHCPSID, DHCPSHADDR, ...);
                                                 without it no server answers
  sys/quolt/net/ntp-offset                       the clock offset the NTP pool reports, in seconds;
                                                 without it no NTP server answers
  sys/quolt/net/reachable                        hosts that answer a ping, one a line
  sys/quolt/net/namespace                        the simulated box's network namespace, "net:[...]"

A device path must lie in the root folder's dev/: nothing outside the root folder is touched. The
network stand-ins change no interface, except ip, which runs the system's own ip when it is called
inside the simulated box's network namespace (a namespace a test made and named in
sys/quolt/net/namespace).
A file "sys/quolt/fail/<tool>" makes the tool fail with the exit status it holds.
"""

import os
import random
import re
import shlex
import shutil
import sys

ROOT = os.environ.get("QUOLT_ROOT", "").rstrip("/")


def under_root(path):
    return ROOT + path


def read_text(path):
    try:
        with open(path, "r", encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return None


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = "%s.tmp.%d" % (path, os.getpid())
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, path)


def escape_input(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t")


def record(tool, arguments, fed=None):
    line = shlex.join([tool] + list(arguments))
    if fed is not None:
        line += " <<< " + escape_input(fed)
    log = under_root("/var/log/standin-tools.log")
    os.makedirs(os.path.dirname(log), exist_ok=True)
    with open(log, "a", encoding="utf-8") as f:
        f.write(line + "\n")


def say(text):
    if sys.stdout is not None:
        try:
            sys.stdout.write(text)
            sys.stdout.flush()
        except OSError:
            pass


def complain(text):
    if sys.stderr is not None:
        try:
            sys.stderr.write(text)
            sys.stderr.flush()
        except OSError:
            pass


# Device attributes --------------------------------------------------------------------------

def attribute_path(name):
    return under_root("/sys/quolt/block/" + name)


def attributes(name):
    text = read_text(attribute_path(name))
    if text is None:
        return None
    values = {}
    for line in text.splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            values[key] = value
    return values


def set_attributes(name, **changes):
    values = attributes(name) or {}
    for key, value in changes.items():
        if value is None:
            values.pop(key, None)
        else:
            values[key] = str(value)
    write_text(attribute_path(name), "".join("%s=%s\n" % item for item in values.items()))


def device_name(path):
    """The device name of a path "<root>/dev/<name>", or None."""
    prefix = under_root("/dev/")
    if not path.startswith(prefix):
        return None
    name = path[len(prefix):]
    if not name or "/" in name:
        return None
    return name


def device_present(name):
    values = attributes(name)
    return values is not None and values.get("present") == "1"


def empty_folder(folder):
    if os.path.islink(folder):
        folder = os.path.realpath(folder)
    os.makedirs(folder, exist_ok=True)
    for entry in os.listdir(folder):
        path = os.path.join(folder, entry)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path, ignore_errors=True)
        else:
            try:
                os.unlink(path)
            except OSError:
                pass


def mounts():
    entries = []
    for line in (read_text(under_root("/proc/mounts")) or "").splitlines():
        fields = line.split()
        if len(fields) >= 4:
            unescape = lambda field: re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)), field)
            entries.append((unescape(fields[0]), unescape(fields[1]), fields[2]))
    return entries


def is_mounted(name):
    source = under_root("/dev/" + name)
    return any(entry[0] == source for entry in mounts())


def forced_failure(tool):
    text = read_text(under_root("/sys/quolt/fail/" + tool))
    if text is None:
        return None
    try:
        return int(text.strip() or "1")
    except ValueError:
        return 1


# Partition list -----------------------------------------------------------------------------

PARTITION_HEADER = "major minor  #blocks  name\n\n"


def partition_lines():
    entries = []
    for line in (read_text(under_root("/proc/partitions")) or "").splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[0].isdigit():
            entries.append((int(fields[0]), int(fields[1]), int(fields[2]), fields[3]))
    return entries


def write_partition_lines(entries):
    text = PARTITION_HEADER + "".join("%4d  %7d %10d %s\n" % entry for entry in entries)
    write_text(under_root("/proc/partitions"), text)


# fdisk --------------------------------------------------------------------------------------

class Fdisk:
    def __init__(self, disk, size_kb):
        self.disk = disk
        self.sectors = size_kb * 2
        self.table = {}
        for major, minor, blocks, name in partition_lines():
            match = re.fullmatch(re.escape(disk) + r"(\d+)", name)
            if match:
                number = int(match.group(1))
                values = attributes(name) or {}
                start = int(values.get("start", "0") or 0) or self.first_free()
                self.table[number] = {"start": start, "sectors": blocks * 2, "type": values.get("id", "83"),
                                      "data": int(values.get("data_start", "0") or 0)}
        self.lines = []
        self.changed = False

    def first_free(self):
        end = 2048
        for entry in self.table.values():
            end = max(end, entry["start"] + entry["sectors"])
        return end

    def next_line(self):
        return self.lines.pop(0) if self.lines else None

    def ask_partition(self):
        if len(self.table) == 1:
            number = next(iter(self.table))
            say("Selected partition %d\n" % number)
            return number
        line = self.next_line()
        try:
            return int(line)
        except (TypeError, ValueError):
            say("Value out of range.\n")
            return None

    def print_table(self):
        say("Disk /dev/%s: %d sectors\n" % (self.disk, self.sectors))
        say("Device     Boot Start       End   Sectors Id\n")
        for number in sorted(self.table):
            entry = self.table[number]
            say("/dev/%s%d      %7d %9d %9d %s\n" % (self.disk, number, entry["start"],
                                                    entry["start"] + entry["sectors"] - 1, entry["sectors"],
                                                    entry["type"]))

    def new_partition(self):
        kind = self.next_line()
        if kind not in ("p", ""):
            return
        number_text = self.next_line()
        free = [n for n in range(1, 5) if n not in self.table]
        try:
            number = int(number_text) if number_text else free[0]
        except (ValueError, IndexError):
            say("Value out of range.\n")
            return
        if number in self.table or not 1 <= number <= 4:
            say("Partition %d is already defined.\n" % number)
            return
        first_text = self.next_line()
        first = int(first_text) if first_text else self.first_free()
        last_text = self.next_line()
        if last_text and last_text.startswith("+") and last_text.endswith("K"):
            last = first + int(last_text[1:-1]) * 2 - 1
        elif last_text:
            last = int(last_text)
        else:
            last = self.sectors - 1
        if last >= self.sectors or last < first:
            say("Value out of range.\n")
            return
        self.table[number] = {"start": first, "sectors": last - first + 1, "type": "83", "data": 0}
        self.changed = True
        say("Created a new partition %d of type 'Linux'.\n" % number)

    def expert(self):
        while True:
            command = self.next_line()
            if command is None:
                return False
            if command == "r":
                return True
            if command == "p":
                self.print_table()
            elif command == "b":
                number = self.ask_partition()
                start = self.next_line()
                if number in self.table and start and start.isdigit():
                    self.table[number]["data"] = int(start)
                    self.changed = True
            elif command:
                say("%s: unknown command\n" % command)

    def run(self, script):
        self.lines = script.split("\n")
        while True:
            command = self.next_line()
            if command is None:
                return 0
            if command == "p":
                self.print_table()
            elif command == "d":
                if not self.table:
                    say("No partition is defined yet!\n")
                    continue
                number = self.ask_partition()
                if number in self.table:
                    del self.table[number]
                    self.changed = True
                    say("Partition %d has been deleted.\n" % number)
            elif command == "n":
                self.new_partition()
            elif command == "t":
                number = self.ask_partition()
                code = self.next_line()
                if number in self.table and code:
                    self.table[number]["type"] = code
                    self.changed = True
            elif command == "x":
                if not self.expert():
                    return 0
            elif command == "w":
                self.write()
                say("The partition table has been altered.\n")
                return 0
            elif command == "q":
                return 0
            elif command:
                say("%s: unknown command\n" % command)

    def write(self):
        kept = [entry for entry in partition_lines() if not re.fullmatch(re.escape(self.disk) + r"\d+", entry[3])]
        disk_line = [entry for entry in kept if entry[3] == self.disk]
        major, minor = (disk_line[0][0], disk_line[0][1]) if disk_line else (8, 0)
        for number, entry in sorted(self.table.items()):
            name = "%s%d" % (self.disk, number)
            kept.append((major, minor + number, entry["sectors"] // 2, name))
            values = attributes(name) or {}
            fresh = values.get("start") != str(entry["start"]) or values.get("size_kb") != str(entry["sectors"] // 2)
            os.makedirs(under_root("/dev/" + name), exist_ok=True)
            set_attributes(name, present=1, start=entry["start"], size_kb=entry["sectors"] // 2, id=entry["type"],
                           data_start=entry["data"] or None, type=("none" if fresh else values.get("type", "none")),
                           ro=values.get("ro", "0"))
        for name in os.listdir(under_root("/sys/quolt/block")):
            match = re.fullmatch(re.escape(self.disk) + r"(\d+)", name)
            if match and int(match.group(1)) not in self.table:
                set_attributes(name, present=0)
        write_partition_lines(kept)


def fdisk(arguments):
    script = sys.stdin.read() if sys.stdin is not None else ""
    record("fdisk", arguments, script)
    if not arguments:
        complain("fdisk: bad usage\n")
        return 1
    path = arguments[-1]
    disk = device_name(path)
    line = [entry for entry in partition_lines() if entry[3] == disk] if disk else []
    if not line:
        complain("fdisk: cannot open %s: No such file or directory\n" % path)
        return 1
    failure = forced_failure("fdisk")
    if failure is not None:
        return failure
    return Fdisk(disk, line[0][2]).run(script)


# File system makers and checkers ------------------------------------------------------------

def check_device(tool, path):
    name = device_name(path)
    if name is None or not device_present(name):
        complain("%s: No such file or directory while trying to open %s\n" % (tool, path))
        return None
    return name


def mke2fs(arguments):
    if sys.stdin is not None:
        try:
            sys.stdin.read()
        except OSError:
            pass
    record("mke2fs", arguments)
    inodes = None
    journal = False
    path = None
    items = list(arguments)
    while items:
        item = items.pop(0)
        if item == "-N" and items:
            inodes = int(items.pop(0))
        elif item == "-j":
            journal = True
        elif not item.startswith("-"):
            path = item
    name = check_device("mke2fs", path or "")
    if name is None:
        return 1
    if is_mounted(name):
        complain("%s is mounted; will not make a filesystem here!\n" % path)
        return 1
    failure = forced_failure("mke2fs")
    if failure is not None:
        return failure
    size_kb = int((attributes(name) or {}).get("size_kb", "0") or 0)
    if inodes is None:
        inodes = max(size_kb // 16, 1024)
    empty_folder(under_root("/dev/" + name))
    set_attributes(name, type="ext3" if journal else "ext2", inodes=inodes, ifree=inodes - 11)
    say("Creating filesystem with %d 4k blocks and %d inodes\n" % (size_kb // 4, inodes))
    return 0


def mkdosfs(arguments):
    if sys.stdin is not None:
        try:
            sys.stdin.read()
        except OSError:
            pass
    record("mkdosfs", arguments)
    path = arguments[-1] if arguments else ""
    name = check_device("mkdosfs", path)
    if name is None:
        return 1
    if is_mounted(name):
        complain("mkdosfs: %s contains a mounted filesystem.\n" % path)
        return 1
    failure = forced_failure("mkdosfs")
    if failure is not None:
        return failure
    empty_folder(under_root("/dev/" + name))
    set_attributes(name, type="vfat", inodes=None, ifree=None)
    say("mkfs.fat 4.2\n")
    return 0


def checker(tool, types):
    def run(arguments):
        record(tool, arguments)
        path = arguments[-1] if arguments else ""
        name = check_device(tool, path)
        if name is None:
            return 8
        if (attributes(name) or {}).get("type") not in types:
            complain("%s: Bad magic number in super-block while trying to open %s\n" % (tool, path))
            return 8
        failure = forced_failure(tool)
        if failure is not None:
            return failure
        say("%s: clean\n" % path)
        return 0
    return run


def hdparm(arguments):
    record("hdparm", arguments)
    path = arguments[-1] if arguments else ""
    if check_device("hdparm", path) is None:
        return 2
    say("\n%s:\n issuing standby command\n" % path)
    return 0


# Flash and UBI ------------------------------------------------------------------------------

def insmod(arguments):
    """Loads a kernel module: the module file must lie in the root folder (its path is given with
    the root folder in front, as the porting layer gives every path)."""
    record("insmod", arguments)
    if forced_failure("insmod") is not None:
        return forced_failure("insmod")
    if not arguments:
        complain("Usage: insmod filename [args]\n")
        return 1
    if not arguments[0].startswith(ROOT + "/") or not os.path.isfile(arguments[0]):
        complain("insmod: ERROR: could not load module %s: No such file or directory\n" % arguments[0])
        return 1
    return 0


def mtd_number(path):
    match = re.fullmatch(re.escape(under_root("/dev/mtd")) + r"(\d+)", path or "")
    if not match:
        return None
    number = int(match.group(1))
    listed = any(line.startswith("mtd%d:" % number) for line in (read_text(under_root("/proc/mtd")) or "").splitlines())
    return number if listed else None


def mtd_folder(number):
    return under_root("/sys/quolt/mtd/%d" % number)


def mtd_state(number):
    return (read_text(os.path.join(mtd_folder(number), "state")) or "erased").strip()


def set_mtd_state(number, state):
    write_text(os.path.join(mtd_folder(number), "state"), state + "\n")


def attached_ubi(number):
    folder = under_root("/sys/quolt/ubi")
    if not os.path.isdir(folder):
        return None
    for name in os.listdir(folder):
        if (read_text(os.path.join(folder, name)) or "").strip() == str(number):
            return int(name[3:])
    return None


def volume_folder(number):
    return os.path.join(mtd_folder(number), "volume_backup")


def expose_volume(device, number):
    name = "ubi%d_0" % device
    link = under_root("/dev/" + name)
    os.makedirs(os.path.dirname(link), exist_ok=True)
    if os.path.lexists(link):
        os.unlink(link)
    os.symlink(volume_folder(number), link)
    damaged = os.path.exists(os.path.join(mtd_folder(number), "damaged"))
    set_attributes(name, present=1, type="none" if damaged else "ubifs", ro=0)


def option(arguments, flag):
    if flag in arguments:
        index = arguments.index(flag)
        if index + 1 < len(arguments):
            return arguments[index + 1]
    return None


def ubiattach(arguments):
    record("ubiattach", arguments)
    number = mtd_number(option(arguments, "-p"))
    if number is None:
        complain("ubiattach: error!: cannot get information about \"%s\"\n" % option(arguments, "-p"))
        return 1
    device = int(option(arguments, "-d") or number)
    if attached_ubi(number) is not None:
        complain("ubiattach: error!: cannot attach mtd%d: File exists\n" % number)
        return 1
    if os.path.exists(under_root("/sys/quolt/ubi/ubi%d" % device)):
        complain("ubiattach: error!: UBI device %d already exists\n" % device)
        return 1
    if mtd_state(number) == "garbage":
        complain("ubiattach: error!: cannot attach mtd%d: Invalid argument\n" % number)
        return 1
    if mtd_state(number) == "erased":
        set_mtd_state(number, "ubi")
    write_text(under_root("/sys/quolt/ubi/ubi%d" % device), "%d\n" % number)
    if os.path.isdir(volume_folder(number)):
        expose_volume(device, number)
    say("UBI device number %d, total 1024 LEBs\n" % device)
    return 0


def ubidetach(arguments):
    record("ubidetach", arguments)
    number = mtd_number(option(arguments, "-p"))
    device = attached_ubi(number) if number is not None else None
    if device is None:
        complain("ubidetach: error!: cannot detach \"%s\"\n" % option(arguments, "-p"))
        return 1
    name = "ubi%d_0" % device
    if is_mounted(name):
        complain("ubidetach: error!: cannot detach mtd%d: Device or resource busy\n" % number)
        return 1
    link = under_root("/dev/" + name)
    if os.path.lexists(link):
        os.unlink(link)
    if attributes(name) is not None:
        set_attributes(name, present=0)
    os.unlink(under_root("/sys/quolt/ubi/ubi%d" % device))
    return 0


def flash_erase(arguments):
    record("flash_erase", arguments)
    number = mtd_number(arguments[0] if arguments else "")
    if number is None:
        complain("flash_erase: error!: %s: No such file or directory\n" % (arguments[0] if arguments else ""))
        return 1
    if attached_ubi(number) is not None:
        complain("flash_erase: error!: %s: Device or resource busy\n" % arguments[0])
        return 1
    shutil.rmtree(volume_folder(number), ignore_errors=True)
    damaged = os.path.join(mtd_folder(number), "damaged")
    if os.path.exists(damaged):
        os.unlink(damaged)
    set_mtd_state(number, "erased")
    image = under_root("/dev/mtd%d" % number)
    if os.path.isfile(image):
        size = os.path.getsize(image)
        with open(image, "r+b") as f:
            for start in range(0, size, 65536):
                f.write(b"\xff" * min(65536, size - start))
    return 0


PAGE_SIZE = 2048


def nandwrite(arguments):
    """nandwrite [-p] [-m] [-q] <device> <input>: writes the input at the start of the flash
    partition. Flash programming only clears bits, so a page that was not erased ends up as the
    AND of old and new bytes, as on a real NAND chip."""
    record("nandwrite", arguments)
    words = [item for item in arguments if not item.startswith("-")]
    pad = any(item.startswith("-") and "p" in item for item in arguments)
    if len(words) != 2:
        complain("nandwrite: error!: usage: nandwrite [-pmq] <device> <input>\n")
        return 1
    number = mtd_number(words[0])
    if number is None:
        complain("nandwrite: error!: %s: No such file or directory\n" % words[0])
        return 1
    try:
        with open(words[1], "rb") as f:
            data = f.read()
    except OSError:
        complain("nandwrite: error!: %s: No such file or directory\n" % words[1])
        return 1
    failure = forced_failure("nandwrite")
    if failure is not None:
        return failure
    if pad and len(data) % PAGE_SIZE:
        data += b"\xff" * (PAGE_SIZE - len(data) % PAGE_SIZE)
    image = under_root("/dev/mtd%d" % number)
    if os.path.isfile(image):
        if len(data) > os.path.getsize(image):
            complain("nandwrite: error!: Input file does not fit into device\n")
            return 1
        with open(image, "r+b") as f:
            old = f.read(len(data))
            f.seek(0)
            length = min(len(old), len(data))
            if old[:length].count(b"\xff") == length:
                # Erased pages take the new bytes as they are (the usual case; byte by byte it
                # took seconds for an image of tens of megabytes).
                f.write(data[:length])
            else:
                merged = int.from_bytes(old[:length], "big") & int.from_bytes(data[:length], "big")
                f.write(merged.to_bytes(length, "big"))
    set_mtd_state(number, "garbage")
    return 0


def ubiformat(arguments):
    record("ubiformat", arguments)
    number = mtd_number(arguments[0] if arguments else "")
    if number is None or attached_ubi(number) is not None:
        complain("ubiformat: error!: cannot format %s\n" % (arguments[0] if arguments else ""))
        return 1
    shutil.rmtree(volume_folder(number), ignore_errors=True)
    damaged = os.path.join(mtd_folder(number), "damaged")
    if os.path.exists(damaged):
        os.unlink(damaged)
    set_mtd_state(number, "ubi")
    return 0


def ubimkvol(arguments):
    record("ubimkvol", arguments)
    match = re.fullmatch(re.escape(under_root("/dev/ubi")) + r"(\d+)", arguments[0] if arguments else "")
    device = int(match.group(1)) if match else None
    text = read_text(under_root("/sys/quolt/ubi/ubi%d" % device)) if device is not None else None
    if text is None:
        complain("ubimkvol: error!: cannot get information about UBI device\n")
        return 1
    number = int(text.strip())
    if os.path.isdir(volume_folder(number)):
        complain("ubimkvol: error!: cannot create volume 0: File exists\n")
        return 1
    os.makedirs(volume_folder(number))
    expose_volume(device, number)
    say("Volume ID 0, size 1000 LEBs, name \"%s\"\n" % option(arguments, "-N"))
    return 0


# Network clients and scripts -----------------------------------------------------------------

def box_network_namespace():
    """True inside the simulated box's network namespace: the one named in
    sys/quolt/net/namespace ("net:[...]", as /proc/self/ns/net shows it)."""
    named = (read_text(under_root("/sys/quolt/net/namespace")) or "").strip()
    try:
        return bool(named) and os.readlink("/proc/self/ns/net") == named
    except OSError:
        return False


def system_tool(name):
    """The system's own tool of that name on PATH, passing over this folder of stand-ins."""
    ours = os.path.dirname(os.path.realpath(sys.argv[0]))
    for folder in os.environ.get("PATH", "").split(os.pathsep) + ["/usr/sbin", "/sbin", "/usr/bin", "/bin"]:
        candidate = os.path.join(folder, name)
        if folder and os.path.realpath(folder) != ours and os.access(candidate, os.X_OK):
            return candidate
    return None


def ip(arguments):
    record("ip", arguments)
    failure = forced_failure("ip")
    if failure is not None:
        return failure
    if not box_network_namespace():
        return 0
    real = system_tool("ip")
    if real is None:
        complain("ip: the system's ip is missing\n")
        return 1
    os.execv(real, [real] + list(arguments))


def lease(interface):
    text = read_text(under_root("/sys/quolt/net/dhcp/" + interface))
    if text is None:
        return None
    values = {}
    for line in text.splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            values[key.strip()] = value.strip()
    return values


def dhcpcd(arguments):
    """dhcpcd -t <seconds> -L <folder> -c <script> -T <interface> -h <host name>: in test mode it
    fetches a lease and writes it to <folder>/dhcpcd-<interface>.info, configuring nothing. Like the
    real client it leaves a process behind, whose id is in <folder>/dhcpcd-<interface>.pid."""
    record("dhcpcd", arguments)
    folder = "/var/lib/dhcpcd"
    interface = None
    items = list(arguments)
    while items:
        item = items.pop(0)
        if item in ("-t", "-c", "-h") and items:
            items.pop(0)
        elif item == "-L" and items:
            folder = items.pop(0)
        elif not item.startswith("-"):
            interface = item
    if interface is None:
        complain("dhcpcd: no interface given\n")
        return 1
    failure = forced_failure("dhcpcd")
    if failure is not None:
        complain("dhcpcd[%d]: %s: timed out\n" % (os.getpid(), interface))
        return failure
    values = lease(interface)
    if values is None:
        complain("dhcpcd[%d]: %s: timed out\n" % (os.getpid(), interface))
        return 1
    write_text(os.path.join(folder, "dhcpcd-%s.info" % interface),
               "".join("%s=%s\n" % item for item in values.items()) + "INTERFACE=%s\n" % interface)
    child = os.fork()
    if child == 0:
        # The client left behind: it waits to be killed, for half a minute at most.
        os.setsid()
        import time
        time.sleep(30)
        os._exit(0)
    write_text(os.path.join(folder, "dhcpcd-%s.pid" % interface), "%d\n" % child)
    return 0


def check_dhcps(arguments):
    """check_dhcps <server id> <server hardware address> <interface>: 0 while the DHCP server
    that gave the lease still serves the interface, else 1."""
    record("check_dhcps", arguments)
    failure = forced_failure("check_dhcps")
    if failure is not None:
        return failure
    if len(arguments) != 3:
        return 1
    values = lease(arguments[2]) or {}
    same = values.get("DHCPSID", "") == arguments[0] and values.get("DHCPSHADDR", "") == arguments[1]
    return 0 if same else 1


def avahi_autoipd(arguments):
    record("avahi-autoipd", arguments)
    return forced_failure("avahi-autoipd") or 0


def net_start(arguments):
    record("net-start", arguments)
    return forced_failure("net-start") or 0


def iceinternetping(arguments):
    """iceinternetping <host> <count>: 0 when the host answers (it is listed in
    sys/quolt/net/reachable), else 1."""
    record("iceinternetping", arguments)
    failure = forced_failure("iceinternetping")
    if failure is not None:
        return failure
    hosts = (read_text(under_root("/sys/quolt/net/reachable")) or "").split()
    if arguments and arguments[0] in hosts:
        say("PING %s: %s packets transmitted, %s received\n" % (arguments[0], arguments[-1], arguments[-1]))
        return 0
    complain("ping: %s: no answer\n" % (arguments[0] if arguments else ""))
    return 1


def ntpdate(arguments):
    """ntpdate -q <server>: asks the server for the clock offset without setting the clock."""
    record("ntpdate", arguments)
    stamp = "14 Dec 10:00:00"
    offset = (read_text(under_root("/sys/quolt/net/ntp-offset")) or "").strip()
    if forced_failure("ntpdate") is not None or not offset:
        say("%s ntpdate[%d]: no server suitable for synchronization found\n" % (stamp, os.getpid()))
        return 1
    say("server 192.0.2.123, stratum 2, offset %s, delay 0.02571\n" % offset)
    say("%s ntpdate[%d]: adjust time server 192.0.2.123 offset %s sec\n" % (stamp, os.getpid(), offset))
    return 0


# The simulated box's own files ---------------------------------------------------------------

def environment_record(name, value):
    text = ("%s=%s" % (name, value)).encode()
    return bytes([1, len(text) + 1, 0]) + text


def make_image(number, name, size, contents=b""):
    lines = [line for line in (read_text(under_root("/proc/mtd")) or "dev:    size   erasesize  name\n").splitlines()
             if not line.startswith("mtd%d:" % number)]
    lines.append('mtd%d: %08x 00020000 "%s"' % (number, size, name))
    write_text(under_root("/proc/mtd"), "\n".join(lines) + "\n")
    image = under_root("/dev/mtd%d" % number)
    if not os.path.exists(image):
        data = bytearray(b"\xff" * size)
        data[:len(contents)] = contents
        os.makedirs(os.path.dirname(image), exist_ok=True)
        with open(image, "wb") as f:
            f.write(data)
    block = under_root("/dev/mtdblock%d" % number)
    if os.path.lexists(block):
        os.unlink(block)
    os.symlink("mtd%d" % number, block)


def give_hdcp_keys():
    """The HDCP keys a factory station gives a box (root/rootfs_rarely_rw/hdcp_keys.bin, owner-only),
    where it has none: a key selection vector of twenty 1 bits and forty device keys, drawn at
    random for this root folder (no two boxes share them), as the transmitter takes them."""
    path = under_root("/root/rootfs_rarely_rw/hdcp_keys.bin")
    if os.path.exists(path):
        return
    ksv = 0
    for bit in random.SystemRandom().sample(range(40), 20):
        ksv |= 1 << bit
    keys = os.urandom(40 * 28)
    while not any(keys):
        keys = os.urandom(40 * 28)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(descriptor, "wb") as f:
        f.write(ksv.to_bytes(5, "big") + bytes(3) + keys)


def quolt_box(arguments):
    """quolt-box prepare [--hdcp-keys]: gives the root folder the box's flash partitions (loader,
    the image partition, nvram with the boot loader's environment, oadflag, backup), its network
    files (eth0's carrier and address: a MAC address of the box's own, made once), the
    platform's folder where deep standby writes the halt mode, the USB input drivers'
    modules and the mouse device /dev/mice (a FIFO), where they are missing; with
    --hdcp-keys also the HDCP keys of a box made in the factory (tools/run-receiver.sh: the picture
    reaches an HDCP-protected HDMI set)."""
    if arguments not in (["prepare"], ["prepare", "--hdcp-keys"]):
        complain("usage: quolt-box prepare [--hdcp-keys]\n")
        return 2
    if arguments[1:] == ["--hdcp-keys"]:
        give_hdcp_keys()
    net = under_root("/sys/class/net/eth0")
    address = os.path.join(net, "address")
    if os.path.exists(address):
        with open(address) as text:
            mac = text.read().strip()
    else:
        # Each simulated box has a MAC address of its own (its recordings' key is made from it):
        # a locally administered unicast address, random past its first octet.
        mac = ":".join(["02"] + ["%02x" % octet for octet in os.urandom(5)])
    if not os.path.exists(under_root("/proc/mtd")):
        loader = bytearray(b"\xff" * 0x20000)
        loader[0x1FFF8:0x20000] = b"QLT-1.07"
        make_image(0, "loader", 0x100000, bytes(loader))
        make_image(1, "kernel", 0x2600000)
        environment = (environment_record("ETH0_HWADDR", mac) + environment_record("BOOT_DEVICE", "flash0.kernel") +
                       environment_record("STARTUP", "boot -z -elf flash0.kernel:") + b"\x00")
        make_image(2, "nvram", 0x20000, environment)
        make_image(3, "oadflag", 0x20000)
        make_image(4, "backup", 0x800000)
    os.makedirs(net, exist_ok=True)
    if not os.path.exists(os.path.join(net, "carrier")):
        write_text(os.path.join(net, "carrier"), "1\n")
    if not os.path.exists(address):
        write_text(address, mac + "\n")
    os.makedirs(under_root("/sys/devices/platform/brcmstb"), exist_ok=True)
    # The USB input drivers insmod loads, and the kernel's combined mouse device: a FIFO the
    # simulated mouse (a test, or a person) writes three-byte packets into.
    for module in ("hid.ko", "usbhid.ko"):
        path = under_root("/lib/modules/" + module)
        if not os.path.exists(path):
            write_text(path, "simulated kernel module\n")
    mice = under_root("/dev/mice")
    if not os.path.exists(mice):
        os.makedirs(os.path.dirname(mice), exist_ok=True)
        os.mkfifo(mice, 0o600)
    return 0


# Plugging simulated USB sticks by hand ------------------------------------------------------

def quolt_usb(arguments):
    """quolt-usb plug <disk> [--read-only] [<folder>...]: plugs in the disk ("sdb") with one FAT
    partition per folder (its files are the folder's), or one partition of its own without
    folders; --read-only write-protects it (a mount for writing fails with EROFS).
    quolt-usb unplug <disk>: pulls it out; its files stay for the next plug."""
    read_only = "--read-only" in arguments[2:]
    arguments = arguments[:2] + [a for a in arguments[2:] if a != "--read-only"]
    if len(arguments) < 2 or arguments[0] not in ("plug", "unplug") or not re.fullmatch(r"sd[a-z]", arguments[1]):
        complain("usage: quolt-usb plug <disk> [--read-only] [<folder>...] | quolt-usb unplug <disk>\n")
        return 2
    disk = arguments[1]
    entries = [entry for entry in partition_lines() if not entry[3].startswith(disk)]
    if arguments[0] == "unplug":
        for entry in partition_lines():
            if entry[3].startswith(disk) and attributes(entry[3]) is not None:
                set_attributes(entry[3], present=0)
        write_partition_lines(entries)
        return 0
    folders = arguments[2:] or [None]
    minor = (ord(disk[2]) - ord("a")) * 16
    size_kb = 1048576
    entries.append((8, minor, size_kb * len(folders), disk))
    os.makedirs(under_root("/dev/" + disk), exist_ok=True)
    set_attributes(disk, present=1, type="none", ro=1 if read_only else 0)
    for number, folder in enumerate(folders, start=1):
        name = "%s%d" % (disk, number)
        device = under_root("/dev/" + name)
        if folder is not None:
            if os.path.lexists(device):
                os.unlink(device)
            os.symlink(os.path.abspath(folder), device)
        else:
            os.makedirs(device, exist_ok=True)
        entries.append((8, minor + number, size_kb, name))
        set_attributes(name, present=1, type="vfat", ro=1 if read_only else 0, size_kb=size_kb)
    write_partition_lines(entries)
    return 0


# The telnet service --------------------------------------------------------------------------
# utelnetd -d "starts" the service: its process number is kept in sys/quolt/telnet/utelnetd.
# ps -ef lists it (busybox layout: the number from column 1, the command from column 33) and the
# grep that looks for it; kill ends it. kill ends nothing else: no real process is ever signalled.

TELNET_PID = 4242
GREP_PID = 4343


def telnet_state():
    return under_root("/sys/quolt/telnet/utelnetd")


def ps_line(pid, command):
    return (" %d" % pid).ljust(33) + command + "\n"


def ps(arguments):
    record("ps", arguments)
    if arguments != ["-ef"]:
        complain("ps: stand-in tool: only -ef is answered\n")
        return 1
    text = ps_line(1, "init")
    if read_text(telnet_state()) is not None:
        text += ps_line(TELNET_PID, "utelnetd -d")
    text += ps_line(GREP_PID, "grep utelnetd")
    say(text)
    return 0


def utelnetd(arguments):
    record("utelnetd", arguments)
    if forced_failure("utelnetd"):
        return forced_failure("utelnetd")
    write_text(telnet_state(), "%d\n" % TELNET_PID)
    return 0


def kill(arguments):
    record("kill", arguments)
    state = read_text(telnet_state())
    if arguments == [str(TELNET_PID)] and state is not None:
        os.remove(telnet_state())
        return 0
    complain("kill: stand-in tool: no such process\n")
    return 1


TOOLS = {
    "fdisk": fdisk,
    "mke2fs": mke2fs,
    "mkdosfs": mkdosfs,
    "dosfsck": checker("dosfsck", ("vfat",)),
    "fsck.ext2": checker("fsck.ext2", ("ext2", "ext3")),
    "fsck.ext3": checker("fsck.ext3", ("ext2", "ext3")),
    "hdparm": hdparm,
    "insmod": insmod,
    "ubiattach": ubiattach,
    "ubidetach": ubidetach,
    "flash_erase": flash_erase,
    "ubiformat": ubiformat,
    "ubimkvol": ubimkvol,
    "quolt-usb": quolt_usb,
    "nandwrite": nandwrite,
    "ip": ip,
    "dhcpcd": dhcpcd,
    "check_dhcps": check_dhcps,
    "avahi-autoipd": avahi_autoipd,
    "net-start": net_start,
    "iceinternetping": iceinternetping,
    "ntpdate": ntpdate,
    "quolt-box": quolt_box,
    "ps": ps,
    "utelnetd": utelnetd,
    "kill": kill,
}


def main(tool, argv):
    if not ROOT:
        complain("%s: stand-in tool: QUOLT_ROOT is not set, nothing done\n" % tool)
        return 1
    return TOOLS[tool](argv[1:])
