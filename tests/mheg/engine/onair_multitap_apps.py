#!/usr/bin/env python3
"""The crafted carousel of the multi-tap on-air test (tests/receiver/endtoend/MhegMultitapOnAirTest.cpp),
encoded by the developers' pyasn1 module with the helpers of crafted_apps.py.

    onair_multitap_apps.py TOOLS_DIR OUT_DIR

writes the carousel's tree into OUT_DIR, for tests/support/mheg_carousel.py:
  /a                the boot application: its IsRunning link goes to the scene /s/letters.mhg
  /s/letters.mhg    input register 4 (the digits reach the engine); entry field 1 of input type
                    alpha without a maximum length (white on dark blue, 300 x 60 at 100, 200),
                    interacting from the start. When select ends the interaction
                    (InteractionCompleted, 10), the scene reads the field's text into variable 2
                    and compares it with the octet-string variables 3 ("adbdc", what the keys
                    2 3 2 2 3 2 2 2 type with multi-tap letters) and 4 ("23223222", what they type
                    as digits): the TestEvent of the one that holds it fires link 31 or 32.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crafted_apps as c  # noqa: E402  (takes TOOLS_DIR from argv[1])

ALPHA = 1
INTERACTION_COMPLETED = 10
TEXTS = {3: b'adbdc', 4: b'23223222'}


def files():
    yield 'a', c.application([
        c.link(1, 0, c.ON_RUN, [('transition-to', {'target': ('direct-reference', c.ext(b'/s/letters.mhg', 0)),
                                                   'connection-tag-or-null': ('null', None)})]),
    ])
    compare = [('test-variable', {'target': c.target(n), 'operator': c.integer(1),
                                  'comparison-value': c.value('octetstring', c.indirect(2))}) for n in sorted(TEXTS)]
    yield 's/letters.mhg', c.scene([
        c.visible('entry-field', 1, b'', (300, 60), (100, 200),
                  **{'text-colour': ('absolute-colour', b'\xff\xff\xff\x00'),
                     'background-colour': ('absolute-colour', b'\x00\x00\x80\x00'),
                     'font-attributes': b'plain.36.40.0', 'input-type': ALPHA}),
        c.str_var(2, b''),
        *[c.str_var(n, text) for n, text in sorted(TEXTS.items())],
        c.int_var(7, 0),
        c.link(20, 1, INTERACTION_COMPLETED, [('get-text-data', {'target': c.target(1), 'result': c.ref(2)})] + compare),
        *[c.link(28 + n, n, c.TEST_EVENT, [('add', {'target': c.target(7), 'value': c.integer(1)})], data=('boolean', True))
          for n in sorted(TEXTS)],
    ], register=4, start=[('set-interaction-status', {'target': c.target(1), 'value': c.boolean(True)})])


if __name__ == '__main__':
    c.write(files(), sys.argv[2])
