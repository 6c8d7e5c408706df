#!/usr/bin/python3
"""A model of the recording build's event actions over single bookings of the reminder manager,
written from their rules apart from the C++: reads a table on standard input and prints, for
each probe, "<checkBookOnce> <availableActions> <hasConflicts 0|1>".

Input lines (times in UTC seconds):
  now <t>
  tuners <n>
  ready <0|1>                     the DVR module is ready
  booking <service> <start> <end> <event id>
  probe <service> <start> <end> <event id>

Rules: a probe is scheduled when a booking on its service covers its end and starts no later
than it (or has started by now while the probe runs past now), or else follows the same event.
The most bookings at once during the probe counts the probe at its start and at every booking's
start inside it; a probe on the service of a booking it overlaps doubles up and counts one
fewer. It conflicts when the tuners are fewer than that. The booking check answers 1 without a
ready module, 4 for 24 hours or more, 3 once ended, 5 when scheduled, else 8; the actions are 0
without a ready module, 1 when not scheduled, 4 when scheduled, 0x44 when also in conflict."""
import sys

now, tuners, ready = 0, 1, True
bookings, probes = [], []
for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] == "now":
        now = int(words[1])
    elif words[0] == "tuners":
        tuners = int(words[1])
    elif words[0] == "ready":
        ready = words[1] == "1"
    elif words[0] in ("booking", "probe"):
        service, start, end, event = (int(w) for w in words[1:5])
        (bookings if words[0] == "booking" else probes).append((service, start, end, event))


def scheduled(p):
    service, start, end, event = p
    for b in bookings:
        if b[0] == service and b[2] >= end and (b[1] <= start or (b[1] <= now and end > now)):
            return True
    return any(b[0] == service and b[3] == event and event != 0 for b in bookings)


def at_once(p):
    _, start, end, _ = p
    if end <= start:
        return 0
    instants = [start] + sorted(b[1] for b in bookings if start < b[1] < end)
    return max(sum(1 for b in bookings if b[1] <= t < b[2]) + 1 for t in instants)


def doubles_up(p):
    service, start, end, _ = p
    return any(b[0] == service and b[1] < end and b[2] > start for b in bookings)


def conflicts(p):
    return tuners < at_once(p) - (1 if doubles_up(p) else 0)


for p in probes:
    if not ready:
        check, actions = 1, 0
    else:
        if p[2] - p[1] >= 86400:
            check = 4
        elif p[2] < now:
            check = 3
        elif scheduled(p):
            check = 5
        else:
            check = 8
        actions = (0x44 if conflicts(p) else 4) if scheduled(p) else 1
    print(check, actions, 1 if conflicts(p) else 0)
