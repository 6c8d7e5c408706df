#!/usr/bin/env python3
"""The crafted carousel of the MHEG engine's on-air test (tests/receiver/endtoend/MhegCarouselOnAirTest.cpp),
encoded by the developers' pyasn1 module with the helpers of crafted_apps.py.

    onair_apps.py TOOLS_DIR OUT_DIR

writes the carousel's tree into OUT_DIR, for tests/support/mheg_carousel.py:
  /a            the boot application: its IsRunning link goes to the scene /s/keys.mhg
  /s/keys.mhg   input register 3; a rectangle (white border of width 4, red inside) and a text
                ("MHEG" in white on green); red (100) stores /a's text in "pst://onair" and stops
                the rectangle, green (101) quits /a, blue (103) launches /reader; yellow (102) and
                cancel have no link
  /reader       reads "pst://onair" into its text and tests it: the TestEvent link on true quits
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crafted_apps as c  # noqa: E402  (takes TOOLS_DIR from argv[1])

STORED = b'stored on air'


def files():
    yield 'a', c.application([
        # Shared: the scene's links use them after the transition.
        c.str_var(1, STORED, shared=True), c.bool_var(2, False, shared=True),
        c.link(3, 0, c.ON_RUN, [('transition-to', {'target': ('direct-reference', c.ext(b'/s/keys.mhg', 0)),
                                                   'connection-tag-or-null': ('null', None)})]),
    ])
    yield 's/keys.mhg', c.scene([
        ('rectangle', {'object-identifier': c.ref(10), 'original-box-size': {'x-length': 100, 'y-length': 50},
                       'original-position': {'x-position': 61, 'y-position': 40}, 'original-line-width': 4,
                       'original-ref-line-colour': ('absolute-colour', b'\xff\xff\xff\x00'),
                       'original-ref-fill-colour': ('absolute-colour', b'\xff\x00\x00\x00')}),
        c.text_obj(11, b'MHEG', box=(200, 40), position=(300, 300),
                   **{'text-colour': ('absolute-colour', b'\xff\xff\xff\x00'),
                      'background-colour': ('absolute-colour', b'\x00\xa0\x00\x00')}),
        c.link(1, 0, c.USER_INPUT, [('store-persistent', {'target': ('direct-reference', c.ext(b'/a', 0)),
                                                           'store-succeeded': c.ext(b'/a', 2),
                                                           'in-variables': [c.ext(b'/a', 1)],
                                                           'out-file-name': c.text(b'pst://onair')}),
                                    ('stop', c.target(10))],
               data=('integer', 100)),
        c.link(2, 0, c.USER_INPUT, [('quit', ('direct-reference', c.ext(b'/a', 0)))], data=('integer', 101)),
        c.link(3, 0, c.USER_INPUT, [('launch', ('direct-reference', c.ext(b'/reader', 0)))], data=('integer', 103)),
    ], register=3)
    yield 'reader', c.application([
        c.str_var(1, b'nothing'), c.bool_var(2, False),
        c.link(3, 0, c.ON_RUN, [
            ('read-persistent', {'target': c.target(0), 'read-succeeded': c.ref(2), 'out-variables': [c.ref(1)],
                                 'in-file-name': c.text(b'pst://onair')}),
            ('test-variable', {'target': c.target(1), 'operator': c.integer(1),
                               'comparison-value': c.value('octetstring', c.text(STORED))}),
        ]),
        c.link(4, 1, c.TEST_EVENT, [('quit', c.target(0))], data=('boolean', True)),
    ])


if __name__ == '__main__':
    c.write(files(), sys.argv[2])
