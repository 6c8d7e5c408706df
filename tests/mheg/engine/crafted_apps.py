#!/usr/bin/env python3
"""The crafted MHEG-5 applications and scenes of the engine's tests, encoded by the developers'
pyasn1 module (tools/mheg5_asn1.py).

    crafted_apps.py TOOLS_DIR OUT_DIR
    crafted_apps.py TOOLS_DIR OUT_DIR BASE_URL IC_STATUS

writes one file per application or scene into OUT_DIR, named as the carousel path it stands at
("arith" for "/arith", "s/one.mhg" for "/s/one.mhg"); with a base URL (the test's web server)
and the status the host's interaction channel answers, it writes the interaction-channel
applications instead.
"""
import os
import sys

sys.path.insert(0, sys.argv[1])
import mheg5_asn1 as m  # noqa: E402


def ref(n):
    return ('internal-reference', n)


def ext(group, n):
    return ('external-reference', {'group-identifier': group, 'object-number': n})


def target(n):
    return ('direct-reference', ref(n))


def integer(v):
    return ('integer', v)


def indirect(n):
    return ('indirect-reference', ref(n))


def text(b):
    return ('octetstring', b)


def boolean(v):
    return ('boolean', v)


def int_var(n, value, active=True, shared=False):
    spec = {'object-identifier': ref(n), 'initially-active': active, 'original-value': ('integer', value)}
    if shared:
        spec['shared'] = True
    return ('integer-variable', spec)


def bool_var(n, value, shared=False):
    spec = {'object-identifier': ref(n), 'original-value': ('boolean', value)}
    if shared:
        spec['shared'] = True
    return ('boolean-variable', spec)


def str_var(n, value, shared=False):
    spec = {'object-identifier': ref(n), 'original-value': ('octetstring', value)}
    if shared:
        spec['shared'] = True
    return ('octet-string-variable', spec)


def oref_var(n, group, number):
    return ('object-reference-variable', {'object-identifier': ref(n),
                                          'original-value': ('object-reference', ext(group, number))})


def cref_var(n, value):
    return ('content-reference-variable', {'object-identifier': ref(n), 'original-value': ('content-reference', value)})


def program(n, name, shared=False):
    spec = {'object-identifier': ref(n), 'name': name, 'initially-active': False}
    if shared:
        spec['shared'] = True
    return ('resident-program', spec)


def link(n, source, event, effect, data=None, active=True, shared=False):
    condition = {'event-source': ref(source), 'event-type': event}
    if data is not None:
        condition['event-data'] = data
    spec = {'object-identifier': ref(n), 'initially-active': active, 'link-condition': condition, 'link-effect': effect}
    if shared:
        spec['shared'] = True
    return ('link', spec)


def value(kind, v):
    return ('new-generic-' + kind, v)


def params(*values):
    return list(values)


def application(items, start=None, close=None, spawn_close=None, restart=None):
    spec = {'object-identifier': ext(b'', 0), 'items': items}
    if restart:
        spec['on-restart'] = restart
    if start:
        spec['on-start-up'] = start
    if close:
        spec['on-close-down'] = close
    if spawn_close:
        spec['on-spawn-close-down'] = spawn_close
    return m.build(m.ApplicationClass, spec)


def scene(items, register=4, start=None):
    spec = {'object-identifier': ext(b'', 0), 'input-event-register': register,
            'scene-coordinate-system': {'x-scene': 720, 'y-scene': 576}, 'items': items}
    if start:
        spec['on-start-up'] = start
    return m.build(m.SceneClass, spec)


ON_RUN = 4  # IsRunning
TEST_EVENT = 23
TIMER_FIRED = 8
USER_INPUT = 6
ENGINE_EVENT = 31
STREAM_EVENT = 13


