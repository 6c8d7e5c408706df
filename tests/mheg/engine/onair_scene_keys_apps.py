#!/usr/bin/env python3
"""The crafted carousel of the MHEG scene-keys on-air test (tests/receiver/endtoend/MhegSceneKeysOnAirTest.cpp),
encoded by the developers' pyasn1 module with the helpers of crafted_apps.py.

    onair_scene_keys_apps.py TOOLS_DIR OUT_DIR

writes the carousel's tree into OUT_DIR, for tests/support/mheg_carousel.py:
  /a             the boot application: its IsRunning link goes to the scene /s/one.mhg
  /s/one.mhg     input register 4; rectangle 10 (white border of width 4, red inside, 100 x 50 at
                 61, 40) running, rectangle 11 (yellow border of width 2, magenta inside, 120 x 80 at
                 400, 100) not; red (100) stops 10, green (101) runs 11, blue (103) goes to
                 /s/two.mhg
  /s/two.mhg     input register 4; rectangle 20 (yellow border of width 4, green inside, 160 x 80
                 at 40, 460), no key links: the arrows and the digits reach the engine and no link
                 takes them
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crafted_apps as c  # noqa: E402  (takes TOOLS_DIR from argv[1])


def rectangle(n, box, position, width, line, fill, active=True):
    return ('rectangle', {'object-identifier': c.ref(n), 'initially-active': active,
                          'original-box-size': {'x-length': box[0], 'y-length': box[1]},
                          'original-position': {'x-position': position[0], 'y-position': position[1]},
                          'original-line-width': width,
                          'original-ref-line-colour': ('absolute-colour', line),
                          'original-ref-fill-colour': ('absolute-colour', fill)})


def transition(scene):
    return ('transition-to', {'target': ('direct-reference', c.ext(scene, 0)), 'connection-tag-or-null': ('null', None)})


WHITE, RED, YELLOW, MAGENTA, GREEN = b'\xff\xff\xff\x00', b'\xff\x00\x00\x00', b'\xff\xff\x00\x00', b'\xff\x00\xff\x00', b'\x00\xc0\x00\x00'


def files():
    yield 'a', c.application([c.link(1, 0, c.ON_RUN, [transition(b'/s/one.mhg')])])
    yield 's/one.mhg', c.scene([
        rectangle(10, (100, 50), (61, 40), 4, WHITE, RED),
        rectangle(11, (120, 80), (400, 100), 2, YELLOW, MAGENTA, active=False),
        c.link(1, 0, c.USER_INPUT, [('stop', c.target(10))], data=('integer', 100)),
        c.link(2, 0, c.USER_INPUT, [('run', c.target(11))], data=('integer', 101)),
        c.link(3, 0, c.USER_INPUT, [transition(b'/s/two.mhg')], data=('integer', 103)),
    ], register=4)
    yield 's/two.mhg', c.scene([rectangle(20, (160, 80), (40, 460), 4, YELLOW, GREEN)], register=4)


if __name__ == '__main__':
    c.write(files(), sys.argv[2])
