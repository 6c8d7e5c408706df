#!/usr/bin/env python3
"""The crafted carousel of the entry field's on-air test (tests/receiver/endtoend/MhegEntryFieldOnAirTest.cpp),
encoded by the developers' pyasn1 module with the helpers of crafted_apps.py.

    onair_entry_apps.py TOOLS_DIR OUT_DIR

writes the carousel's tree into OUT_DIR, for tests/support/mheg_carousel.py:
  /a              the boot application: its IsRunning link goes to the scene /s/entry.mhg
  /s/entry.mhg    input register 4 (the digits reach the engine); a numeric entry field of at most
                  three characters (white on dark blue, 300 x 60 at 100, 200), interacting from the
                  start; EntryFieldFull (30) and InteractionCompleted (10) each fire a link
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crafted_apps as c  # noqa: E402  (takes TOOLS_DIR from argv[1])


def files():
    yield 'a', c.application([
        c.link(1, 0, c.ON_RUN, [('transition-to', {'target': ('direct-reference', c.ext(b'/s/entry.mhg', 0)),
                                                   'connection-tag-or-null': ('null', None)})]),
    ])
    yield 's/entry.mhg', c.scene([
        c.visible('entry-field', 1, b'', (300, 60), (100, 200),
                  **{'text-colour': ('absolute-colour', b'\xff\xff\xff\x00'),
                     'background-colour': ('absolute-colour', b'\x00\x00\x80\x00'),
                     'font-attributes': b'plain.36.40.0', 'max-length': 3}),
        c.int_var(2, 0),
        c.link(20, 1, 30, [('add', {'target': c.target(2), 'value': c.integer(1)})]),
        c.link(21, 1, 10, [('add', {'target': c.target(2), 'value': c.integer(100)})]),
    ], register=4, start=[('set-interaction-status', {'target': c.target(1), 'value': c.boolean(True)})])


if __name__ == '__main__':
    c.write(files(), sys.argv[2])