def files():
    # Arithmetic, TestVariable with its TestEvent, Append and SetVariable.
    # A link whose TestVariable raises the TestEvent it fires on again: a chain that never ends.
    endless = ('test-variable', {'target': target(1), 'operator': integer(1),
                                 'comparison-value': value('boolean', boolean(True))})
    yield 'endless', application([
        bool_var(1, True),
        link(2, 0, ON_RUN, [endless]),
        link(3, 1, TEST_EVENT, [endless], data=('boolean', True)),
    ])
    yield 'arith', application([
        int_var(1, 10), bool_var(2, False), str_var(3, b'ab'), int_var(6, 0),
        link(4, 0, ON_RUN, [
            ('add', {'target': target(1), 'value': integer(5)}),
            ('subtract', {'target': target(1), 'value': integer(3)}),
            ('multiply', {'target': target(1), 'value': integer(4)}),
            ('divide', {'target': target(1), 'value': integer(3)}),
            ('divide', {'target': target(1), 'value': integer(0)}),
            ('modulo', {'target': target(1), 'value': integer(5)}),
            ('test-variable', {'target': target(1), 'operator': integer(1),
                               'comparison-value': value('integer', integer(1))}),
            ('append', {'target': target(3), 'value': text(b'cd')}),
            ('set-variable', {'target': target(6), 'new-variable-value': value('octetstring', text(b'-12abc'))}),
            ('test-variable', {'target': target(3), 'operator': integer(1),
                               'comparison-value': value('octetstring', text(b'abcd'))}),
        ]),
        link(5, 1, TEST_EVENT, [('set-variable', {'target': target(2), 'new-variable-value': value('boolean', boolean(True))})],
             data=('boolean', True)),
        link(7, 3, TEST_EVENT, [('quit', ('direct-reference', ref(0)))], data=('boolean', True)),
    ])
    # Links that fire in the order of their activation: the later-activated first.
    yield 'order', application([
        int_var(1, 0),
        link(2, 0, ON_RUN, [('add', {'target': target(1), 'value': integer(1)})]),
        link(3, 0, ON_RUN, [('add', {'target': target(1), 'value': integer(2)})]),
        link(4, 0, ON_RUN, [('deactivate', target(2)), ('activate', target(2)),
                            ('send-event', {'target': target(0), 'emulated-event-source': target(1),
                                            'emulated-event-type': TEST_EVENT,
                                            'emulated-event-data': ('new-generic-boolean', boolean(True))})],
             active=False),
        link(5, 1, TEST_EVENT, [('add', {'target': target(1), 'value': integer(100)})], data=('boolean', True)),
    ], start=[('activate', target(4))])
    # Timers, Activate/Deactivate, GetRunningStatus, GetAvailabilityStatus, Clone, Preload/Unload.
    yield 'timers', application([
        int_var(1, 0), bool_var(2, True), bool_var(3, True), oref_var(4, b'', 0),
        link(5, 0, ON_RUN, [
            ('set-timer', {'target': target(0), 'timer-id': integer(7), 'new-timer': {'timer-value': integer(30)}}),
            ('set-timer', {'target': target(0), 'timer-id': integer(8), 'new-timer': {'timer-value': integer(-1)}}),
            ('get-running-status', {'target': target(1), 'result': ref(2)}),
            ('get-availability-status', {'target': target(99), 'result': ref(3)}),
            ('clone', {'target': target(1), 'clone-ref-var': ref(4)}),
            ('unload', ('indirect-reference', ref(4))),
            ('preload', target(1)),
        ]),
        link(6, 0, TIMER_FIRED, [('add', {'target': target(1), 'value': integer(7)}), ('quit', target(0))],
             data=('integer', 7)),
    ])
    # Persistent storage: a value stored in "ram://" and read back by the next application.
    yield 'store', application([
        int_var(1, 42), str_var(2, b'kept'), bool_var(3, False),
        link(4, 0, ON_RUN, [
            ('store-persistent', {'target': target(0), 'store-succeeded': ref(3), 'in-variables': [ref(1), ref(2)],
                                  'out-file-name': text(b'ram://crafted')}),
            ('launch', ('direct-reference', ext(b'/restore', 0))),
        ]),
    ])
    yield 'restore', application([
        int_var(1, 0), str_var(2, b''), bool_var(3, False), int_var(5, 0),
        link(4, 0, ON_RUN, [
            ('read-persistent', {'target': target(0), 'read-succeeded': ref(3), 'out-variables': [ref(1), ref(2)],
                                 'in-file-name': text(b'ram://crafted')}),
            ('test-variable', {'target': target(1), 'operator': integer(1), 'comparison-value': value('integer', integer(42))}),
            ('read-persistent', {'target': target(0), 'read-succeeded': ref(3), 'out-variables': [ref(5)],
                                 'in-file-name': text(b'ram://absent')}),
        ]),
    ])
    # Resident programs: Call and Fork, GetEngineSupport, a program that fails its check.
    yield 'programs', application([
        program(1, b'GSL'), program(2, b'GetDayOfWeek'), program(3, b'CIS'), program(9, b'GIS'),
        bool_var(4, False), int_var(5, 0), int_var(6, 0), bool_var(7, False), str_var(8, b'Hello'),
        link(10, 0, ON_RUN, [
            ('call', {'target': target(1), 'call-succeeded': ref(4),
                      'parameters': [value('octetstring', indirect(8)), value('integer', indirect(5))]}),
            ('call', {'target': target(2), 'call-succeeded': ref(4),
                      'parameters': [value('integer', integer(40587)), value('integer', indirect(6))]}),
            ('fork', {'target': target(3), 'fork-succeeded': ref(7),
                      'parameters': [value('octetstring', text(b'x')), value('octetstring', indirect(8))]}),
            ('call', {'target': target(1), 'call-succeeded': ref(4), 'parameters': [value('octetstring', text(b'x'))]}),
            ('call', {'target': target(9), 'call-succeeded': ref(4), 'parameters': [value('integer', indirect(5))]}),
            ('get-engine-support', {'target': target(0), 'feature': text(b'SceneAspectRatio(16,9)'), 'answer': ref(7)}),
            ('get-engine-support', {'target': target(0), 'feature': text(b'SAR(16,10)'), 'answer': ref(7)}),
            ('fork', {'target': target(2), 'fork-succeeded': ref(7),
                      'parameters': [value('integer', integer(40588)), value('integer', indirect(6))]}),
        ]),
        link(11, 2, 9, [('test-variable', {'target': target(6), 'operator': integer(1),
                                          'comparison-value': value('integer', integer(5))})]),
    ])
    # Links at their edges: a scene's link whose source is an external reference to the
    # application's variable 1 fires for that variable only, not for the scene's own variable 1; a
    # deactivated link stops matching at once, and activated again it is the later-activated one,
    # whose effect runs first.
    def bump_app(n):
        return [('add', {'target': ('direct-reference', ext(b'/linkedges', n)), 'value': integer(1)})]

    def is_true(reference):
        return ('test-variable', {'target': reference, 'operator': integer(1), 'comparison-value': value('boolean', boolean(True))})

    external_source = ('link', {'object-identifier': ref(3), 'initially-active': True,
                                'link-condition': {'event-source': ext(b'/linkedges', 1), 'event-type': TEST_EVENT},
                                'link-effect': bump_app(2)})
    yield 'linkedges', application([
        bool_var(1, True, shared=True), int_var(2, 0, shared=True), int_var(4, 0, shared=True), int_var(5, 0, shared=True),
        link(3, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/s/linkedges.mhg', 0)),
                                               'connection-tag-or-null': ('null', None)})]),
    ])
    yield 's/linkedges.mhg', scene([
        bool_var(1, True),
        link(2, 0, ON_RUN, [is_true(target(1)), is_true(('direct-reference', ext(b'/linkedges', 1))),
                            ('deactivate', target(4)), is_true(target(1)), ('activate', target(4)), is_true(target(1))]),
        external_source,
        link(4, 1, TEST_EVENT, bump_app(4)),
        link(5, 1, TEST_EVENT, bump_app(5)),
    ])

    # The application's and the scene's actions at their edges: UnlockScreen without LockScreen is
    # taken; GetEngineSupport of an empty feature
    # leaves the answer as it was; Launch of the running application and TransitionTo the current
    # scene do nothing; a SendEvent of TestEvent is handled at once, one of UserInput queued behind
    # the link's actions; one whose data is of the wrong type, or whose source takes no such
    # event, does nothing.
    def app_obj(n):
        return ('direct-reference', ext(b'/edges', n))

    def send(source, event, data=None):
        spec = {'target': target(0), 'emulated-event-source': source, 'emulated-event-type': event}
        if data is not None:
            spec['emulated-event-data'] = data
        return ('send-event', spec)

    yield 'edges', application([
        bool_var(1, True, shared=True), int_var(2, 0, shared=True),
        link(3, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/s/edges.mhg', 0)),
                                               'connection-tag-or-null': ('null', None)})]),
    ])
    yield 's/edges.mhg', scene([
        int_var(1, 0),
        link(2, 0, ON_RUN, [
            ('unlock-screen', app_obj(0)),
            ('set-variable', {'target': app_obj(1), 'new-variable-value': value('boolean', boolean(True))}),
            ('get-engine-support', {'target': app_obj(0), 'feature': text(b''), 'answer': ext(b'/edges', 1)}),
            ('test-variable', {'target': app_obj(1), 'operator': integer(1), 'comparison-value': value('boolean', boolean(True))}),
            ('launch', app_obj(0)),
            ('transition-to', {'target': target(0), 'connection-tag-or-null': ('null', None)}),
            send(target(0), USER_INPUT, value('integer', integer(5))),
            send(target(1), TEST_EVENT, value('boolean', boolean(True))),
            send(target(1), TEST_EVENT, value('integer', integer(1))),
            send(target(1), USER_INPUT, value('integer', integer(5))),
            ('add', {'target': target(1), 'value': integer(1)}),
        ]),
        link(3, 1, TEST_EVENT, [('add', {'target': target(1), 'value': integer(10)})]),
        link(4, 0, USER_INPUT, [('add', {'target': target(1), 'value': integer(100)})], data=('integer', 5)),
    ])

    # Group timers and start-up actions at their edges: Launch, Quit, TransitionTo and Spawn never
    # run from the start-up actions (the Add among them does); a negative value for a timer that
    # does not exist does nothing; with all 32 entries taken a 33rd timer is not started, while one
    # of the 32 set again starts anew in its entry.
    def timer(n, ms):
        return ('set-timer', {'target': target(0), 'timer-id': integer(n), 'new-timer': {'timer-value': integer(ms)}})

    yield 'timers33', application([
        int_var(1, 0),
        link(2, 0, ON_RUN, [timer(77, -1)] + [timer(n, 60000) for n in range(1, 33)] + [timer(33, 1), timer(1, 5)]),
        link(3, 0, TIMER_FIRED, [('quit', target(0))], data=('integer', 1)),
        link(4, 0, TIMER_FIRED, [('add', {'target': target(1), 'value': integer(100)})], data=('integer', 33)),
    ], start=[('launch', ('direct-reference', ext(b'/nowhere', 0))), ('quit', target(0)),
              ('transition-to', {'target': ('direct-reference', ext(b'/s/one.mhg', 0)), 'connection-tag-or-null': ('null', None)}),
              ('spawn', ('direct-reference', ext(b'/nowhere', 0))), ('add', {'target': target(1), 'value': integer(1)})])

    # Variables at their edges: an integer takes neither "-", "abc" nor "+5"; an octet string takes
    # an integer as its digits and, given an object reference, a boolean variable's value as "true"; octet strings compare
    # with case, content references without; operator 7 and a comparison value of the wrong kind
    # test false; -7 modulo 2 is -1, -7 divided by 2 is -3, modulo 0 fails; a boolean variable read
    # as an integer gives its byte.
    def setv(n, v):
        return ('set-variable', {'target': target(n), 'new-variable-value': v})

    def check(n, operator, v):
        return ('test-variable', {'target': target(n), 'operator': integer(operator), 'comparison-value': v})

    yield 'variables', application([
        int_var(1, 10), str_var(2, b'ABC'), cref_var(3, b'DSM://A'), bool_var(4, True), int_var(5, 0), str_var(6, b''),
        link(7, 0, ON_RUN, [
            setv(1, value('octetstring', text(b'-'))), setv(1, value('octetstring', text(b'abc'))),
            setv(1, value('octetstring', text(b'+5'))), check(1, 1, value('integer', integer(10))),
            setv(6, value('integer', integer(42))), check(6, 1, value('octetstring', text(b'42'))),
            setv(6, value('object-reference', target(4))), check(6, 1, value('octetstring', text(b'true'))),
            check(2, 1, value('octetstring', text(b'abc'))),
            check(3, 1, value('content-reference', ('content-reference', b'dsm://a'))),
            check(1, 7, value('integer', integer(10))), check(1, 1, value('boolean', boolean(True))),
            setv(5, value('integer', integer(-7))), ('modulo', {'target': target(5), 'value': integer(2)}),
            check(5, 1, value('integer', integer(-1))),
            setv(5, value('integer', integer(-7))), ('divide', {'target': target(5), 'value': integer(2)}),
            check(5, 1, value('integer', integer(-3))),
            ('modulo', {'target': target(5), 'value': integer(0)}), check(5, 1, value('integer', integer(-3))),
            setv(5, value('integer', integer(0))), ('add', {'target': target(5), 'value': ('indirect-reference', ref(4))}),
            check(5, 1, value('integer', integer(255))),
        ]),
    ])

    # Dispatch at its edges: a target given through an object-reference variable is the object the
    # variable names when the action runs; a Quit aimed at the scene does nothing; SetCursorShape,
    # Select, Toggle and SetInputMask do nothing; an Append to 207,359 bytes is taken, one to
    # 207,360 is refused and the application quits, the actions after it dropped.
    def shared(item):
        item[1]['shared'] = True
        return item

    yield 'dispatch', application([
        shared(oref_var(1, b'/dispatch', 2)), int_var(2, 0, shared=True), str_var(3, b'x' * 103679, shared=True),
        int_var(4, 0, shared=True),
        link(5, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/s/dispatch.mhg', 0)),
                                               'connection-tag-or-null': ('null', None)})]),
        link(6, 2, TEST_EVENT, [('add', {'target': target(8), 'value': integer(1)})], shared=True),
        link(7, 4, TEST_EVENT, [('add', {'target': target(8), 'value': integer(1)})], shared=True),
        int_var(8, 0, shared=True),
    ])
    app_target = lambda n: ('direct-reference', ext(b'/dispatch', n))  # noqa: E731
    yield 's/dispatch.mhg', scene([
        link(1, 0, ON_RUN, [
            ('add', {'target': ('indirect-reference', ext(b'/dispatch', 1)), 'value': integer(5)}),
            ('set-variable', {'target': app_target(1),
                              'new-variable-value': value('object-reference', ('direct-reference', ext(b'/dispatch', 4)))}),
            ('add', {'target': ('indirect-reference', ext(b'/dispatch', 1)), 'value': integer(7)}),
            ('test-variable', {'target': app_target(2), 'operator': integer(1), 'comparison-value': value('integer', integer(5))}),
            ('test-variable', {'target': app_target(4), 'operator': integer(1), 'comparison-value': value('integer', integer(7))}),
            ('quit', target(0)),
            ('set-cursor-shape', {'target': target(0)}), ('select', target(0)), ('toggle', target(0)),
            ('set-input-mask', {'target': target(0), 'value': ('octetstring', b'')}),
            ('append', {'target': app_target(3), 'value': ('indirect-reference', ext(b'/dispatch', 3))}),
            ('append', {'target': app_target(3), 'value': text(b'x')}),
            ('append', {'target': app_target(3), 'value': text(b'x')}),
            ('add', {'target': app_target(2), 'value': integer(1)}),
        ]),
    ])

    # The resident library at its edges: UK_SearchSubString on an empty text gives -1; Random of 0
    # and of a negative number gives 1, of 6 a value from 1 to 6; SI_GetBasicSI of an index that
    # names no service succeeds and leaves its outputs; GetDisplayAspectRatio without the host's
    # display settings gives 1 (4:3); CheckContentRef of a directory completes at once with false.
    def lib(n, parameters):
        return ('call', {'target': target(n), 'call-succeeded': ref(20), 'parameters': parameters})

    def compare(n, operator, v):
        return ('test-variable', {'target': target(n), 'operator': integer(operator), 'comparison-value': v})

    yield 'library', application([
        program(1, b'SSS'), program(2, b'Rnd'), program(3, b'BSI'), program(4, b'GDA'), program(5, b'CCR'),
        int_var(10, 0), int_var(11, -3), int_var(12, -3), int_var(13, -3), int_var(14, -3), bool_var(15, True),
        cref_var(16, b''), bool_var(20, False),
        link(30, 0, ON_RUN, [
            lib(1, [value('octetstring', text(b'')), value('integer', integer(1)), value('octetstring', text(b'a')),
                    value('integer', indirect(10))]), compare(10, 1, value('integer', integer(-1))),
            lib(2, [value('integer', integer(0)), value('integer', indirect(10))]), compare(10, 1, value('integer', integer(1))),
            lib(2, [value('integer', integer(-5)), value('integer', indirect(10))]), compare(10, 1, value('integer', integer(1))),
            lib(2, [value('integer', integer(6)), value('integer', indirect(10))]),
            compare(10, 6, value('integer', integer(1))), compare(10, 4, value('integer', integer(6))),
            lib(3, [value('integer', integer(9999))] + [value('integer', indirect(v)) for v in (11, 12, 13, 14)]),
            compare(20, 1, value('boolean', boolean(True))), compare(11, 1, value('integer', integer(-3))),
            compare(14, 1, value('integer', integer(-3))),
            lib(4, [value('integer', indirect(10))]), compare(10, 1, value('integer', integer(1))),
            lib(5, [value('content-reference', ('content-reference', b'~//s/')), value('boolean', indirect(15)),
                    value('content-reference', indirect(16))]),
            compare(20, 1, value('boolean', boolean(True))), compare(15, 1, value('boolean', boolean(False))),
        ]),
    ])

    # The lookup and the parameter check: "gcd" and "GC" name no program, "DBG" is found by its
    # short name; an integer output given as a plain integer fails the check; a Fork of a
    # program that may only be called is refused (its result variable untouched), its Call is
    # not; ApplicationLaunch with an odd count or a single parameter fails, its output untouched.
    # The result variable's TestEvent (link 20) gives each call's outcome.
    def outcome():
        return ('test-variable', {'target': target(10), 'operator': integer(1), 'comparison-value': value('boolean', boolean(True))})

    def called(n, parameters, kind='call'):
        return (kind, {'target': target(n), kind + '-succeeded': ref(10), 'parameters': parameters})

    yield 'progrules', application([
        program(1, b'gcd'), program(2, b'GC'), program(3, b'DBG'), program(4, b'Rnd'), program(5, b'CIS'), program(6, b'ApL'),
        bool_var(10, False), int_var(11, 0), str_var(12, b''), bool_var(13, True),
        link(20, 10, TEST_EVENT, [('add', {'target': target(11), 'value': integer(1)})]),
        link(22, 13, TEST_EVENT, [('add', {'target': target(11), 'value': integer(1)})]),
        link(21, 0, ON_RUN, [
            called(1, [value('integer', indirect(11)), value('integer', indirect(11))]), outcome(),
            called(2, [value('integer', indirect(11)), value('integer', indirect(11))]), outcome(),
            called(3, [value('integer', integer(7))]), outcome(),
            called(4, [value('integer', integer(5)), value('integer', integer(7))]), outcome(),
            ('set-variable', {'target': target(10), 'new-variable-value': value('boolean', boolean(True))}),
            called(5, [value('octetstring', text(b'x')), value('octetstring', indirect(12))], kind='fork'), outcome(),
            called(5, [value('octetstring', text(b'x')), value('octetstring', indirect(12))]), outcome(),
            called(6, [value('octetstring', text(b'http://x/')), value('octetstring', text(b'a')),
                       value('boolean', indirect(13))]), outcome(),
            called(6, [value('boolean', indirect(13))]), outcome(),
            ('test-variable', {'target': target(13), 'operator': integer(1), 'comparison-value': value('boolean', boolean(True))}),
        ]),
    ])
    # Scenes: TransitionTo, the scene's key links, SetInputRegister, SendEvent, LockScreen.
    yield 'scenes', application([
        int_var(1, 0),
        link(2, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/s/missing.mhg', 0)),
                                               'connection-tag-or-null': ('null', None)}),
                            ('set-variable', {'target': target(1), 'new-variable-value': value('integer', integer(5))}),
                            ('lock-screen', target(0)), ('unlock-screen', target(0)),
                            ('transition-to', {'target': ('direct-reference', ext(b'/s/one.mhg', 0)),
                                               'connection-tag-or-null': ('null', None)})]),
    ])
    yield 's/one.mhg', scene([
        int_var(1, 0),
        link(2, 0, USER_INPUT, [('add', {'target': target(1), 'value': integer(1)})], data=('integer', 15)),
        link(3, 0, USER_INPUT, [('set-input-register', {'target': target(0), 'value': integer(5)}),
                                ('transition-to', {'target': ('direct-reference', ext(b'/s/two.mhg', 0)),
                                                   'connection-tag-or-null': ('null', None)}),
                                ('add', {'target': target(1), 'value': integer(10)})], data=('integer', 16)),
        link(4, 0, ON_RUN, [('send-event', {'target': target(0), 'emulated-event-source': target(0),
                                             'emulated-event-type': USER_INPUT,
                                             'emulated-event-data': ('new-generic-integer', integer(15))})]),
    ], register=4)
    yield 's/two.mhg', scene([
        link(1, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/s/missing.mhg', 0)),
                                                'connection-tag-or-null': ('null', None)})]),
        link(2, 0, USER_INPUT, [('quit', ('direct-reference', ext(b'/scenes', 0)))], data=('integer', 1)),
    ], register=4)
    # Spawn and its return: the caller's on-spawn-close-down runs, it comes back once the spawned
    # application quits.
    yield 'caller', application([
        int_var(1, 0),
        link(2, 0, ON_RUN, [('spawn', ('direct-reference', ext(b'/spawned', 0)))]),
        link(3, 0, ON_RUN, [('quit', target(0))], active=False),
    ], spawn_close=[('add', {'target': target(1), 'value': integer(1)})],
        restart=[('deactivate', target(2)), ('activate', target(3))])
    yield 'spawned', application([
        link(1, 0, ON_RUN, [('quit', target(0))]),
    ])
    # SetData and SetCachePriority on the application, the boot of a missing scene's engine event.
    yield 'setdata', application([
        int_var(1, 0),
        link(2, 0, ON_RUN, [('set-cache-priority', {'target': target(0), 'value': integer(200)}),
                            ('set-cache-priority', {'target': target(0), 'value': integer(300)}),
                            ('set-data', {'target': target(1), 'new-content': ('new-included-content', text(b'x'))}),
                            ('launch', ('direct-reference', ext(b'/nowhere', 0)))]),
        link(3, 0, ENGINE_EVENT, [('add', {'target': target(1), 'value': integer(2)}), ('quit', target(0))],
             data=('integer', 2)),
    ])

    # Run and Stop of programs: a Forked program stopped while its completion is pending is
    # stopped once (IsStopped), its results are dropped and no AsynchStopped comes; Run is no
    # program's action, nor Stop a variable's.
    def bump(n):
        return [('add', {'target': target(4), 'value': integer(n)})]

    yield 'progstop', application([
        program(1, b'GIS'), int_var(2, -5), bool_var(3, True), int_var(4, 0),
        link(5, 1, 5, bump(1)),                       # IsStopped
        link(6, 1, 9, bump(100)),                     # AsynchStopped: never
        link(7, 3, TEST_EVENT, bump(10), data=('boolean', True)),
        link(8, 2, TEST_EVENT, bump(1000), data=('boolean', True)),
        link(9, 0, ON_RUN, [
            ('fork', {'target': target(1), 'fork-succeeded': ref(3), 'parameters': [value('integer', indirect(2))]}),
            ('stop', target(1)), ('stop', target(1)), ('run', target(1)), ('stop', target(2)),
            ('test-variable', {'target': target(3), 'operator': integer(1), 'comparison-value': value('boolean', boolean(False))}),
            ('test-variable', {'target': target(2), 'operator': integer(1), 'comparison-value': value('integer', integer(-5))}),
        ]),
    ])
    # A Fork of a program whose earlier Fork is still waiting for its command is refused (its
    # result variable false) and takes nothing of the call in progress: the completion writes the
    # first Fork's output and result.
    def equals(n, v):
        return ('test-variable', {'target': target(n), 'operator': integer(1), 'comparison-value': v})

    def count():
        return [('add', {'target': target(12), 'value': integer(1)})]

    yield 'progbusy', application([
        program(1, b'GIS'), int_var(2, -5), int_var(3, -7), bool_var(4, False), bool_var(5, True),
        link(6, 1, 9, [equals(2, value('integer', integer(-5))), equals(3, value('integer', integer(-7))),
                       equals(4, value('boolean', boolean(True))), equals(5, value('boolean', boolean(False)))]),
        link(7, 2, TEST_EVENT, count()), link(8, 3, TEST_EVENT, count()), link(9, 4, TEST_EVENT, count()),
        link(10, 5, TEST_EVENT, count()), int_var(12, 0),
        link(11, 0, ON_RUN, [
            ('fork', {'target': target(1), 'fork-succeeded': ref(4), 'parameters': [value('integer', indirect(2))]}),
            ('fork', {'target': target(1), 'fork-succeeded': ref(5), 'parameters': [value('integer', indirect(3))]}),
        ]),
    ])
    # A Called program stopped while the application waits for it (the scene's start-up actions
    # run at once): the wait ends and the scene's queued link runs; the call's results are dropped.
    yield 'callstop', application([
        program(1, b'GIS', shared=True), int_var(2, -5, shared=True), bool_var(3, True, shared=True),
        int_var(5, 0, shared=True),
        link(6, 2, TEST_EVENT, [('add', {'target': target(5), 'value': integer(1)})], data=('boolean', True), shared=True),
        link(7, 3, TEST_EVENT, [('add', {'target': target(5), 'value': integer(10)})], data=('boolean', True), shared=True),
        link(4, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/s/callstop.mhg', 0)),
                                               'connection-tag-or-null': ('null', None)})]),
    ])
    yield 's/callstop.mhg', scene([
        int_var(1, 0),
        link(2, 0, ON_RUN, [('add', {'target': target(1), 'value': integer(1)}),
                            ('test-variable', {'target': ('direct-reference', ext(b'/callstop', 2)), 'operator': integer(1),
                                               'comparison-value': value('integer', integer(-5))}),
                            ('test-variable', {'target': ('direct-reference', ext(b'/callstop', 3)), 'operator': integer(1),
                                               'comparison-value': value('boolean', boolean(False))}),
                            ('quit', ('direct-reference', ext(b'/callstop', 0)))]),
    ], start=[('call', {'target': ('direct-reference', ext(b'/callstop', 1)), 'call-succeeded': ext(b'/callstop', 3),
                        'parameters': [value('integer', ('indirect-reference', ext(b'/callstop', 2)))]}),
              ('stop', ('direct-reference', ext(b'/callstop', 1)))])

    # A scene's link calls the application's programs with references of the scene (internal
    # references name the scene's own objects, whose numbers the application uses for other
    # classes): the result variable and the outputs are the scene's. A Fork whose command is still
    # running when the scene goes drops its results; the program still stops and AsynchStopped
    # still comes.
    yield 'pcall', application([
        program(1, b'GSL', shared=True), program(2, b'GIS', shared=True), int_var(3, 0, shared=True),
        link(4, 2, 9, [('add', {'target': target(3), 'value': integer(100)}), ('quit', target(0))], shared=True),
        link(5, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/s/pcall1.mhg', 0)),
                                               'connection-tag-or-null': ('null', None)})]),
    ])
    yield 's/pcall1.mhg', scene([
        int_var(1, 0), bool_var(2, False),
        link(3, 0, ON_RUN, [
            ('call', {'target': ('direct-reference', ext(b'/pcall', 1)), 'call-succeeded': ref(2),
                      'parameters': [value('octetstring', text(b'four')), value('integer', indirect(1))]}),
            ('test-variable', {'target': target(1), 'operator': integer(1), 'comparison-value': value('integer', integer(4))}),
            ('test-variable', {'target': target(2), 'operator': integer(1), 'comparison-value': value('boolean', boolean(True))}),
            ('fork', {'target': ('direct-reference', ext(b'/pcall', 2)), 'fork-succeeded': ref(2),
                      'parameters': [value('integer', indirect(1))]}),
            ('transition-to', {'target': ('direct-reference', ext(b'/s/pcall2.mhg', 0)), 'connection-tag-or-null': ('null', None)}),
        ]),
        link(4, 1, TEST_EVENT, [('add', {'target': ('direct-reference', ext(b'/pcall', 3)), 'value': integer(1)})],
             data=('boolean', True)),
        link(5, 2, TEST_EVENT, [('add', {'target': ('direct-reference', ext(b'/pcall', 3)), 'value': integer(10)})],
             data=('boolean', True)),
    ])
    yield 's/pcall2.mhg', scene([int_var(1, 0)])

    # The application forks its program naming a scene's variable for the result: the scene goes
    # while the command still runs, and the completion finds no result variable to write (the
    # variable went with its scene).
    yield 'pscene', application([
        program(1, b'GIS', shared=True), int_var(2, 0, shared=True), bool_var(3, True, shared=True),
        link(4, 3, TEST_EVENT, [('fork', {'target': target(1), 'fork-succeeded': ext(b'/s/pscene1.mhg', 1),
                                          'parameters': [value('integer', indirect(2))]})],
             data=('boolean', True), shared=True),
        link(5, 1, 9, [('quit', target(0))], shared=True),
        link(6, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/s/pscene1.mhg', 0)),
                                               'connection-tag-or-null': ('null', None)})]),
    ])
    yield 's/pscene1.mhg', scene([
        bool_var(1, False),
        link(2, 0, ON_RUN, [
            ('test-variable', {'target': ('direct-reference', ext(b'/pscene', 3)), 'operator': integer(1),
                               'comparison-value': value('boolean', boolean(True))}),
            ('transition-to', {'target': ('direct-reference', ext(b'/s/pscene2.mhg', 0)), 'connection-tag-or-null': ('null', None)}),
        ]),
    ])
    yield 's/pscene2.mhg', scene([int_var(1, 0)])

    # "pst://" on the recording drive: the name's length rules, the 100 bytes of data a file holds,
    # one file per service (the last write of the service replaces its earlier file), and the
    # values read back by the next application.
    def store(name, variables, result=3):
        return ('store-persistent', {'target': target(0), 'store-succeeded': ref(result),
                                     'in-variables': [ref(v) for v in variables], 'out-file-name': text(name)})

    def read(name, variables, result=3):
        return ('read-persistent', {'target': target(0), 'read-succeeded': ref(result),
                                    'out-variables': [ref(v) for v in variables], 'in-file-name': text(name)})

    yield 'pststore', application([
        int_var(1, 7), str_var(2, b'on the drive'), bool_var(3, False), str_var(4, b'f' * 96), str_var(5, b'b' * 97),
        link(6, 0, ON_RUN, [
            store(b'pst://', [1]), store(b'pst://abcdefghi', [1]), store(b'pst://abcdefgh', [1]),
            # 4 + 96 bytes fit; 4 + 97 do not.
            store(b'pst://big', [5]), store(b'pst://full', [4]),
            store(b'pst://crafted', [1, 2]),
            ('test-variable', {'target': target(3), 'operator': integer(1),
                               'comparison-value': value('boolean', boolean(True))}),
            ('launch', ('direct-reference', ext(b'/pstread', 0))),
        ]),
    ])
    counted = [('add', {'target': target(6), 'value': integer(1)})]
    yield 'pstread', application([
        int_var(1, 0), str_var(2, b''), bool_var(3, False), str_var(4, b'kept'), int_var(6, 0),
        link(7, 1, TEST_EVENT, counted, data=('boolean', True)),
        link(8, 2, TEST_EVENT, counted, data=('boolean', True)),
        link(9, 4, TEST_EVENT, counted, data=('boolean', True)),
        link(5, 0, ON_RUN, [
            read(b'pst://crafted', [1, 2]),
            ('test-variable', {'target': target(1), 'operator': integer(1), 'comparison-value': value('integer', integer(7))}),
            ('test-variable', {'target': target(2), 'operator': integer(1),
                               'comparison-value': value('octetstring', text(b'on the drive'))}),
            # Erased by the service's later write; the variable keeps its value.
            read(b'pst://full', [4]),
            ('test-variable', {'target': target(4), 'operator': integer(1), 'comparison-value': value('octetstring', text(b'kept'))}),
            read(b'pst://', [4]),
        ]),
    ])
    # A scene's link stores its application's variables: only shared ones still run once the
    # transition has deactivated the application's others.
    yield 'pstscene', application([
        str_var(1, b'from the scene', shared=True), bool_var(2, False, shared=True), bool_var(4, False),
        link(3, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/s/pst.mhg', 0)),
                                               'connection-tag-or-null': ('null', None)})]),
    ])
    yield 's/pst.mhg', scene([
        link(1, 0, ON_RUN, [('store-persistent', {'target': ('direct-reference', ext(b'/pstscene', 0)),
                                                  'store-succeeded': ext(b'/pstscene', 2),
                                                  'in-variables': [ext(b'/pstscene', 1)],
                                                  'out-file-name': text(b'pst://scene')}),
                            ('store-persistent', {'target': ('direct-reference', ext(b'/pstscene', 0)),
                                                  'store-succeeded': ext(b'/pstscene', 4),
                                                  'in-variables': [ext(b'/pstscene', 1)],
                                                  'out-file-name': text(b'pst://scene')}),
                            ('quit', ('direct-reference', ext(b'/pstscene', 0)))]),
    ])

    # ReadPersistent of a file whose length field is larger than the store's largest file: the
    # octet-string variable keeps its value and the action reports false.
    yield 'badlength', application([
        int_var(1, 5000), str_var(2, b'old'), bool_var(3, True),
        link(4, 0, ON_RUN, [
            ('store-persistent', {'target': target(0), 'store-succeeded': ref(3), 'in-variables': [ref(1)],
                                  'out-file-name': text(b'ram://length')}),
            ('read-persistent', {'target': target(0), 'read-succeeded': ref(3), 'out-variables': [ref(2)],
                                 'in-file-name': text(b'ram://length')}),
            ('test-variable', {'target': target(2), 'operator': integer(1), 'comparison-value': value('octetstring', text(b'old'))}),
            ('test-variable', {'target': target(3), 'operator': integer(1), 'comparison-value': value('boolean', boolean(False))}),
        ]),
    ])
    # ApplicationLaunch: the URL with its pairs handed to the browser, names and values encoded.
    yield 'applaunch', application([
        program(1, b'ApplicationLaunch'), bool_var(2, False), bool_var(3, True), str_var(4, b'a=b &#?/'),
        link(5, 0, ON_RUN, [
            ('call', {'target': target(1), 'call-succeeded': ref(2), 'parameters': [
                value('octetstring', text(b'http://portal.example/app')),
                value('octetstring', text(b'x')), value('integer', integer(5)),
                value('octetstring', text(b'y')), value('boolean', boolean(True)),
                value('octetstring', text(b'a')), value('octetstring', indirect(4)),
                value('boolean', indirect(3))]}),
            ('call', {'target': target(1), 'call-succeeded': ref(2), 'parameters': [
                value('octetstring', text(b'http://portal.example/odd')), value('octetstring', text(b'x')),
                value('boolean', indirect(3))]}),
        ]),
    ])

    # The UK string programs, FormatDate and Random, each output tested.
    def call(program_number, *values):
        return ('call', {'target': target(program_number), 'call-succeeded': ref(9), 'parameters': list(values)})

    def equals(variable, kind, v):
        return ('test-variable', {'target': target(variable), 'operator': integer(1), 'comparison-value': value(kind, v)})

    yield 'strings', application([
        program(2, b'GSS'), program(3, b'UK_SearchSubString'), program(4, b'SES'), program(5, b'FDa'), program(6, b'Rnd'),
        program(7, b'GetDayOfWeek'), bool_var(9, False),
        str_var(10, b'Hello'), str_var(11, b''), int_var(12, 0), str_var(13, b'abcabc'), str_var(14, b'key=value'),
        str_var(15, b''), int_var(16, 0),
        link(20, 0, ON_RUN, [
            call(2, value('octetstring', indirect(10)), value('integer', integer(2)), value('integer', integer(4)),
                 value('octetstring', indirect(11))),
            equals(11, 'octetstring', text(b'ell')),
            call(2, value('octetstring', indirect(10)), value('integer', integer(0)), value('integer', integer(99)),
                 value('octetstring', indirect(11))),
            equals(11, 'octetstring', text(b'Hello')),
            call(2, value('octetstring', indirect(10)), value('integer', integer(4)), value('integer', integer(2)),
                 value('octetstring', indirect(11))),
            equals(11, 'octetstring', text(b'')),
            call(3, value('octetstring', indirect(13)), value('integer', integer(2)), value('octetstring', text(b'abc')),
                 value('integer', indirect(12))),
            equals(12, 'integer', integer(4)),
            call(3, value('octetstring', indirect(13)), value('integer', integer(2)), value('octetstring', text(b'')),
                 value('integer', indirect(12))),
            equals(12, 'integer', integer(2)),
            call(4, value('octetstring', indirect(14)), value('integer', integer(1)), value('octetstring', text(b'=')),
                 value('octetstring', indirect(15)), value('integer', indirect(16))),
            equals(15, 'octetstring', text(b'key')),
            equals(16, 'integer', integer(5)),
            call(5, value('octetstring', text(b'%D/%X/%Y %H:%M')), value('integer', integer(40587)),
                 value('integer', integer(3661)), value('octetstring', indirect(11))),
            equals(11, 'octetstring', text(b'01/01/1970 01:01')),
            call(5, value('octetstring', text(b'%i%a')), value('integer', integer(40587)), value('integer', integer(45000)),
                 value('octetstring', indirect(11))),
            equals(11, 'octetstring', text(b'12pm')),
            call(6, value('integer', integer(1)), value('integer', indirect(12))),
            equals(12, 'integer', integer(1)),
            call(7, value('integer', integer(40587)), value('integer', indirect(12))),
            equals(12, 'integer', integer(4)),
        ]),
    ])

    # PromptForGuidance: a 60-character text; the answer reaches the output.
    yield 'pfg', application([
        program(1, b'PFG'), bool_var(2, False), bool_var(3, False), str_var(4, b'0123456789' * 6),
        link(5, 0, ON_RUN, [
            ('call', {'target': target(1), 'call-succeeded': ref(3),
                      'parameters': [value('octetstring', indirect(4)), value('boolean', indirect(2))]}),
            ('test-variable', {'target': target(2), 'operator': integer(1), 'comparison-value': value('boolean', boolean(True))}),
            ('test-variable', {'target': target(3), 'operator': integer(1), 'comparison-value': value('boolean', boolean(True))}),
        ]),
    ])

    # The benchmark's scenes: many UserInput links, one of them for the key select (15).
    for count in (100, 1000):
        scene_name = b'/s/keys%d.mhg' % count
        yield 'keys%d' % count, application([
            link(1, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(scene_name, 0)),
                                                   'connection-tag-or-null': ('null', None)})]),
        ])
        links = [link(10 + i, 0, USER_INPUT, [('add', {'target': target(1), 'value': integer(1)})], data=('integer', 100 + i))
                 for i in range(count - 1)]
        links.append(link(9, 0, USER_INPUT, [('add', {'target': target(1), 'value': integer(1)})], data=('integer', 15)))
        yield 's/keys%d.mhg' % count, scene([int_var(1, 0)] + links)

    # Spawn with the application stack full: each of spawn0 to spawn9 spawns the next, and once
    # the stack holds spawn0 to spawn8 the spawn of spawn10 launches it instead: spawn9 runs no
    # on-spawn-close-down actions and is not kept. spawn10's Quit comes back to spawn8, and each
    # one restarted quits back to the one below it.
    for n in range(10):
        yield 'spawn%d' % n, application([
            int_var(1, 0),
            link(2, 0, ON_RUN, [('spawn', ('direct-reference', ext(b'/spawn%d' % (n + 1), 0)))]),
            link(3, 0, ON_RUN, [('quit', target(0))], active=False),
        ], spawn_close=[('add', {'target': target(1), 'value': integer(1)})],
            restart=[('deactivate', target(2)), ('activate', target(3))])
    yield 'spawn10', application([link(1, 0, ON_RUN, [('quit', target(0))])])

    # Octet-string link conditions, fired by AnchorFired events a scene sends for its hypertext:
    # an empty condition fires for an empty string only, "ab" for "ab" alone (not "a", "abc" nor
    # "AB"), a link without data for any, and an event without data fires all three.
    def anchor(data=None):
        spec = {'target': target(0), 'emulated-event-source': target(1), 'emulated-event-type': 7}
        if data is not None:
            spec['emulated-event-data'] = ('new-generic-octet-string', text(data))
        return ('send-event', spec)

    yield 'octets', application([
        link(1, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/s/octets.mhg', 0)),
                                               'connection-tag-or-null': ('null', None)})]),
    ])
    yield 's/octets.mhg', scene([
        visible('hypertext', 1, b'\x1bA\x01Konly\x1ba', (300, 40), (10, 10)), int_var(5, 0),
        link(2, 1, 7, [('add', {'target': target(5), 'value': integer(1)})], data=('octetstring', b'')),
        link(3, 1, 7, [('add', {'target': target(5), 'value': integer(10)})], data=('octetstring', b'ab')),
        link(4, 1, 7, [('add', {'target': target(5), 'value': integer(100)})]),
        link(6, 0, ON_RUN, [anchor(b''), anchor(b'ab'), anchor(b'a'), anchor(b'abc'), anchor(b'AB'), anchor()]),
    ])

    # Ingredients' content at its edges: a referenced file of no bytes is content (ContentAvailable
    # comes); a reference of spaces loads nothing and says nothing; a file that is not there
    # gives engine event 3; Preload of an ingredient already available is refused; Unload of a
    # clone destroys it, and its reference then names nothing.
    def referenced(name):
        return ('referenced-content', {'content-reference': name})

    yield 'ingredients', application([
        text_obj(1, None, **{'original-content': referenced(b'/empty.txt')}),
        text_obj(2, None, **{'original-content': referenced(b'   ')}),
        text_obj(3, None, **{'original-content': referenced(b'/missing.txt')}),
        int_var(4, 0), oref_var(5, b'', 0), bool_var(6, False), int_var(7, 0),
        link(8, 1, 2, [('add', {'target': target(7), 'value': integer(1)})]),
        link(9, 2, 2, [('add', {'target': target(7), 'value': integer(10)})]),
        link(10, 0, ENGINE_EVENT, [('add', {'target': target(7), 'value': integer(100)})], data=('integer', 3)),
        link(11, 0, ON_RUN, [
            ('preload', target(1)),
            ('clone', {'target': target(4), 'clone-ref-var': ref(5)}),
            ('get-availability-status', {'target': indirect(5), 'result': ref(6)}),
            ('unload', indirect(5)),
            ('get-availability-status', {'target': indirect(5), 'result': ref(6)}),
        ]),
    ])
    yield 'empty.txt', b''

    # Group timers: setting a timer again restarts the same one (it fires once); an absolute time
    # already past is never started.
    def set_timer(n, ms, absolute=None):
        timer = {'timer-value': integer(ms)}
        if absolute is not None:
            timer['absolute-time'] = boolean(absolute)
        return ('set-timer', {'target': target(0), 'timer-id': integer(n), 'new-timer': timer})

    yield 'timers2', application([
        int_var(1, 0),
        link(2, 0, ON_RUN, [set_timer(1, 200), set_timer(1, 20), set_timer(9, 40)]),
        link(3, 0, TIMER_FIRED, [('add', {'target': target(1), 'value': integer(1)})], data=('integer', 1)),
        link(4, 0, TIMER_FIRED, [set_timer(3, 10, True), set_timer(4, 300)], data=('integer', 9)),
        link(5, 0, TIMER_FIRED, [('add', {'target': target(1), 'value': integer(100)})], data=('integer', 3)),
        link(6, 0, TIMER_FIRED, [('quit', target(0))], data=('integer', 4)),
    ])


