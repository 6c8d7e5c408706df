#!/usr/bin/env python3
"""The crafted carousel of the interaction-channel stream on-air test
(tests/receiver/endtoend/MhegIcStreamOnAirTest.cpp), encoded by the developers' pyasn1 module with
the helpers of crafted_apps.py.

    onair_icstream_apps.py TOOLS_DIR OUT_DIR STREAM_URL [play|loop|watch|two]

writes the carousel's tree into OUT_DIR, for tests/support/mheg_carousel.py:
  /auth.servers     the server list: the stream's server (its scheme, host and port)
  /a                the boot application: its IsRunning link goes to the scene /s/play.mhg
  /s/play.mhg       stream 1 of STREAM_URL (content hook 15, one pass, video and audio of the
                    default tags); at its start the stream is preloaded, its counter goes to packet 10 and it runs.
                    Links 21, 22 and 24 count ContentAvailable, StreamPlaying and StreamStopped.
The other variants (below) have /a go to a scene of their own instead.
"""
import os
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crafted_apps as c  # noqa: E402  (takes TOOLS_DIR from argv[1])

START_PACKET = 10
CONTENT_AVAILABLE, STREAM_PLAYING, STREAM_STOPPED = 2, 14, 15


def boot(url, scene):
    """The server list (the stream's server: its scheme, host and port) and /a, which goes to the scene."""
    parts = urllib.parse.urlsplit(url)
    yield 'auth.servers', ('%s://%s/\n' % (parts.scheme, parts.netloc)).encode()
    yield 'a', c.application([
        c.link(1, 0, c.ON_RUN, [('transition-to', {'target': ('direct-reference', c.ext(scene, 0)),
                                                   'connection-tag-or-null': ('null', None)})]),
    ])


def count(n):
    return [('add', {'target': c.target(n), 'value': c.integer(1)})]


def ic_stream(n, url, looping):
    """Stream n of the URL (content hook 15) with video n + 1 and audio n + 2 of the default tags."""
    return ('stream', {'object-identifier': c.ref(n), 'initially-active': False, 'content-hook': 15,
                       'original-content': ('referenced-content', {'content-reference': url.encode()}),
                       'multiplex': [('video', {'object-identifier': c.ref(n + 1), 'original-box-size': {'x-length': 720, 'y-length': 576},
                                                'component-tag': -1, 'termination': 1}),
                                     ('audio', {'object-identifier': c.ref(n + 2), 'component-tag': -1})],
                       'looping': looping})


def counted():
    """Links 21, 22 and 24 counting stream 1's ContentAvailable, StreamPlaying and StreamStopped in 11, 12 and 14."""
    return [c.int_var(11, 0), c.int_var(12, 0), c.int_var(14, 0),
            c.link(21, 1, CONTENT_AVAILABLE, count(11)),
            c.link(22, 1, STREAM_PLAYING, count(12)),
            c.link(24, 1, STREAM_STOPPED, count(14))]


def files(url):
    yield from boot(url, b'/s/play.mhg')
    yield 's/play.mhg', c.scene([ic_stream(1, url, 1)] + counted(),
                                start=[('preload', c.target(1)),
                                       ('set-counter-position', {'target': c.target(1), 'value': c.integer(START_PACKET)}),
                                       ('run', c.target(1))])


# The looping variant ("loop" after STREAM_URL): /a goes to /s/loop.mhg, whose stream plays twice
# (looping 2) from packet 10. As it starts playing, link 25 moves the counter to packet 5, before
# what the ring holds, then sets trigger 7 at packet 600, and deactivates itself (once only); the
# trigger counts in 13 (once per pass). It is set only after the move, so that a slow engine's
# late move cannot let the pass from packet 10 reach it first. Links 21, 22 and 24 count as in
# /s/play.mhg.
LOOP_TRIGGER, LOOP_TRIGGER_AT, SEEK_TO = 7, 600, 5
COUNTER_TRIGGER = 16


def loop_files(url):
    yield from boot(url, b'/s/loop.mhg')
    trigger = ('set-counter-trigger', {'target': c.target(1), 'trigger-identifier': c.integer(LOOP_TRIGGER),
                                       'new-counter-value': c.integer(LOOP_TRIGGER_AT)})
    yield 's/loop.mhg', c.scene([ic_stream(1, url, 2), c.int_var(13, 0)] + counted() + [
        c.link(23, 1, COUNTER_TRIGGER, count(13), data=('integer', LOOP_TRIGGER)),
        c.link(25, 1, STREAM_PLAYING, [('set-counter-position', {'target': c.target(1), 'value': c.integer(SEEK_TO)}),
                                       trigger, ('deactivate', c.target(25))]),
    ], start=[('preload', c.target(1)), ('set-counter-position', {'target': c.target(1), 'value': c.integer(START_PACKET)}),
              ('run', c.target(1))])


# The watched variant ("watch"): /a goes to /s/watch.mhg, whose stream (one pass) is prepared,
# set to speed 0 and run, so that it stands paused once started and its fetch fills the ring.
# Red (UserInput 100) sets speed 1, link 26; green (101) stops the stream, link 27.
USER_INPUT, RED, GREEN = 6, 100, 101


def watch_files(url):
    yield from boot(url, b'/s/watch.mhg')
    speed = lambda v: ('set-speed', {'target': c.target(1), 'new-speed': {'numerator': c.integer(v)}})  # noqa: E731
    yield 's/watch.mhg', c.scene([ic_stream(1, url, 1)] + counted() + [
        c.link(26, 0, USER_INPUT, [speed(1)], data=('integer', RED)),
        c.link(27, 0, USER_INPUT, [('stop', c.target(1))], data=('integer', GREEN)),
    ], start=[('preload', c.target(1)), speed(0), ('run', c.target(1))])


# The two-stream variant ("two"): /a goes to /s/two.mhg with two streams of STREAM_URL: stream 1
# loops endlessly (looping 0) and runs at the start; red (UserInput 100) runs stream 5 (one
# pass), which becomes the primary stream and so stops stream 1. Links 21, 22 and 24 count
# stream 1's ContentAvailable, StreamPlaying and StreamStopped, links 32 and 34 stream 5's
# StreamPlaying and StreamStopped.
def two_files(url):
    yield from boot(url, b'/s/two.mhg')
    yield 's/two.mhg', c.scene([ic_stream(1, url, 0), ic_stream(5, url, 1)] + counted() + [
        c.int_var(15, 0), c.int_var(16, 0),
        c.link(32, 5, STREAM_PLAYING, count(15)),
        c.link(34, 5, STREAM_STOPPED, count(16)),
        c.link(26, 0, USER_INPUT, [('run', c.target(5))], data=('integer', RED)),
    ], start=[('run', c.target(1))])

VARIANTS = {'play': files, 'loop': loop_files, 'watch': watch_files, 'two': two_files}

if __name__ == '__main__':
    c.write(VARIANTS[sys.argv[4] if len(sys.argv) > 4 else 'play'](sys.argv[3]), sys.argv[2])
