#!/usr/bin/python3
"""Reads a preferences block (persistent block 100) with struct, as docs/preferences.md lays it
out, and prints one "name=value" line per field. Exits 1 for a block of the wrong size or magic."""
import struct
import sys

FIELDS = [
    # (name, struct format, offset)
    ("country", "<I", 4), ("menuLock", "B", 8), ("guidanceMode", "B", 9), ("favouriteMode", "B", 10),
    ("favouritesList", "B", 11), ("channelListType", "B", 12), ("epgFavourites", "B", 13),
    ("pin", "4s", 14), ("tvAspectRatio", "B", 18), ("videoConversion", "B", 19), ("scartMode", "B", 20),
    ("vcrScartMode", "B", 21), ("lowPower", "B", 23), ("autoStandby", "B", 24), ("autoUpgradeSearch", "B", 25),
    ("movieDatabase", "B", 26), ("scanEncrypted", "B", 27), ("cookie", "B", 28), ("activeAntenna", "B", 29),
    ("synopsis", "B", 30), ("timezoneOverride", "B", 31), ("timezoneOffset", "<i", 32),
    ("audioLanguage", "4s", 36), ("subtitleLanguage", "4s", 40), ("menuLanguage", "4s", 44),
    ("textLanguage", "4s", 48), ("volume", "B", 52), ("muted", "B", 53), ("ac3", "B", 54),
    ("spdifType", "B", 55), ("hdmiAudioType", "B", 56), ("adOn", "B", 57), ("adVolume", "b", 58),
    ("spdifDelay", "<i", 60), ("adLanguage", "4s", 64), ("currentService", "<i", 68),
    ("regionPresent", "B", 72), ("regionDepth", "B", 73), ("regionPrimary", "B", 74),
    ("regionSecondary", "B", 75), ("regionTertiary", "<H", 76), ("regionCountry", "<I", 80),
    ("hdmiResolution", "<I", 84), ("previousService", "<i", 88), ("timersSortType", "B", 22),
    ("customerIdStored", "B", 59), ("customerId", "<I", 92),
    # Recording settings: byte 180 is 1 once they are stored.
    ("dvrStored", "B", 180), ("discardUnplayed", "B", 181), ("standbyRecording", "B", 182),
    ("playListSynopsis", "B", 183), ("timersSynopsis", "B", 184), ("conflictSynopsis", "B", 185), ("playListPrimarySort", "B", 186), ("playListSecondarySort", "B", 187),
    ("startEarly", "<i", 188), ("endLate", "<i", 192), ("watershedFrom", "<i", 196), ("watershedTo", "<i", 200),
    ("maxTimeshift", "<i", 204), ("recordType", "<i", 208), ("discardType", "<i", 212), ("hdRecording", "<i", 216),
    ("lastPlayedNumber", "<i", 220), ("lastPlayedTime", "<I", 224),
    # The viewer's parental rating: 0 none, or a minimum age of 4 to 18.
    ("parentalRating", "B", 228),
]
DVR_OFFSET, DVR_END = 180, 229

# Each network device's settings: a configuration, then six addresses (first octet lowest).
NETWORK_OFFSET, NETWORK_SIZE, NETWORK_DEVICES = 96, 28, 3
ADDRESSES = ["ip", "mask", "gateway", "broadcast", "dns1", "dns2"]


def main():
    data = open(sys.argv[1], "rb").read()
    if len(data) != 308 or struct.unpack_from("<I", data, 0)[0] != 0x6AC00223:
        print("bad block", len(data))
        return 1
    with open(sys.argv[2], "w") as out:
        for name, fmt, offset in FIELDS:
            value = struct.unpack_from(fmt, data, offset)[0]
            if isinstance(value, bytes):
                value = value.rstrip(b"\0").decode("ascii")
            out.write("%s=%s\n" % (name, value))
        for device in range(NETWORK_DEVICES):
            base = NETWORK_OFFSET + device * NETWORK_SIZE
            out.write("ip%dConfiguration=%d\n" % (device, struct.unpack_from("<I", data, base)[0]))
            for index, name in enumerate(ADDRESSES):
                address = data[base + 4 + 4 * index:base + 8 + 4 * index]
                out.write("ip%d%s=%s\n" % (device, name.capitalize(), ".".join(str(b) for b in address)))
        end = NETWORK_OFFSET + NETWORK_DEVICES * NETWORK_SIZE
        reserved = data[end:DVR_OFFSET] + data[DVR_END:]
        out.write("reservedZero=%d\n" % int(all(b == 0 for b in reserved)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