def visible(kind, n, content, box, position, hook=None, active=True, **extra):
    """A visible of the kind with its box, position, included content and content hook."""
    spec = {'object-identifier': ref(n), 'initially-active': active, 'original-box-size': {'x-length': box[0], 'y-length': box[1]},
            'original-position': {'x-position': position[0], 'y-position': position[1]}}
    if content is not None:
        spec['original-content'] = ('included-content', content)
    if hook is not None:
        spec['content-hook'] = hook
    spec.update(extra)
    return (kind, spec)


def text_obj(n, content, box=(200, 40), position=(10, 20), hook=None, active=True, **extra):
    return visible('text', n, content, box, position, hook, active, **extra)


def rectangle(n, box, position, line=None, fill=None, width=1, active=True):
    extra = {'original-line-width': width}
    if line is not None:
        extra['original-ref-line-colour'] = ('colour-index', line)
    if fill is not None:
        extra['original-ref-fill-colour'] = ('colour-index', fill)
    return visible('rectangle', n, None, box, position, active=active, **extra)


def png(width, height, rgb, dpm=None):
    """A PNG of one colour (RGB, 8 bits), with a pHYs chunk of dpm dots per metre when given."""
    import struct
    import zlib

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    rows = b''.join(b'\x00' + bytes(rgb) * width for _ in range(height))
    out = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    if dpm is not None:
        out += chunk(b'pHYs', struct.pack('>IIB', dpm, dpm, 1))
    return out + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')


