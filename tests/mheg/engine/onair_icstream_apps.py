#!/usr/bin/env python3
"""The crafted carousel of the interaction-channel stream on-air test
(tests/receiver/endtoend/MhegIcStreamOnAirTest.cpp), encoded by the developers' pyasn1 module with
the helpers of crafted_apps.py.

    onair_icstream_apps.py TOOLS_DIR OUT_DIR STREAM_URL

writes the carousel's tree into OUT_DIR, for tests/support/mheg_carousel.py:
  /auth.servers     the server list: the stream's server (its scheme, host and port)
  /a                the boot application: its IsRunning link goes to the scene /s/play.mhg
  /s/play.mhg       stream 1 of STREAM_URL (content hook 15, one pass, video and audio of the
                    default tags); at its start the stream is preloaded, its counter goes to packet 10 and it runs.
                    Links 21, 22 and 24 count ContentAvailable, StreamPlaying and StreamStopped.
"""
import os
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crafted_apps as c  # noqa: E402  (takes TOOLS_DIR from argv[1])

START_PACKET = 10
CONTENT_AVAILABLE, STREAM_PLAYING, STREAM_STOPPED = 2, 14, 15


def files(url):
    parts = urllib.parse.urlsplit(url)
    yield 'auth.servers', ('%s://%s/\n' % (parts.scheme, parts.netloc)).encode()
    yield 'a', c.application([
        c.link(1, 0, c.ON_RUN, [('transition-to', {'target': ('direct-reference', c.ext(b'/s/play.mhg', 0)),
                                                   'connection-tag-or-null': ('null', None)})]),
    ])
    count = lambda n: [('add', {'target': c.target(n), 'value': c.integer(1)})]  # noqa: E731
    yield 's/play.mhg', c.scene([
        ('stream', {'object-identifier': c.ref(1), 'initially-active': False, 'content-hook': 15,
                    'original-content': ('referenced-content', {'content-reference': url.encode()}),
                    'multiplex': [('video', {'object-identifier': c.ref(2), 'original-box-size': {'x-length': 720, 'y-length': 576},
                                             'component-tag': -1, 'termination': 1}),
                                  ('audio', {'object-identifier': c.ref(3), 'component-tag': -1})],
                    'looping': 1}),
        c.int_var(11, 0), c.int_var(12, 0), c.int_var(14, 0),
        c.link(21, 1, CONTENT_AVAILABLE, count(11)),
        c.link(22, 1, STREAM_PLAYING, count(12)),
        c.link(24, 1, STREAM_STOPPED, count(14)),
    ], start=[('preload', c.target(1)), ('set-counter-position', {'target': c.target(1), 'value': c.integer(START_PACKET)}),
              ('run', c.target(1))])


if __name__ == '__main__':
    c.write(files(sys.argv[3]), sys.argv[2])
