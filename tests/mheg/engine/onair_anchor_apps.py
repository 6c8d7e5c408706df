#!/usr/bin/env python3
"""The crafted carousel of the anchors-and-slider on-air test
(tests/receiver/endtoend/MhegAnchorsOnAirTest.cpp), encoded by the developers' pyasn1 module with
the helpers of crafted_apps.py.

    onair_anchor_apps.py TOOLS_DIR OUT_DIR

writes the carousel's tree into OUT_DIR, for tests/support/mheg_carousel.py:
  /a                the boot application: its IsRunning link goes to the scene /s/anchors.mhg
  /s/anchors.mhg    input register 4; hypertext 1 with two anchors ("one", "two") and no wrap,
                    interacting from the start; a horizontal slider 2 (0 to 10, step 1, at 5)
                    that interacts once the anchor "one" is fired; text 3 "Hello", whose content
                    the scene's IsRunning link 41 reads into variable 4 before it unloads the
                    text, then compares variable 4 with "Hello" (TestEvent 4 fires link 40 when
                    it holds).
                    Links 10 (FocusMoved), 11 (AnchorFired), 20 (SliderValueChanged) and 21
                    (InteractionCompleted) count into variable 5.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crafted_apps as c  # noqa: E402  (takes TOOLS_DIR from argv[1])

FOCUS_MOVED = 32
ANCHOR_FIRED = 7
SLIDER_VALUE_CHANGED = 33
INTERACTION_COMPLETED = 10
ESC = b'\x1b'
# Body attributes without wrap, then two anchors.
MARKED = ESC + b'D\x01\x00' + b'See ' + ESC + b'A\x03one' + b'first' + ESC + b'a' + b' or ' + ESC + b'A\x03two' + b'second' + ESC + b'a'


def count(source, event, number, data=None):
    return c.link(number, source, event, [('add', {'target': c.target(5), 'value': c.integer(1)})], data=data)


def files():
    yield 'a', c.application([
        c.link(1, 0, c.ON_RUN, [('transition-to', {'target': ('direct-reference', c.ext(b'/s/anchors.mhg', 0)),
                                                   'connection-tag-or-null': ('null', None)})]),
    ])
    white, blue = ('absolute-colour', b'\xff\xff\xff\x00'), ('absolute-colour', b'\x00\x00\x80\x00')
    yield 's/anchors.mhg', c.scene([
        c.visible('hypertext', 1, MARKED, (400, 40), (100, 100),
                  **{'text-colour': white, 'background-colour': blue, 'font-attributes': b'plain.24.28.0'}),
        ('slider', {'object-identifier': c.ref(2), 'original-box-size': {'x-length': 200, 'y-length': 20},
                    'original-position': {'x-position': 100, 'y-position': 300}, 'orientation': 2,
                    'max-value': 10, 'min-value': 0, 'initial-value': 5, 'step-size': 1, 'slider-style': 1}),
        c.visible('text', 3, b'Hello', (200, 40), (100, 400),
                  **{'text-colour': white, 'background-colour': blue, 'font-attributes': b'plain.24.28.0'}),
        c.str_var(4, b''), c.int_var(5, 0),
        count(1, FOCUS_MOVED, 10), count(1, ANCHOR_FIRED, 11),
        c.link(12, 1, ANCHOR_FIRED, [('set-interaction-status', {'target': c.target(1), 'value': c.boolean(False)}),
                                     ('set-interaction-status', {'target': c.target(2), 'value': c.boolean(True)})],
               data=('octetstring', b'one')),
        count(2, SLIDER_VALUE_CHANGED, 20), count(2, INTERACTION_COMPLETED, 21),
        count(4, c.TEST_EVENT, 40, data=('boolean', True)),
        c.link(41, 0, c.ON_RUN, [
            ('get-text-content', {'target': c.target(3), 'result': c.ref(4)}),
            ('stop', c.target(3)), ('unload', c.target(3)),
            ('test-variable', {'target': c.target(4), 'operator': c.integer(1),
                               'comparison-value': c.value('octetstring', c.text(b'Hello'))}),
        ]),
    ], register=4, start=[('set-interaction-status', {'target': c.target(1), 'value': c.boolean(True)})])


if __name__ == '__main__':
    c.write(files(), sys.argv[2])