def visible_files():
    def equals(variable, kind, v):
        return ('test-variable', {'target': target(variable), 'operator': integer(1), 'comparison-value': value(kind, v)})

    def two(action, n, a, b):
        return (action, {'target': target(n), 'value-1': integer(a), 'value-2': integer(b)})

    def results(action, n, *variables):
        spec = {'target': target(n)}
        if len(variables) == 1:
            spec['result'] = ref(variables[0])
        else:
            for i, v in enumerate(variables):
                spec['result-%d' % (i + 1)] = ref(v)
        return (action, spec)

    # Texts on a scaled OSD, in the scene "/e/osdtext.mhg": letters that rise above the capitals
    # ("Hill") and one without ("xxx"), white on black, 300 x 60 at (100, 200) and at (100, 300),
    # and a "xxx" of (400, 20) in a list group's cell at (100, 420).
    yield 'osdtext', application([
        link(10, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/e/osdtext.mhg', 0)),
                                                'connection-tag-or-null': ('null', None)})]),
    ])
    white, black = ('absolute-colour', b'\xff\xff\xff\x00'), ('absolute-colour', b'\x00\x00\x00\x00')
    yield 'e/osdtext.mhg', scene([
        text_obj(1, b'Hill', (300, 60), (100, 200), **{'text-colour': white, 'background-colour': black,
                                                      'font-attributes': b'plain.24.28.0'}),
        text_obj(2, b'xxx', (300, 60), (100, 300), **{'text-colour': white, 'background-colour': black,
                                                     'font-attributes': b'plain.24.28.0'}),
        # "xxx" of (400, 20) shown in a list group's cell at (100, 420).
        text_obj(3, b'xxx', (300, 60), (400, 20), active=False, **{'text-colour': white, 'background-colour': black,
                                                                  'font-attributes': b'plain.24.28.0'}),
        ('list-group', {'object-identifier': ref(10), 'token-group-items': [{'a-visible': ref(3)}],
                        'positions': [{'x-position': 100, 'y-position': 420}]}),
    ])
    # Text: its content read into a variable that keeps its own copy once the text is unloaded,
    # colours, font attributes and references, geometry; a text of content hook 11 is not made.
    yield 'texts', application([
        text_obj(1, b'Hello', **{'text-colour': ('colour-index', 138), 'background-colour': ('colour-index', 4),
                                 'font-attributes': b'plain.26.30.2'}),
        text_obj(2, b'never', hook=11),
        str_var(3, b''), int_var(4, 0), int_var(5, 0), cref_var(6, b''),
        link(10, 0, ON_RUN, [
            results('get-text-content', 1, 3), equals(3, 'octetstring', text(b'Hello')),
            results('get-text-content', 1, 4),
            results('get-text-data', 1, 3),
            ('set-text-colour', {'target': target(1), 'value': ('new-colour-index', integer(112))}),
            ('set-background-colour', {'target': target(1), 'value': ('new-absolute-colour', text(b'\x00\x00\xff\x00'))}),
            ('set-font-attributes', {'target': target(1), 'value': text(b'square.20')}),
            ('set-font-ref', {'target': target(1), 'new-font': ('new-font-name', text(b'rec://font/none'))}),
            ('set-font-ref', {'target': target(1), 'new-font': ('new-font-reference', target(3))}),
            two('set-position', 1, 1, 0),
            results('get-position', 1, 4, 5), equals(4, 'integer', integer(1)),
            two('set-box-size', 1, -1, 40), two('set-box-size', 1, 1, 20),
            two('set-box-size', 1, 10, 20),
            results('get-box-size', 1, 4, 5), equals(5, 'integer', integer(20)),
            ('stop', target(1)), ('unload', target(1)),
            equals(3, 'octetstring', text(b'Hello')),
            results('get-text-content', 1, 3),
            ('run', target(2)),
            ('quit', target(0)),
        ]),
        link(11, 3, TEST_EVENT, [('append', {'target': target(3), 'value': text(b'!')})], data=('boolean', True)),
        link(12, 4, TEST_EVENT, [('add', {'target': target(4), 'value': integer(0)})], data=('boolean', True)),
        link(13, 5, TEST_EVENT, [('add', {'target': target(5), 'value': integer(0)})], data=('boolean', True)),
    ])

    # A canvas: each drawing action with valid and invalid geometry, Clear putting the original
    # colours back as attributes while later drawing keeps the pen, the colours read back into an
    # integer and an octet-string variable, and an unavailable canvas drawing nothing.
    def draw(action, n, *values):
        return (action, {'target': target(n), **{'value-%d' % (i + 1): integer(v) for i, v in enumerate(values)}})

    canvas = ('dynamic-line-art', {'object-identifier': ref(1), 'original-box-size': {'x-length': 100, 'y-length': 80},
                                   'original-position': {'x-position': 20, 'y-position': 30}, 'original-line-width': 2,
                                   'original-ref-line-colour': ('colour-index', 138), 'original-ref-fill-colour': ('colour-index', 4)})
    hidden = ('dynamic-line-art', {'object-identifier': ref(2), 'initially-active': False,
                                   'original-box-size': {'x-length': 10, 'y-length': 10}})
    yield 'canvas', application([
        canvas, hidden, int_var(3, 0), str_var(4, b''),
        link(10, 0, ON_RUN, [
            ('set-line-colour', {'target': target(1), 'value': ('new-colour-index', integer(112))}),
            ('clear', target(1)),
            draw('draw-line', 1, 0, 0, 50, 40),
            draw('draw-rectangle', 1, 10, 10, 30, 20),
            draw('draw-oval', 1, 0, 0, 40, 20), draw('draw-oval', 1, 0, 0, 0, 20),
            draw('draw-arc', 1, 0, 0, 40, 40, 0, 5760), draw('draw-arc', 1, 0, 0, 40, 40, 0, -5760),
            draw('draw-arc', 1, 0, 0, 40, 40, -1, 5760),
            draw('draw-sector', 1, 0, 0, 40, 40, 0, 5760),
            ('draw-polygon', {'target': target(1), 'pointlist': [{'x': integer(0), 'y': integer(0)}, {'x': integer(10), 'y': integer(0)},
                                                                 {'x': integer(5), 'y': integer(8)}]}),
            ('draw-polyline', {'target': target(1), 'pointlist': [{'x': integer(0), 'y': integer(0)}, {'x': indirect(99), 'y': integer(0)}]}),
            results('get-line-colour', 1, 3), equals(3, 'integer', integer(138)),
            results('get-fill-colour', 1, 4), equals(4, 'octetstring', text(b'\x00\x00\x00\x00')),
            results('get-line-width', 1, 3), equals(3, 'integer', integer(2)),
            two('set-box-size', 1, 60, 60),
            draw('draw-line', 2, 0, 0, 5, 5),
        ]),
        link(11, 3, TEST_EVENT, [('add', {'target': target(3), 'value': integer(0)})], data=('boolean', True)),
        link(12, 4, TEST_EVENT, [('append', {'target': target(4), 'value': text(b'')})], data=('boolean', True)),
    ])

    # A canvas drawn at the ends of the integers: an oval and an arc whose centres lie past the
    # largest integer, an arc whose end angle does too.
    yield 'canvas-ends', application([
        ('dynamic-line-art', {'object-identifier': ref(1), 'original-box-size': {'x-length': 40, 'y-length': 40},
                              'original-position': {'x-position': 0, 'y-position': 0}, 'original-line-width': 1}),
        link(10, 0, ON_RUN, [
            draw('draw-oval', 1, 2147483600, 0, 100, 20), draw('draw-oval', 1, 0, 2147483600, 20, 100),
            draw('draw-arc', 1, 2147483600, 2147483600, 100, 100, 0, 5760),
            draw('draw-arc', 1, 0, 0, 40, 40, 2147483000, 5760),
            draw('draw-oval', 1, 0, 0, 40, 20),
        ]),
    ])

    # A line from the canvas to the far end of the integers: only its part near the canvas is drawn.
    yield 'canvas-far-line', application([
        ('dynamic-line-art', {'object-identifier': ref(1), 'original-box-size': {'x-length': 40, 'y-length': 40},
                              'original-position': {'x-position': 0, 'y-position': 0}, 'original-line-width': 1}),
        link(10, 0, ON_RUN, [draw('draw-line', 1, 0, 0, 2147483647, 0), draw('draw-line', 1, -2147483647, 20, 20, 20)]),
    ])

    # A polyline and polygons reaching the far ends of the integers, and a polygon wholly far away.
    def points(*xy):
        return [{'x': integer(x), 'y': integer(y)} for x, y in xy]

    yield 'canvas-far-poly', application([
        ('dynamic-line-art', {'object-identifier': ref(1), 'original-box-size': {'x-length': 40, 'y-length': 40},
                              'original-position': {'x-position': 0, 'y-position': 0}, 'original-line-width': 1}),
        link(10, 0, ON_RUN, [
            ('draw-polyline', {'target': target(1), 'pointlist': points((0, 0), (2147483647, 0), (20, 20), (-2147483648, 30))}),
            ('draw-polygon', {'target': target(1), 'pointlist': points((0, 0), (2147483647, 0), (0, 30))}),
            ('draw-polygon', {'target': target(1), 'pointlist': points((-2147483648, -2147483648), (2147483647, -2147483648),
                                                                       (2147483647, 2147483647), (-2147483648, 2147483647))}),
            ('draw-polygon', {'target': target(1), 'pointlist': points((2147483000, 0), (2147483647, 0), (2147483647, 50))}),
        ]),
    ])

    # Bitmaps: a PNG drawn, the I-frame actions refused or without effect on it, transparency
    # values, content that does not decode, and content hooks the profile does not take.
    def bitmap(n, content, hook=None, box=(4, 2), position=(0, 0)):
        return visible('bitmap', n, content, box, position, hook)

    yield 'bitmaps', application([
        bitmap(1, png(4, 2, (255, 0, 0)), position=(100, 50)),
        bitmap(2, b'not a picture', position=(10, 10)),
        bitmap(3, png(4, 2, (0, 0, 255)), hook=5),
        bitmap(4, png(4, 2, (0, 0, 255)), hook=3),
        int_var(5, 7), int_var(6, 7),
        link(10, 0, ON_RUN, [
            two('scale-bitmap', 1, 8, 4),
            ('set-transparency', {'target': target(1), 'value': integer(25)}),
            ('set-transparency', {'target': target(1), 'value': integer(50)}),
            ('set-transparency', {'target': target(2), 'value': integer(50)}),
            two('set-bitmap-decode-offset', 1, 2, 2),
            results('get-bitmap-decode-offset', 1, 5, 6), equals(5, 'integer', integer(0)),
            two('set-box-size', 1, 8, 4),
            ('run', target(3)),
        ]),
        link(11, 5, TEST_EVENT, [('add', {'target': target(5), 'value': integer(0)})], data=('boolean', True)),
    ])

    # A picture moved: scaled for its new position on an HD screen.
    yield 'bitmap-move', application([bitmap(1, png(4, 2, (255, 0, 0)), position=(100, 50))])

    # A list group of five rectangles in three cells: the first item moved to the fourth shows
    # items 4 and 5 with the presentation events, scrolling past the end does nothing, a single
    # selection moves from 2 to 4, an item added past the end + 1 is refused and at the end + 1
    # appended; a token group's Move along its table and MoveTo(0), and its action slots.
    def any_event(n, source, event):
        return link(n, source, event, [('add', {'target': target(40), 'value': integer(1)})])

    cells = [{'x-position': 0, 'y-position': 0}, {'x-position': 100, 'y-position': 0}, {'x-position': 200, 'y-position': 0}]
    items = [{'a-visible': ref(n)} for n in (1, 2, 3, 4, 5)]
    yield 'lists', application([
        rectangle(1, (10, 10), (500, 500)), rectangle(2, (10, 10), (510, 500)), rectangle(3, (10, 10), (520, 500)),
        rectangle(4, (10, 10), (530, 500)), rectangle(5, (10, 10), (540, 500)),
        rectangle(6, (10, 10), (550, 500), active=False),
        ('list-group', {'object-identifier': ref(10), 'initially-active': False, 'token-group-items': items, 'positions': cells}),
        ('token-group', {'object-identifier': ref(20), 'initially-active': False,
                         'movement-table': [[2, 3, 1], [1, 1, 2]],
                         'token-group-items': [{'a-visible': ref(1), 'action-slots': [('null', None),
                                                                                       ('action-class', [('add', {'target': target(40), 'value': integer(100)})])]},
                                               {'a-visible': ref(2)}, {'a-visible': ref(3)}]}),
        int_var(40, 0), int_var(41, 0),
        any_event(30, 10, 24), any_event(31, 10, 25), any_event(32, 10, 26), any_event(33, 10, 27),
        any_event(34, 10, 28), any_event(35, 10, 29), any_event(36, 20, 11), any_event(37, 20, 12),
        link(50, 0, ON_RUN, [
            ('run', target(10)),
            ('set-first-item', {'target': target(10), 'value': integer(4)}),
            ('scroll-items', {'target': target(10), 'value': integer(2)}),
            ('select-item', {'target': target(10), 'value': integer(2)}),
            ('select-item', {'target': target(10), 'value': integer(4)}),
            ('add-item', {'target': target(10), 'item-index': integer(8), 'item': target(6)}),
            ('add-item', {'target': target(10), 'item-index': integer(6), 'item': target(6)}),
            results('get-list-size', 10, 41), equals(41, 'integer', integer(6)),
            ('run', target(20)),
            ('move', {'target': target(20), 'value': integer(1)}),
            ('move', {'target': target(20), 'value': integer(2)}),
            ('move', {'target': target(20), 'value': integer(3)}),
            ('move-to', {'target': target(20), 'value': integer(1)}),
            ('call-action-slot', {'target': target(20), 'value': integer(2)}),
            ('call-action-slot', {'target': target(20), 'value': integer(1)}),
            ('move-to', {'target': target(20), 'value': integer(0)}),
            ('call-action-slot', {'target': target(20), 'value': integer(1)}),
        ]),
        link(51, 41, TEST_EVENT, [('add', {'target': target(41), 'value': integer(0)})], data=('boolean', True)),
    ])

    # A wrapping list of three items addressed at the ends of the integers: the least integer (its
    # index one below it), a step of nearly the whole integer line back.
    yield 'list-ends', application([
        rectangle(1, (10, 10), (500, 500)), rectangle(2, (10, 10), (510, 500)), rectangle(3, (10, 10), (520, 500)),
        ('list-group', {'object-identifier': ref(10), 'token-group-items': [{'a-visible': ref(n)} for n in (1, 2, 3)],
                        'positions': [{'x-position': 0, 'y-position': 0}], 'wrap-around': True}),
        oref_var(11, b'', 0), bool_var(12, False),
        link(20, 10, 28, [('add', {'target': target(40), 'value': integer(1)})]),
        link(21, 11, TEST_EVENT, [('add', {'target': target(40), 'value': integer(10)})], data=('boolean', True)),
        link(22, 12, TEST_EVENT, [('add', {'target': target(40), 'value': integer(100)})], data=('boolean', True)),
        int_var(40, 0),
        link(50, 0, ON_RUN, [
            ('select-item', {'target': target(10), 'value': integer(-2147483648)}),
            ('get-item-status', {'target': target(10), 'value': integer(-2147483645), 'result': ref(12)}),
            ('test-variable', {'target': target(12), 'operator': integer(1), 'comparison-value': value('boolean', boolean(True))}),
            ('set-first-item', {'target': target(10), 'value': integer(-2147483647)}),
            ('get-cell-item', {'target': target(10), 'value': integer(1), 'result': ref(11)}),
            ('test-variable', {'target': target(11), 'operator': integer(1), 'comparison-value': value('object-reference', target(2))}),
            ('scroll-items', {'target': target(10), 'value': integer(-2147483647)}),
            ('get-cell-item', {'target': target(10), 'value': integer(1), 'result': ref(11)}),
            ('test-variable', {'target': target(11), 'operator': integer(1), 'comparison-value': value('object-reference', target(1))}),
        ]),
    ])

    # Sliders: values on and off the step, parameters that do not divide, a proportional
    # slider's portion limiting its steps, SetPortion refused on a normal one; the keys of a
    # left-growing slider while it interacts.
    def slider(n, style, orientation, low, high, step, portion=None):
        spec = {'object-identifier': ref(n), 'original-box-size': {'x-length': 100, 'y-length': 20},
                'original-position': {'x-position': 10, 'y-position': 10 + 30 * n}, 'orientation': orientation,
                'max-value': high, 'min-value': low, 'step-size': step, 'slider-style': style}
        if portion is not None:
            spec['initial-portion'] = portion
        return ('slider', spec)

    yield 'sliders', application([
        slider(1, 1, 2, 0, 10, 3), slider(2, 3, 2, 0, 10, 1, portion=4), slider(3, 1, 1, 0, 10, 1),
        int_var(5, 0), int_var(6, 0),
        link(24, 6, TEST_EVENT, [('add', {'target': target(6), 'value': integer(0)})], data=('boolean', True)),
        link(20, 1, 33, [('add', {'target': target(5), 'value': integer(1)})]),
        link(21, 2, 33, [('add', {'target': target(5), 'value': integer(1)})]),
        link(22, 3, 33, [('add', {'target': target(5), 'value': integer(1)})]),
        link(23, 3, 10, [('add', {'target': target(5), 'value': integer(1000)})]),
        link(10, 0, ON_RUN, [
            ('set-slider-value', {'target': target(1), 'value': integer(9)}),
            ('set-slider-value', {'target': target(1), 'value': integer(10)}),
            ('set-slider-parameters', {'target': target(1), 'value-1': integer(0), 'value-2': integer(10), 'value-3': integer(3)}),
            ('set-slider-parameters', {'target': target(1), 'value-1': integer(0), 'value-2': integer(9), 'value-3': integer(3)}),
            ('set-portion', {'target': target(1), 'value': integer(1)}),
            ('step', {'target': target(2), 'value': integer(6)}),
            ('step', {'target': target(2), 'value': integer(1)}),
            results('get-slider-value', 2, 6), equals(6, 'integer', integer(6)),
            ('set-slider-value', {'target': target(3), 'value': integer(5)}),
            ('set-interaction-status', {'target': target(3), 'value': boolean(True)}),
        ]),
    ])

    # Sliders at the ends of the integers: a range of nearly the whole integer line drawn in a box
    # one pixel longer than the thumb; on a step of -1 from the minimum, a step past the integers, a
    # value whose distance from the minimum does not fit an integer (2^31), and parameters of a
    # range of 2^31.
    yield 'slider-ends', application([
        ('slider', {'object-identifier': ref(1), 'original-box-size': {'x-length': 10, 'y-length': 20},
                    'original-position': {'x-position': 10, 'y-position': 10}, 'orientation': 2,
                    'max-value': 2147483647, 'min-value': -2147483647, 'step-size': 1, 'slider-style': 1,
                    'initial-value': 0}),
        slider(2, 1, 2, -2147483647, 2147483647, -1),
        link(10, 0, ON_RUN, [
            ('step', {'target': target(2), 'value': integer(2147483647)}),
            ('set-slider-value', {'target': target(2), 'value': integer(1)}),
            ('set-slider-parameters', {'target': target(2), 'value-1': integer(-2147483647), 'value-2': integer(1),
                                       'value-3': integer(-1)}),
        ]),
    ])

    # Hypertext: two anchors (no wrap), the focus set and read back, one anchor too few for
    # SetFocusPosition, the last fired anchor before any fired.
    esc = b'\x1b'
    marked = esc + b'D\x01\x00' + b'See ' + esc + b'A\x03one' + b'first' + esc + b'a' + b' or ' + esc + b'A\x03two' + b'second' + esc + b'a' + b'..'
    single = esc + b'A\x01K' + b'only' + esc + b'a' + b'..'
    yield 'htext', application([
        visible('hypertext', 1, marked, (300, 40), (10, 10)), visible('hypertext', 2, single, (300, 40), (10, 60)),
        int_var(3, 0), str_var(4, b''),
        link(10, 1, 32, [('add', {'target': target(3), 'value': integer(0)})]),
        link(11, 1, 7, [('get-last-anchor-fired', {'target': target(1), 'result': ref(4)})]),
        link(12, 0, ON_RUN, [
            ('get-last-anchor-fired', {'target': target(1), 'result': ref(4)}),
            ('set-focus-position', {'target': target(1), 'value': integer(2)}),
            results('get-focus-position', 1, 3), equals(3, 'integer', integer(2)),
            ('set-focus-position', {'target': target(2), 'value': integer(1)}),
            ('set-interaction-status', {'target': target(1), 'value': boolean(True)}),
        ]),
        link(13, 3, TEST_EVENT, [('add', {'target': target(3), 'value': integer(0)})], data=('boolean', True)),
    ])

    # A scene with an MPEG-2 I-frame (a sequence header's start code and a few bytes): red moves
    # it, green stops it.
    yield 'iframe', application([link(10, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/e/iframe.mhg', 0)),
                                                                         'connection-tag-or-null': ('null', None)})])])
    yield 'e/iframe.mhg', scene([
        visible('bitmap', 1, b'\x00\x00\x01\xb3' + bytes(12), (360, 288), (0, 0), hook=2),
        link(2, 0, USER_INPUT, [('set-position', {'target': target(1), 'value-1': integer(360), 'value-2': integer(288)})],
             data=('integer', 100)),
        link(3, 0, USER_INPUT, [('stop', target(1))], data=('integer', 101)),
    ])

    # A broadcast stream of the default service with its audio and video (component -1), run and
    # stopped with each of the actions its components take; its StreamPlaying adds 1 to variable
    # 13 and its StreamStopped 100. Red runs it again scaled; green stops it.
    def stream(n, reference, components, active=False, hook=10, storage=2, looping=1):
        return ('stream', {'object-identifier': ref(n), 'initially-active': active, 'content-hook': hook,
                           'original-content': ('referenced-content', {'content-reference': reference}),
                           'multiplex': components, 'storage': storage, 'looping': looping})

    def speed(n, numerator, denominator=None):
        rational = {'numerator': integer(numerator)}
        if denominator is not None:
            rational['denominator'] = integer(denominator)
        return ('set-speed', {'target': target(n), 'new-speed': rational})

    def stream_results(action, n, *variables):
        spec = {'target': target(n)}
        if len(variables) == 1:
            spec['result'] = ref(variables[0])
        else:
            for i, v in enumerate(variables):
                spec['result-%d' % (i + 1)] = ref(v)
        return (action, spec)

    yield 'av', application([link(10, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/e/av.mhg', 0)),
                                                                     'connection-tag-or-null': ('null', None)})])])
    yield 'e/av.mhg', scene([
        stream(1, b'rec://svc/def', [('audio', {'object-identifier': ref(2), 'component-tag': -1}),
                                     ('video', {'object-identifier': ref(3), 'original-box-size': {'x-length': 720, 'y-length': 576},
                                                'component-tag': -1})]),
        int_var(10, 7), int_var(11, 7), int_var(12, 7), int_var(13, 0),
        link(20, 0, ON_RUN, [
            ('run', target(1)),
            speed(1, 0, 1), speed(1, 0), speed(1, 1, 2),
            ('set-volume', {'target': target(2), 'value': integer(-1)}),
            ('set-volume', {'target': target(2), 'value': integer(0)}),
            stream_results('get-volume', 2, 10),
            ('scale-video', {'target': target(3), 'value-1': integer(360), 'value-2': integer(288)}),
            ('set-video-decode-offset', {'target': target(3), 'value-1': integer(10), 'value-2': integer(20)}),
            stream_results('get-video-decode-offset', 3, 11, 12),
            ('set-counter-position', {'target': target(1), 'value': integer(5)}),
            stream_results('get-counter-position', 1, 13),
            ('stop', target(3)), ('run', target(3)),
            ('stop', target(1)),
        ]),
        link(21, 1, 14, [('add', {'target': target(13), 'value': integer(1)})]),
        link(22, 1, 15, [('add', {'target': target(13), 'value': integer(100)})]),
        link(23, 0, USER_INPUT, [('run', target(1))], data=('integer', 100)),
        link(24, 0, USER_INPUT, [('stop', target(1))], data=('integer', 101)),
    ])

    # The scale and decode offset of a broadcast video whose values do not resolve (variable 99
    # is not declared): refused; the pair already held succeeds again.
    yield 'avpair', application([link(10, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/e/avpair.mhg', 0)),
                                                                         'connection-tag-or-null': ('null', None)})])])
    yield 'e/avpair.mhg', scene([
        stream(1, b'rec://svc/def', [('video', {'object-identifier': ref(3), 'original-box-size': {'x-length': 720, 'y-length': 576},
                                                'component-tag': -1})]),
        link(20, 0, ON_RUN, [
            ('run', target(1)),
            ('scale-video', {'target': target(3), 'value-1': indirect(99), 'value-2': integer(288)}),
            ('scale-video', {'target': target(3), 'value-1': integer(360), 'value-2': indirect(99)}),
            ('scale-video', {'target': target(3), 'value-1': integer(360), 'value-2': integer(288)}),
            ('scale-video', {'target': target(3), 'value-1': integer(360), 'value-2': integer(288)}),
            ('set-video-decode-offset', {'target': target(3), 'value-1': indirect(99), 'value-2': integer(20)}),
            ('set-video-decode-offset', {'target': target(3), 'value-1': integer(10), 'value-2': integer(20)}),
            ('set-video-decode-offset', {'target': target(3), 'value-1': integer(10), 'value-2': integer(20)}),
        ]),
    ])

    # The benchmark's broadcast stream: the key select (15) runs it, 16 stops it.
    yield 'avrun', application([link(10, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/s/avrun.mhg', 0)),
                                                                        'connection-tag-or-null': ('null', None)})])])
    yield 's/avrun.mhg', scene([
        stream(1, b'rec://svc/def', [('audio', {'object-identifier': ref(2), 'component-tag': -1}),
                                     ('video', {'object-identifier': ref(3), 'original-box-size': {'x-length': 720, 'y-length': 576},
                                                'component-tag': -1})]),
        link(20, 0, USER_INPUT, [('run', target(1))], data=('integer', 15)),
        link(21, 0, USER_INPUT, [('stop', target(1))], data=('integer', 16)),
    ])

    # An audio clip held in memory (hook 11, "/e/clip.mp2" of the carousel), played three times
    # (looping 3): its StreamPlaying adds 1 to variable 10, its StreamStopped 100. Red gives it the
    # same clip again while it plays.
    yield 'e/clip.mp2', b'\xff\xfd' + bytes(200)
    yield 'clip', application([link(10, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/e/clip.mhg', 0)),
                                                                       'connection-tag-or-null': ('null', None)})])])
    yield 'e/clip.mhg', scene([
        stream(1, b'/e/clip.mp2', [('audio', {'object-identifier': ref(2), 'component-tag': -1})], hook=11, storage=1, looping=3),
        int_var(10, 0),
        link(20, 0, ON_RUN, [('run', target(1))]),
        link(21, 1, 14, [('add', {'target': target(10), 'value': integer(1)})]),
        link(22, 1, 15, [('add', {'target': target(10), 'value': integer(100)})]),
        link(23, 0, USER_INPUT, [('set-data', {'target': target(1), 'new-content': (
            'new-referenced-content', {'generic-content-reference': ('content-reference', b'/e/clip.mp2'),
                                       'new-content-size': ('null', None)})})], data=('integer', 100)),
    ])

    # A DSM-CC stream event object of the carousel ("/s/events"): stream 2 with its events "go"
    # and "stop"; link 21, made before the stream, adds 1 to variable 10 at each "go", link 22, made
    # after it, 1 to 11 at each "stop"; the stream runs from the start.
    yield 'events', application([
        int_var(10, 0), int_var(11, 0),
        link(21, 2, STREAM_EVENT, [('add', {'target': target(10), 'value': integer(1)})], data=('octetstring', b'go')),
        stream(2, b'/s/events', [('audio', {'object-identifier': ref(3), 'component-tag': -1})]),
        link(22, 2, STREAM_EVENT, [('add', {'target': target(11), 'value': integer(1)})], data=('octetstring', b'stop')),
        link(20, 0, ON_RUN, [('run', target(2))]),
    ])

    # Streams the engine does not make: hook 10 held in memory, hook 11 as a stream, hook 15
    # without the streaming extension, an unknown hook; and two it makes: one without a multiplex
    # and one of the current service.
    yield 'badstreams', application([
        stream(1, b'rec://svc/def', [('audio', {'object-identifier': ref(11), 'component-tag': -1})], storage=1),
        stream(2, b'clip.mp2', [('audio', {'object-identifier': ref(12), 'component-tag': -1})], hook=11, storage=2),
        stream(3, b'http://127.0.0.1/a.ts', [('audio', {'object-identifier': ref(13), 'component-tag': -1})], hook=15),
        stream(4, b'rec://svc/def', []),
        stream(5, b'rec://svc/def', [('audio', {'object-identifier': ref(15), 'component-tag': -1})], hook=12),
        stream(6, b'rec://svc/cur', [('audio', {'object-identifier': ref(16), 'component-tag': -1})]),
        link(20, 0, ON_RUN, [('run', target(n)) for n in (1, 2, 3, 4, 5, 6)]),
    ])

    # A scene that takes no key.
    yield 'keyless', application([link(10, 0, ON_RUN, [('transition-to', {'target': ('direct-reference', ext(b'/e/keyless.mhg', 0)),
                                                                          'connection-tag-or-null': ('null', None)})])])
    yield 'e/keyless.mhg', scene([int_var(1, 0)])

    # The desktop colour set to opaque red.
    yield 'desktop', application([
        link(10, 0, ON_RUN, [('set-desktop-colour', {'target': target(0), 'value': ('new-absolute-colour', text(b'\xff\x00\x00\x00'))})]),
    ])

    # Entry fields: a numeric one of at most three characters, interacting from the start, its full
    # and completed events counted; one of any characters (letters by multi-tap under a profile
    # that takes every input type) with its entry point, overwrite mode and text read back; one
    # obscured; content longer than the maximum.
    def entry(n, content=b'', position=(10, 10), **extra):
        return visible('entry-field', n, content, (200, 40), position, **{'text-colour': ('colour-index', 138),
                                                                        'background-colour': ('colour-index', 4), **extra})

    def transition(name):
        return ('transition-to', {'target': ('direct-reference', ext(name, 0)), 'connection-tag-or-null': ('null', None)})

    yield 'entry-numeric', application([link(10, 0, ON_RUN, [transition(b'/e/numeric.mhg')])])
    yield 'e/numeric.mhg', scene([
        entry(1, **{'max-length': 3}),
        int_var(40, 0),
        link(20, 1, 30, [('add', {'target': target(40), 'value': integer(1)})]),
        link(21, 1, 10, [('add', {'target': target(40), 'value': integer(100)})]),
        link(10, 0, ON_RUN, [('set-interaction-status', {'target': target(1), 'value': boolean(True)})]),
    ])

    yield 'entry-alpha', application([
        entry(1, **{'input-type': 1}),
        entry(2, b'0123456789', position=(10, 60), **{'max-length': 4}),
        entry(3, position=(10, 110), **{'obscured-input': True, 'input-type': 3}),
        int_var(4, 0), bool_var(5, False), str_var(6, b''),
        link(20, 1, 30, [('add', {'target': target(4), 'value': integer(1000)})]),
        link(21, 2, 30, [('add', {'target': target(4), 'value': integer(1000)})]),
        link(10, 0, ON_RUN, [
            ('set-entry-point', {'target': target(2), 'value': integer(-5)}),
            results('get-entry-point', 2, 4), equals(4, 'integer', integer(0)),
            ('set-entry-point', {'target': target(2), 'value': integer(99)}),
            results('get-entry-point', 2, 4), equals(4, 'integer', integer(4)),
            ('set-overwrite-mode', {'target': target(2), 'value': boolean(True)}),
            results('get-overwrite-mode', 2, 5),
            ('test-variable', {'target': target(5), 'operator': integer(1), 'comparison-value': value('boolean', boolean(True))}),
            results('get-text-data', 2, 6), equals(6, 'octetstring', text(b'0123')),
            ('set-overwrite-mode', {'target': target(2), 'value': boolean(False)}),
            ('set-entry-point', {'target': target(2), 'value': integer(0)}),
            ('set-interaction-status', {'target': target(1), 'value': boolean(True)}),
        ]),
        link(11, 4, TEST_EVENT, [('add', {'target': target(4), 'value': integer(0)})], data=('boolean', True)),
        link(12, 5, TEST_EVENT, [('add', {'target': target(4), 'value': integer(0)})], data=('boolean', True)),
        link(13, 6, TEST_EVENT, [('add', {'target': target(4), 'value': integer(0)})], data=('boolean', True)),
    ])

    # A downloaded font and the texts that use it: a clone of a text using it is destroyed by its
    # Unload, then the font's new content redraws the texts that use it (the clone no more), and
    # a second font beyond the profile's one downloaded font gets no index.
    font_file = next(f for f in ('/usr/share/fonts/truetype/tiresias/tiresias_infofont.ttf',
                                 '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf') if os.path.exists(f))
    with open(font_file, 'rb') as f:
        font_bytes = f.read()
    font_ref = ('indirect-font', ref(1))
    yield 'fonts', application([
        ('font', {'object-identifier': ref(1), 'content-hook': 10, 'original-content': ('included-content', font_bytes)}),
        text_obj(2, b'Hi', **{'original-font': font_ref}),
        oref_var(3, b'', 0),
        ('font', {'object-identifier': ref(4), 'content-hook': 10, 'original-content': ('included-content', font_bytes)}),
        link(10, 0, ON_RUN, [
            ('clone', {'target': target(2), 'clone-ref-var': ref(3)}),
            ('unload', ('indirect-reference', ref(3))),
            ('set-data', {'target': target(1), 'new-content': ('new-included-content', text(font_bytes))}),
            ('set-font-ref', {'target': target(2), 'new-font': ('new-font-reference', target(4))}),
        ]),
    ])

    # Rectangles: line widths in and out of range, fill colours with and without a colour, the
    # stacking actions against available and unavailable objects.
    yield 'rects', application([
        rectangle(1, (100, 50), (10, 20), line=138, fill=112, width=2),
        rectangle(2, (10, 10), (0, 0), line=4),
        rectangle(3, (10, 10), (5, 5), active=False),
        link(10, 0, ON_RUN, [
            ('set-line-width', {'target': target(1), 'value': integer(256)}),
            ('set-line-width', {'target': target(1), 'value': integer(-1)}),
            ('set-line-width', {'target': target(1), 'value': integer(0)}),
            ('set-line-style', {'target': target(1), 'value': integer(2)}),
            ('set-line-colour', {'target': target(1), 'value': ('new-colour-index', integer(28))}),
            ('set-fill-colour', {'target': target(1)}),
            ('set-fill-colour', {'target': target(1), 'new-fill-colour': ('new-absolute-colour', text(b'xy'))}),
            ('put-before', {'target': target(2), 'value': target(3)}),
            ('put-behind', {'target': target(2), 'value': target(1)}),
            ('bring-to-front', target(2)),
            ('send-to-back', target(1)),
            ('send-to-back', target(2)),
            ('set-line-width', {'target': target(3), 'value': integer(1)}),
        ]),
    ])


