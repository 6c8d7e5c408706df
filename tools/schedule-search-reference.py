#!/usr/bin/python3
"""The programme guide search's expected results, worked out from a schedule description.

schedule-search-reference.py DESCRIPTION [--as-received] --now UTC [--offset SECONDS]
    --channels ID,ID,... [--one INDEX] --from DAY --until DAY (--name TEXT | --content NIBBLES)

DESCRIPTION is the JSON that `tools/make-demo-broadcast.sh <folder> --search-schedule` writes
beside the schedule's multiplex (search-schedule.json). With --as-received the schedule is the one
a receiver holds once it has taken in the multiplex's EIT: a service's events come in the order
the description gives them (the order of the stream), and one that overlaps an event already held
is not taken in (the same version of the schedule does not replace it), so that no two events held
of a service overlap.

The channels are the searched view's services in view order; --one searches the view's channel at
INDEX alone. The search runs as the results dialog runs it: slices of 20 service-days (10 after the
first whole pass), or all days of the one channel per slice; each day is the local day (its window
starts at the UTC time of local midnight); an event is kept when it matches (its name, with A-Z
lower-cased, holds the text, lower-cased the same way; or its content nibbles equal the genre's),
has not ended, and is accepted (a result of the same service with the same times refuses it;
results of the same service that overlap it are removed); at most 100 are kept; after each slice
the search stops at 100 results, or when the time left (300 s, 180 s again whenever the count
grows) runs out at 10 s per view slice or 20 s per channel slice. Prints the final results ordered
by start, then service name: "start<TAB>service name<TAB>event name" per line.
"""
import argparse
import json
import sys

DAY = 86400


def lower_ascii(text):
    return bytes(b + 32 if 65 <= b <= 90 else b for b in text.encode('utf-8'))


def as_received(events):
    held = []
    for e in events:
        end = e['start'] + e['duration']
        if not any(h['start'] < end and e['start'] < h['start'] + h['duration'] for h in held):
            held.append(e)
    return held


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('description')
    parser.add_argument('--as-received', action='store_true')
    parser.add_argument('--now', type=int, required=True)
    parser.add_argument('--offset', type=int, default=0)
    parser.add_argument('--channels', required=True)
    parser.add_argument('--one', type=int, default=-1)
    parser.add_argument('--from', dest='from_day', type=int, required=True)
    parser.add_argument('--until', type=int, required=True)
    parser.add_argument('--name')
    parser.add_argument('--content', type=int)
    args = parser.parse_args()

    with open(args.description) as f:
        description = json.load(f)
    if args.as_received:
        for s in description['services']:
            s['events'] = as_received(s['events'])
    by_id = {s['id']: s for s in description['services']}
    view = [by_id[int(i)] for i in args.channels.split(',') if i]

    local_now = args.now + args.offset
    local_midnight = local_now - local_now % DAY

    def day_start(day):
        return local_midnight + day * DAY - args.offset

    def matches(event):
        if args.name is not None:
            return lower_ascii(args.name) in lower_ascii(event['name'])
        return event['content'] == args.content

    results = []  # dicts: service index, service name, start, end, name

    def search_service_day(index, start):
        end = start + DAY
        for e in view[index]['events']:
            e_start, e_end = e['start'], e['start'] + e['duration']
            if not (e_start < end and e_end > start):
                continue
            if not matches(e) or e_end < args.now:
                continue
            refused = False
            for r in reversed(list(results)):
                if r['index'] != index:
                    continue
                if r['start'] == e_start and r['end'] == e_end:
                    refused = True
                    break
                if r['start'] < e_end and r['end'] > e_start:
                    results.remove(r)
            if refused:
                continue
            if len(results) < 100:
                results.append({'index': index, 'service': view[index]['name'], 'start': e_start, 'end': e_end, 'name': e['name']})

    state = {'largest': 0, 'left': 300000}

    def go_on(elapsed):
        if len(results) < 100:
            if len(results) > state['largest']:
                state['largest'] = len(results)
                state['left'] = 180000
                return True
            state['left'] -= elapsed
            if state['left'] > 0:
                return True
        return False

    if args.one >= 0:
        while True:
            for day in range(args.from_day, args.until + 1):
                search_service_day(args.one, day_start(day))
            if not go_on(20000):
                break
    elif view:
        day, service, first_pass = args.from_day, 0, False
        while True:
            for _ in range(10 if first_pass else 20):
                search_service_day(service, day_start(day))
                service += 1
                if service < len(view):
                    continue
                service = 0
                day += 1
                if day > args.until:
                    day, first_pass = args.from_day, True
                    break
            if not go_on(10000):
                break

    results.sort(key=lambda r: (r['start'], r['service'].encode('utf-8')))
    for r in results:
        sys.stdout.write('%d\t%s\t%s\n' % (r['start'], r['service'], r['name']))


if __name__ == '__main__':
    main()
