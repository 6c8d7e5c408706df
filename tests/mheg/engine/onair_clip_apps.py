#!/usr/bin/env python3
"""The crafted carousel of the MHEG audio clip on-air test (tests/receiver/endtoend/MhegClipOnAirTest.cpp),
encoded by the developers' pyasn1 module with the helpers of crafted_apps.py.

    onair_clip_apps.py TOOLS_DIR OUT_DIR CLIP

writes the carousel's tree into OUT_DIR, for tests/support/mheg_carousel.py:
  /a             the boot application: its IsRunning link goes to the scene /s/clip.mhg
  /c/clip.mp2    the file CLIP (an MPEG-1 layer II clip)
  /s/clip.mhg    stream 1, the clip held in memory (content hook 11), played twice (looping 2),
                 with its audio 2; the scene's start runs it; its StreamPlaying adds 1 to
                 variable 10, its StreamStopped 100
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crafted_apps as c  # noqa: E402  (takes TOOLS_DIR from argv[1])

STREAM_PLAYING, STREAM_STOPPED = 14, 15


def files(clip):
    yield 'a', c.application([c.link(1, 0, c.ON_RUN, [('transition-to', {'target': ('direct-reference', c.ext(b'/s/clip.mhg', 0)),
                                                                        'connection-tag-or-null': ('null', None)})])])
    with open(clip, 'rb') as f:
        yield 'c/clip.mp2', f.read()
    yield 's/clip.mhg', c.scene([
        ('stream', {'object-identifier': c.ref(1), 'initially-active': False, 'content-hook': 11,
                    'original-content': ('referenced-content', {'content-reference': b'/c/clip.mp2'}),
                    'multiplex': [('audio', {'object-identifier': c.ref(2), 'component-tag': -1})], 'storage': 1, 'looping': 2}),
        c.int_var(10, 0),
        c.link(20, 0, c.ON_RUN, [('run', c.target(1))]),
        c.link(21, 1, STREAM_PLAYING, [('add', {'target': c.target(10), 'value': c.integer(1)})]),
        c.link(22, 1, STREAM_STOPPED, [('add', {'target': c.target(10), 'value': c.integer(100)})]),
    ], register=4)


if __name__ == '__main__':
    c.write(files(sys.argv[3]), sys.argv[2])