def ic_files(base, status):
    def call(program_number, *values):
        return ('call', {'target': target(program_number), 'call-succeeded': ref(3), 'parameters': list(values)})

    def test(variable, kind, v, operator=1):
        return ('test-variable', {'target': target(variable), 'operator': integer(operator), 'comparison-value': value(kind, v)})

    succeeded = test(3, 'boolean', boolean(True))
    url = base.encode()
    ic_programs = [program(1, b'GIS'), program(2, b'RDa'), program(7, b'SCk'), program(8, b'GCk'), program(9, b'MSP'),
                   bool_var(3, False), int_var(4, -5), int_var(5, -7), str_var(6, b'unset'),
                   bool_var(10, False), int_var(11, 0), str_var(12, b''), bool_var(13, True), int_var(14, 0)]

    # GetICStatus and ReturnData: under the profile without interaction channel the form goes
    # nowhere and the answer code is 0.
    yield 'ic0', application(ic_programs + [
        link(20, 0, ON_RUN, [
            call(1, value('integer', indirect(4))), succeeded, test(4, 'integer', integer(status)),
            call(2, value('octetstring', text(url + b'vote')), value('octetstring', text(b'answer')),
                 value('octetstring', text(b'2')), value('integer', indirect(5)), value('octetstring', indirect(6))),
            succeeded, test(5, 'integer', integer(0)), test(6, 'octetstring', text(b'')),
        ]),
    ])

    # An interaction-channel stream of the server's, played twice (looping 2), with a video and
    # an audio component: prepared (Preload, which buffers it ahead), then triggers 1 at 100 and 2
    # at 200 set before it plays, 2 cleared again, its end position set to 500; Run. Its content available reads the counter's
    # maximum into 11; StreamPlaying moves the counter to 50, reads it into 10, pauses (speed 0)
    # and sets the end at 400; trigger 1 stops it; StreamStopped adds 1 to 12.
    def counter(action, n, v):
        return (action, {'target': target(n), 'value': integer(v)})

    def trigger(n, identifier, position=None):
        spec = {'target': target(n), 'trigger-identifier': integer(identifier)}
        if position is not None:
            spec['new-counter-value'] = integer(position)
        return ('set-counter-trigger', spec)

    yield 'icstream', application([
        ('stream', {'object-identifier': ref(1), 'initially-active': False, 'content-hook': 15,
                    'original-content': ('referenced-content', {'content-reference': url + b'stream.ts'}),
                    'multiplex': [('video', {'object-identifier': ref(2), 'original-box-size': {'x-length': 720, 'y-length': 576},
                                             'component-tag': -1, 'termination': 1}),
                                  ('audio', {'object-identifier': ref(3), 'component-tag': -1})],
                    'looping': 2}),
        int_var(10, -9), int_var(11, -9), int_var(12, 0),
        link(20, 0, ON_RUN, [('preload', target(1)), trigger(1, 1, 100), trigger(1, 2, 200), trigger(1, 2), counter('set-counter-end-position', 1, 500),
                             ('run', target(1))]),
        link(21, 1, 2, [('get-counter-max-position', {'target': target(1), 'result': ref(11)})]),
        link(22, 1, 14, [counter('set-counter-position', 1, 50), ('get-counter-position', {'target': target(1), 'result': ref(10)}),
                         ('set-speed', {'target': target(1), 'new-speed': {'numerator': integer(0)}}),
                         counter('set-counter-end-position', 1, 400)]),
        link(23, 1, 16, [('stop', target(1))], data=('integer', 1)),
        link(24, 1, 15, [('add', {'target': target(12), 'value': integer(1)})]),
    ])

    # The same stream's counter set before its first preparation: position 1880 and end 5000
    # (the end refused, with no player yet, but kept), then Run.
    yield 'icposition', application([
        ('stream', {'object-identifier': ref(1), 'initially-active': False, 'content-hook': 15,
                    'original-content': ('referenced-content', {'content-reference': url + b'stream.ts'}),
                    'multiplex': [('audio', {'object-identifier': ref(3), 'component-tag': -1})]}),
        link(20, 0, ON_RUN, [counter('set-counter-position', 1, 1880), counter('set-counter-end-position', 1, 5000),
                             ('run', target(1))]),
    ])

    # Where the server list allows the server: a cookie set and read back, a form posted (with
    # the cookie), three measurements (a budget, the whole file, an answer that stalls).
    yield 'icdata', application(ic_programs + [
        link(20, 0, ON_RUN, [
            call(7, value('octetstring', text(b'session,127.0.0.1/')), value('integer', integer(0)),
                 value('octetstring', text(b'abc123')), value('boolean', boolean(False))),
            succeeded,
            call(8, value('octetstring', text(b'session,127.0.0.1/')), value('boolean', indirect(10)),
                 value('integer', indirect(11)), value('octetstring', indirect(12)), value('boolean', indirect(13))),
            test(10, 'boolean', boolean(True)), test(11, 'integer', integer(65442)), test(12, 'octetstring', text(b'abc123')),
            test(13, 'boolean', boolean(False)),
            call(2, value('octetstring', text(url + b'vote')),
                 value('octetstring', text(b'name')), value('octetstring', text(b'Jo Bloggs & co')),
                 value('octetstring', text(b'score')), value('integer', integer(42)),
                 value('octetstring', text(b'flag')), value('boolean', boolean(True)),
                 value('octetstring', text(b'ref')), value('object-reference', target(4)),
                 value('integer', indirect(5)), value('octetstring', indirect(6))),
            succeeded, test(5, 'integer', integer(200)), test(6, 'octetstring', text(b'posted')),
            # An even parameter count: no transfer.
            call(2, value('octetstring', text(url + b'vote')), value('octetstring', text(b'x')),
                 value('integer', indirect(5)), value('octetstring', indirect(6))),
            test(3, 'boolean', boolean(False)),
            call(9, value('octetstring', text(url + b'files/stream.ts')), value('integer', integer(1000)),
                 value('integer', indirect(14))),
            test(14, 'integer', integer(0), operator=5),
            call(9, value('octetstring', text(url + b'files/stream.ts')), value('integer', integer(0)),
                 value('integer', indirect(14))),
            test(14, 'integer', integer(0), operator=5),
            call(9, value('octetstring', text(url + b'stall/stream.ts')), value('integer', integer(0)),
                 value('integer', indirect(14))),
            test(14, 'integer', integer(-1)),
        ]),
    ])

    # SetHybridFileSystem maps "hybrid://web/" onto the server's files: CheckContentRef finds a
    # file there and not a missing one; the default mapping (an empty path) finds it no more.
    def check(name):
        return ('call', {'target': target(2), 'call-succeeded': ref(3), 'parameters': [
            value('content-reference', ('content-reference', name)), value('boolean', indirect(4)),
            value('content-reference', indirect(5))]})

    yield 'icshf', application([
        program(1, b'SHF'), program(2, b'CCR'), bool_var(3, False), bool_var(4, False), cref_var(5, b''),
        link(20, 0, ON_RUN, [
            ('call', {'target': target(1), 'call-succeeded': ref(3), 'parameters': [
                value('octetstring', text(b'hybrid://web/')), value('octetstring', text(url + b'files/'))]}),
            succeeded,
            check(b'hybrid://web/stream.ts'), test(4, 'boolean', boolean(True)),
            check(b'hybrid://web/none.ts'), test(4, 'boolean', boolean(False)),
            ('call', {'target': target(1), 'call-succeeded': ref(3), 'parameters': [
                value('octetstring', text(b'')), value('octetstring', text(b''))]}),
            succeeded,
            check(b'hybrid://web/stream.ts'), test(4, 'boolean', boolean(False)),
            # Removing a mapping that is not there is refused: the call fails.
            ('call', {'target': target(1), 'call-succeeded': ref(3), 'parameters': [
                value('octetstring', text(b'hybrid://none/')), value('octetstring', text(b''))]}),
            test(3, 'boolean', boolean(False)),
        ]),
    ])


def write(encoded_files, out):
    """Writes each (name, spec) of encoded_files under the folder out."""
    for name, spec in encoded_files:
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            # Plain bytes are a content file as it is.
            f.write(spec if isinstance(spec, bytes) else m.encode(spec))


if __name__ == '__main__':
    # With a server's address and the host's channel status: the interaction-channel applications.
    write(ic_files(sys.argv[3], int(sys.argv[4])) if len(sys.argv) > 4 else list(files()) + list(visible_files()), sys.argv[2])
