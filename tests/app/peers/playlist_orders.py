#!/usr/bin/python3
"""The recordings library's nine orders, sorted by python: reads records of tab-separated "id name
start duration recording watched episodes" (one a line) from a file and prints "<order>/<secondary>=<ids>" for
every order and the secondary orders given. Recordings in progress go first under every order;
"Unviewed first" and "Viewed first" break ties by the secondary order; names compare byte by
byte. Under "Series" (order 1) the recordings of one name are first grouped under one head row,
the newest's (one in progress is never folded into another's, but heads its own), which counts
them as its episodes."""
import sys


def keyed(order, r):
    rec_id, name, start, duration, rec, watched, episodes = r
    if order == 0:
        return (name, start)
    if order == 1:
        return (0 if episodes >= 2 else 1, -start)
    if order == 2:
        return None  # name descending, equal names by start ascending: two stable passes
    if order == 3:
        return (start,)
    if order == 4:
        return (-start,)
    if order == 5:
        return (duration,)
    if order == 6:
        return (-duration,)
    raise ValueError(order)


def sort_by(order, records):
    if order == 2:
        out = sorted(records, key=lambda r: r[2])
        return sorted(out, key=lambda r: r[1], reverse=True)
    return sorted(records, key=lambda r: keyed(order, r))


def grouped(records):
    newest = sorted(records, key=lambda r: -r[2])
    taken = set()
    heads = []
    for head in newest:
        if head[0] in taken:
            continue
        count = 1
        for other in newest:
            if other is head or other[1] != head[1] or other[4] or other[0] in taken:
                continue
            taken.add(other[0])
            count += 1
        taken.add(head[0])
        heads.append(head[:6] + (count,))
    return heads


def ordered(order, secondary, records):
    if order == 1:
        out = sort_by(1, grouped(records))
    elif order in (7, 8):
        out = sort_by(secondary, records)
        out = sorted(out, key=lambda r: (r[5] if order == 7 else 1 - r[5]))
    else:
        out = sort_by(order, records)
    return sorted(out, key=lambda r: 0 if r[4] else 1)


def main():
    records = []
    for line in open(sys.argv[1], 'rb'):
        f = line.rstrip(b'\n').split(b'\t')
        records.append((int(f[0]), f[1], int(f[2]), int(f[3]), int(f[4]), int(f[5]), int(f[6])))
    for secondary in (int(s) for s in sys.argv[2:]):
        for order in range(9):
            print('%d/%d=%s' % (order, secondary, ' '.join(str(r[0]) for r in ordered(order, secondary, records))))


if __name__ == '__main__':
    main()
