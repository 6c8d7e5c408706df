#!/usr/bin/env python3
"""The crafted carousel of the broadcast stream benchmark in the running receiver
(bench/bench_mheg_stream_run.cpp), encoded by the developers' pyasn1 module with the helpers of
crafted_apps.py.

    onair_stream_apps.py TOOLS_DIR OUT_DIR

writes the carousel's tree into OUT_DIR, for tests/support/mheg_carousel.py:
  /a               the boot application: its IsRunning link goes to the scene /s/stream.mhg
  /s/stream.mhg    input register 4; stream 1 of the current service ("rec://svc/def", not active
                   at first) with its audio 2 and video 3 of component tag -1; red (100) runs the
                   stream (link 20), green (101) stops it (link 21); yellow (102) fires link 22,
                   which only sets variable 10
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crafted_apps as c  # noqa: E402  (takes TOOLS_DIR from argv[1])

RED, GREEN, YELLOW = 100, 101, 102


def files():
    yield 'a', c.application([c.link(1, 0, c.ON_RUN, [('transition-to', {'target': ('direct-reference', c.ext(b'/s/stream.mhg', 0)),
                                                                        'connection-tag-or-null': ('null', None)})])])
    yield 's/stream.mhg', c.scene([
        ('stream', {'object-identifier': c.ref(1), 'initially-active': False, 'content-hook': 10,
                    'original-content': ('referenced-content', {'content-reference': b'rec://svc/def'}),
                    'multiplex': [('audio', {'object-identifier': c.ref(2), 'component-tag': -1}),
                                  ('video', {'object-identifier': c.ref(3), 'original-box-size': {'x-length': 720, 'y-length': 576},
                                             'component-tag': -1})],
                    'storage': 2, 'looping': 1}),
        c.int_var(10, 0),
        c.link(20, 0, c.USER_INPUT, [('run', c.target(1))], data=('integer', RED)),
        c.link(21, 0, c.USER_INPUT, [('stop', c.target(1))], data=('integer', GREEN)),
        c.link(22, 0, c.USER_INPUT, [('set-variable', {'target': c.target(10), 'new-variable-value': c.value('integer', c.integer(1))})],
               data=('integer', YELLOW)),
    ], register=4)


if __name__ == '__main__':
    c.write(files(), sys.argv[2])
