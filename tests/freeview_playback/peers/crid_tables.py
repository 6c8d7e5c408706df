#!/usr/bin/python3
"""A model of the CRID location tables: the hash of CRID texts and the grouping of broadcasts.

Reads events, one per line, in delivery order: "sid eid start duration programme series" (each
CRID "-" when absent; relative CRIDs take the authority given on the command line), and prints
the tables in the data source's description format. CRIDs are read from the broadcast lower-cased.

    crid_tables.py AUTHORITY ONID TSID EVENTS OUTPUT
"""
import sys
import time


def crid_hash(text, seed):
    h = seed & 0xFFFFFFFF
    for b in text.encode('latin-1'):
        if 65 <= b <= 90:
            b += 32
        if b >= 128:
            b -= 256
        h = (h * 65599 + b) & 0xFFFFFFFF
    if h >= 2 ** 31:
        h -= 2 ** 32
    return h if h == -2 ** 31 else abs(h)


def url(onid, tsid, sid, eid, start, duration):
    t = time.gmtime(start)
    return 'dvb://%04X.%04X.%04X;%04X@%u-%02u-%02uT%02u:%02u:%02uZ--PT%02uH%02uM%02uS' % (
        onid, tsid, sid, eid, t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
        duration // 3600, duration // 60 % 60, duration % 60)


def main():
    authority, onid, tsid, events_path, output_path = sys.argv[1], int(sys.argv[2], 0), int(sys.argv[3], 0), sys.argv[4], sys.argv[5]
    authorities = {}   # folded name -> first spelling
    programmes = {}    # (authority, folded path) -> entry
    series = {}

    def authority_of(name):
        return authorities.setdefault(name.lower(), name)

    def split(text, default_authority):
        if text.startswith('crid://') and '/' in text[7:]:
            slash = text.index('/', 7)
            return authority_of(text[7:slash]), text[slash:]
        return default_authority, text

    for line in open(events_path):
        sid, eid, start, duration, pcrid, scrid = line.split()
        sid, eid, start, duration = int(sid, 0), int(eid), int(start), int(duration)
        # The descriptor reader hands the CRIDs over lower-cased (IMIs included).
        pcrid, scrid = pcrid.lower(), scrid.lower()
        loc = (sid, eid, start, duration)
        auth = authority_of(authority)
        if pcrid == '-':
            pcrid = 'crid://' + auth + '/' + url(onid, tsid, sid, eid, start, duration)
        imi = ''
        if '#' in pcrid:
            pcrid, imi = pcrid.split('#', 1)
        a, path = split(pcrid, auth)
        key = (a.lower(), path.lower())
        if key not in programmes:
            programmes[key] = {'hash': crid_hash(path, crid_hash(a, 0)), 'authority': a, 'path': path,
                               'expiry': start + duration + 7200, 'locations': []}
        entry = programmes[key]
        low, high = start - 10800, start + duration + 10800
        matches, known = [], False
        for i, (limi, locs) in enumerate(entry['locations']):
            if limi != imi or not locs:
                continue
            if not (locs[0][2] < high and locs[-1][2] + locs[-1][3] > low):
                continue
            if any(l[0] == sid and (l[1] == eid) for l in locs):
                known = True
                break
            if imi:
                matches.append(i)
        if not known:
            locations = entry['locations']
            if not matches:
                locations.append([imi, [loc]])
            elif len(matches) == 1:
                locations[matches[0]][1].append(loc)
                locations[matches[0]][1].sort(key=lambda l: l[2])
            elif len(matches) == 2:
                first, second = locations[matches[0]], locations[matches[1]]
                first[1].extend([loc] + second[1])
                first[1].sort(key=lambda l: l[2])
                del locations[matches[1]]
        if scrid != '-':
            sa, spath = split(scrid, auth)
            skey = (sa.lower(), spath.lower())
            if skey not in series:
                series[skey] = {'hash': crid_hash(spath, crid_hash(sa, 0)), 'authority': sa, 'path': spath, 'programmes': []}
            if key not in series[skey]['programmes']:
                series[skey]['programmes'].append(key)

    lines = []
    for p in programmes.values():
        text = 'P %d %s %s %d' % (p['hash'], p['authority'], p['path'], p['expiry'])
        for imi, locs in p['locations']:
            text += '\n  L ' + (imi or '-')
            for l in locs:
                text += ' ' + url(onid, tsid, *l)
        lines.append(text)
    for s in series.values():
        lines.append('S %d %s %s:' % (s['hash'], s['authority'], s['path']) +
                     ''.join(' %d' % programmes[k]['hash'] for k in s['programmes']))
    with open(output_path, 'w') as out:
        for text in sorted(lines, key=lambda t: t.encode('latin-1')):
            out.write(text + '\n')


if __name__ == '__main__':
    main()
