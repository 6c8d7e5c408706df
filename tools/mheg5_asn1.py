#!/usr/bin/env python3
"""The developers' own pyasn1 module of the MHEG-5 notation (ISO/IEC 13522-5 with the additions
of the UK engine profile, ETSI ES 202 184), as the receiver decodes it.

    mheg5_asn1.py dump FILE...                  prints each file canonically, as mhegdump does
    mheg5_asn1.py encode [--indefinite] CASES    encodes values given as Python literals: each line
                                                 of CASES is "TYPE<tab>OUT<tab>VALUE", TYPE a type of
                                                 this module (SceneClass, ElementaryAction, ...),
                                                 VALUE a dict for a SEQUENCE or SET (by component
                                                 name), a pair (alternative, value) for a CHOICE, a
                                                 list for a SEQUENCE OF, and numbers, booleans,
                                                 bytes or None (NULL)
    mheg5_asn1.py reencode [--indefinite] IN OUT [IN OUT...]
                                                 decodes each IN and encodes it again into OUT
                                                 (BER, definite or indefinite lengths)

The canonical form: one line per value, fields by their names in the notation, presence words of
the types with OPTIONAL components as "m=0x..", CHOICEs as "#selector alternative", octet strings
in hex, list sizes in brackets. The component order is that of the notation (a SET's by ascending
tag, the untagged object identifier first), and so are the presence bits. The parameters of the
actions that share a shape are named as the receiver names them (target, value, value-1.., result,
result-1..).

A file this module cannot decode (an item of a class that is not decoded, an action that is not
part of the notation) is refused whole; the receiver's decoder passes over such elements.
"""
import sys

from pyasn1.codec.ber import decoder, encoder
from pyasn1.type import namedtype, tag, univ


def context(n, constructed=False):
    return tag.Tag(tag.tagClassContext, tag.tagFormatConstructed if constructed else tag.tagFormatSimple, n)


def I(n, t, value=None):
    if value is None:
        return t.subtype(implicitTag=context(n))
    return t.subtype(value=value, implicitTag=context(n))


def E(n, t):
    return t.subtype(explicitTag=context(n, True))


def N(name, t):
    return namedtype.NamedType(name, t)


def O(name, t):
    return namedtype.OptionalNamedType(name, t)


def D(name, t):
    return namedtype.DefaultedNamedType(name, t)


def seq(*fields):
    return univ.Sequence(componentType=namedtype.NamedTypes(*fields))


def set_(*fields):
    return univ.Set(componentType=namedtype.NamedTypes(*fields))


def choice(*fields):
    return univ.Choice(componentType=namedtype.NamedTypes(*fields))


def seq_of(t):
    return univ.SequenceOf(componentType=t)


INTEGER = univ.Integer()
BOOLEAN = univ.Boolean()
OCTETS = univ.OctetString()
NULL = univ.Null()
ENUM = univ.Enumerated()

# ---- shared value types ----
ExternalReference = seq(N('group-identifier', OCTETS), N('object-number', INTEGER))
ObjectReference = choice(N('internal-reference', INTEGER), N('external-reference', ExternalReference))
IndirectReference = E(236, ObjectReference)
GenericObjectReference = choice(N('direct-reference', ObjectReference), N('indirect-reference', IndirectReference))
GenericInteger = choice(N('integer', INTEGER), N('indirect-reference', IndirectReference))
GenericBoolean = choice(N('boolean', BOOLEAN), N('indirect-reference', IndirectReference))
GenericOctetString = choice(N('octetstring', OCTETS), N('indirect-reference', IndirectReference))
GenericContentReference = choice(N('content-reference', I(69, OCTETS)), N('indirect-reference', IndirectReference))
StandardIdentifier = seq(N('joint-iso-itu', INTEGER), N('mheg', INTEGER))
ReferencedContent = seq(N('content-reference', OCTETS), O('content-size', I(60, INTEGER)),
                        D('content-cache-priority', I(61, INTEGER, 127)))
ContentBody = choice(N('included-content', OCTETS), N('referenced-content', ReferencedContent))
NewContentSize = choice(N('content-size', GenericInteger), N('null', NULL))
NewReferencedContent = seq(N('generic-content-reference', GenericContentReference),
                           N('new-content-size', E(234, NewContentSize)),
                           O('new-content-cache-priority', E(235, GenericInteger)))
NewContent = choice(N('new-included-content', GenericOctetString), N('new-referenced-content', NewReferencedContent))
Colour = choice(N('colour-index', INTEGER), N('absolute-colour', OCTETS))
NewColour = choice(N('new-colour-index', E(230, GenericInteger)), N('new-absolute-colour', E(231, GenericOctetString)))
FontBody = choice(N('indirect-font', ObjectReference), N('direct-font', OCTETS))
NewFont = choice(N('new-font-name', E(232, GenericOctetString)), N('new-font-reference', E(233, GenericObjectReference)))
XYPosition = seq(N('x-position', INTEGER), N('y-position', INTEGER))
OriginalBoxSize = seq(N('x-length', INTEGER), N('y-length', INTEGER))
Point = seq(N('x', GenericInteger), N('y', GenericInteger))
Rational = seq(N('numerator', GenericInteger), O('denominator', GenericInteger))
GenericValue = choice(N('new-generic-boolean', E(225, GenericBoolean)), N('new-generic-integer', E(226, GenericInteger)),
                      N('new-generic-octetstring', E(227, GenericOctetString)),
                      N('new-generic-object-reference', E(228, GenericObjectReference)),
                      N('new-generic-content-reference', E(229, GenericContentReference)))
EmulatedEventData = choice(N('new-generic-boolean', E(225, GenericBoolean)), N('new-generic-integer', E(226, GenericInteger)),
                           N('new-generic-octet-string', E(227, GenericOctetString)))
ConnectionTagOrNull = choice(N('connection-tag', GenericInteger), N('null', NULL))
EventData = choice(N('boolean', BOOLEAN), N('integer', INTEGER), N('octetstring', OCTETS))

# ---- actions ----
TARGET = N('target', GenericObjectReference)


def integers(n):
    if n == 1:
        return seq(TARGET, N('value', GenericInteger))
    return seq(TARGET, *[N('value-%d' % (i + 1), GenericInteger) for i in range(n)])


def results(n):
    if n == 1:
        return seq(TARGET, N('result', ObjectReference))
    return seq(TARGET, *[N('result-%d' % (i + 1), ObjectReference) for i in range(n)])


def value(t):
    return seq(TARGET, N('value', t))


Parameters = seq_of(GenericValue)
Points = seq_of(Point)
References = seq_of(ObjectReference)
NewTimer = seq(N('timer-value', GenericInteger), O('absolute-time', GenericBoolean))

# (tag, name, parameters); None: the target alone.
ACTION_TYPES = [
    (115, 'activate', None), (116, 'add', integers(1)),
    (117, 'add-item', seq(TARGET, N('item-index', GenericInteger), N('item', GenericObjectReference))),
    (118, 'append', value(GenericOctetString)), (119, 'bring-to-front', None),
    (120, 'call', seq(TARGET, N('call-succeeded', ObjectReference), O('parameters', Parameters))),
    (121, 'call-action-slot', integers(1)), (122, 'clear', None),
    (123, 'clone', seq(TARGET, N('clone-ref-var', ObjectReference))), (124, 'close-connection', integers(1)),
    (125, 'deactivate', None), (126, 'del-item', value(GenericObjectReference)), (127, 'deselect', None),
    (128, 'deselect-item', integers(1)), (129, 'divide', integers(1)), (130, 'draw-arc', integers(6)),
    (131, 'draw-line', integers(4)), (132, 'draw-oval', integers(4)),
    (133, 'draw-polygon', seq(TARGET, N('pointlist', Points))), (134, 'draw-polyline', seq(TARGET, N('pointlist', Points))),
    (135, 'draw-rectangle', integers(4)), (136, 'draw-sector', integers(6)),
    (137, 'fork', seq(TARGET, N('fork-succeeded', ObjectReference), O('parameters', Parameters))),
    (138, 'get-availability-status', results(1)), (139, 'get-box-size', results(2)),
    (140, 'get-cell-item', seq(TARGET, N('value', GenericInteger), N('result', ObjectReference))),
    (141, 'get-cursor-position', results(2)),
    (142, 'get-engine-support', seq(TARGET, N('feature', GenericOctetString), N('answer', ObjectReference))),
    (143, 'get-entry-point', results(1)), (144, 'get-fill-colour', results(1)), (145, 'get-first-item', results(1)),
    (146, 'get-highlight-status', results(1)), (147, 'get-interaction-status', results(1)),
    (148, 'get-item-status', seq(TARGET, N('value', GenericInteger), N('result', ObjectReference))),
    (149, 'get-label', results(1)), (150, 'get-last-anchor-fired', results(1)), (151, 'get-line-colour', results(1)),
    (152, 'get-line-style', results(1)), (153, 'get-line-width', results(1)),
    (154, 'get-list-item', seq(TARGET, N('value', GenericInteger), N('result', ObjectReference))),
    (155, 'get-list-size', results(1)), (156, 'get-overwrite-mode', results(1)), (157, 'get-portion', results(1)),
    (158, 'get-position', results(2)), (159, 'get-running-status', results(1)), (160, 'get-selection-status', results(1)),
    (161, 'get-slider-value', results(1)), (162, 'get-text-content', results(1)), (163, 'get-text-data', results(1)),
    (164, 'get-token-position', results(1)), (165, 'get-volume', results(1)), (166, 'launch', None),
    (167, 'lock-screen', None), (168, 'modulo', integers(1)), (169, 'move', integers(1)), (170, 'move-to', integers(1)),
    (171, 'multiply', integers(1)),
    (172, 'open-connection', seq(TARGET, N('open-succeeded', ObjectReference), N('protocol', GenericOctetString),
                                 N('address', GenericOctetString), N('connection-tag', GenericInteger))),
    (173, 'preload', None), (174, 'put-before', value(GenericObjectReference)),
    (175, 'put-behind', value(GenericObjectReference)), (176, 'quit', None),
    (177, 'read-persistent', seq(TARGET, N('read-succeeded', ObjectReference), N('out-variables', References),
                                 N('in-file-name', GenericOctetString))),
    (178, 'run', None), (179, 'scale-bitmap', integers(2)), (180, 'scale-video', integers(2)),
    (181, 'scroll-items', integers(1)), (182, 'select', None), (183, 'select-item', integers(1)),
    (184, 'send-event', seq(TARGET, N('emulated-event-source', GenericObjectReference), N('emulated-event-type', ENUM),
                            O('emulated-event-data', EmulatedEventData))),
    (185, 'send-to-back', None), (186, 'set-box-size', integers(2)), (187, 'set-cache-priority', integers(1)),
    (188, 'set-counter-end-position', integers(1)), (189, 'set-counter-position', integers(1)),
    (190, 'set-counter-trigger', seq(TARGET, N('trigger-identifier', GenericInteger), O('new-counter-value', GenericInteger))),
    (191, 'set-cursor-position', integers(2)),
    (192, 'set-cursor-shape', seq(TARGET, O('new-cursor-shape', GenericObjectReference))),
    (193, 'set-data', seq(TARGET, N('new-content', NewContent))), (194, 'set-entry-point', integers(1)),
    (195, 'set-fill-colour', seq(TARGET, O('new-fill-colour', NewColour))), (196, 'set-first-item', integers(1)),
    (197, 'set-font-ref', seq(TARGET, N('new-font', NewFont))), (198, 'set-highlight-status', value(GenericBoolean)),
    (199, 'set-interaction-status', value(GenericBoolean)), (200, 'set-label', value(GenericOctetString)),
    (201, 'set-line-colour', value(NewColour)), (202, 'set-line-style', integers(1)), (203, 'set-line-width', integers(1)),
    (204, 'set-overwrite-mode', value(GenericBoolean)), (205, 'set-palette-ref', value(GenericObjectReference)),
    (206, 'set-portion', integers(1)), (207, 'set-position', integers(2)), (208, 'set-slider-value', integers(1)),
    (209, 'set-speed', seq(TARGET, N('new-speed', Rational))),
    (210, 'set-timer', seq(TARGET, N('timer-id', GenericInteger), O('new-timer', NewTimer))),
    (211, 'set-transparency', integers(1)), (212, 'set-variable', seq(TARGET, N('new-variable-value', GenericValue))),
    (213, 'set-volume', integers(1)), (214, 'spawn', None), (215, 'step', integers(1)), (216, 'stop', None),
    (217, 'store-persistent', seq(TARGET, N('store-succeeded', ObjectReference), N('in-variables', References),
                                  N('out-file-name', GenericOctetString))),
    (218, 'subtract', integers(1)),
    (219, 'test-variable', seq(TARGET, N('operator', GenericInteger), N('comparison-value', GenericValue))),
    (220, 'toggle', None), (221, 'toggle-item', integers(1)),
    (222, 'transition-to', seq(TARGET, N('connection-tag-or-null', ConnectionTagOrNull), O('transition-effect', GenericInteger))),
    (223, 'unload', None), (224, 'unlock-screen', None),
    # The UK engine profile's additions.
    (237, 'set-background-colour', value(NewColour)), (238, 'set-cell-position', integers(3)),
    (239, 'set-input-register', integers(1)), (240, 'set-text-colour', value(NewColour)),
    (241, 'set-font-attributes', value(GenericOctetString)), (242, 'set-video-decode-offset', integers(2)),
    (243, 'get-video-decode-offset', results(2)), (244, 'get-focus-position', results(1)),
    (245, 'set-focus-position', integers(1)), (246, 'set-bitmap-decode-offset', integers(2)),
    (247, 'get-bitmap-decode-offset', results(2)), (248, 'set-slider-parameters', integers(3)),
    (250, 'set-desktop-colour', value(NewColour)), (251, 'get-counter-position', results(1)),
    (252, 'get-counter-max-position', results(1)), (254, 'set-input-mask', value(GenericOctetString)),
]


def action_alternative(number, name, parameters):
    if parameters is None:
        return N(name, E(number, GenericObjectReference))
    return N(name, parameters.subtype(implicitTag=context(number, True)))


ElementaryAction = choice(*[action_alternative(*a) for a in ACTION_TYPES])
ActionClass = seq_of(ElementaryAction)

# ---- classes ----
ROOT = [N('object-identifier', ObjectReference)]
INGREDIENT = [D('initially-active', I(56, BOOLEAN, True)), O('content-hook', I(57, INTEGER)),
              O('original-content', E(58, ContentBody)), D('shared', I(59, BOOLEAN, False))]
VISIBLE = [N('original-box-size', I(76, OriginalBoxSize)), O('original-position', I(77, XYPosition)),
           O('original-palette-ref', E(78, ObjectReference))]
TEXT_HEAD = [O('character-set', I(38, INTEGER)), O('background-colour', E(39, Colour)), O('text-colour', E(41, Colour)),
             O('font-attributes', I(43, OCTETS))]
TEXT_TAIL = [O('original-font', E(86, FontBody)), D('horizontal-justification', I(87, ENUM, 1)),
             D('vertical-justification', I(88, ENUM, 1)), D('line-orientation', I(89, ENUM, 2)),
             D('start-corner', I(90, ENUM, 1)), D('text-wrapping', I(91, BOOLEAN, False))]
HIGHLIGHT = [O('highlight-ref-colour', E(49, Colour))]
ENGINE_RESP = [D('engine-resp', I(101, BOOLEAN, True))]

IngredientClass = set_(*ROOT, *INGREDIENT)
ProgramClass = set_(*ROOT, *INGREDIENT, N('name', I(64, OCTETS)), D('initially-available', I(65, BOOLEAN, True)))
OriginalValue = choice(N('boolean', BOOLEAN), N('integer', INTEGER), N('octetstring', OCTETS),
                       N('object-reference', E(68, ObjectReference)), N('content-reference', I(69, OCTETS)))
VariableClass = set_(*ROOT, *INGREDIENT, N('original-value', E(67, OriginalValue)))
LinkCondition = seq(N('event-source', ObjectReference), N('event-type', ENUM), O('event-data', EventData))
LinkClass = set_(*ROOT, *INGREDIENT, N('link-condition', I(62, LinkCondition)), N('link-effect', I(63, ActionClass)))
AudioClass = set_(*ROOT, *INGREDIENT, N('component-tag', I(98, INTEGER)), D('original-volume', I(99, INTEGER, 0)))
VideoClass = set_(*ROOT, *INGREDIENT, *VISIBLE, N('component-tag', I(98, INTEGER)), D('termination', I(100, ENUM, 2)))
StreamComponent = choice(N('audio', I(95, AudioClass)), N('video', I(96, VideoClass)))
StreamClass = set_(*ROOT, *INGREDIENT, O('multiplex', I(92, seq_of(StreamComponent))), D('storage', I(93, ENUM, 2)),
                   D('looping', I(94, INTEGER, 1)))
Movement = seq_of(INTEGER)
ActionSlot = choice(N('null', NULL), N('action-class', ActionClass))
TokenGroupItem = seq(N('a-visible', ObjectReference), O('action-slots', seq_of(ActionSlot)))
TOKEN_GROUP = [O('movement-table', I(70, seq_of(Movement))), O('token-group-items', I(71, seq_of(TokenGroupItem))),
               O('no-token-action-slots', I(72, seq_of(ActionSlot)))]
TokenGroupClass = set_(*ROOT, *INGREDIENT, *TOKEN_GROUP)
ListGroupClass = set_(*ROOT, *INGREDIENT, *TOKEN_GROUP, N('positions', I(73, seq_of(XYPosition))),
                      D('wrap-around', I(74, BOOLEAN, False)), D('multiple-selection', I(75, BOOLEAN, False)))
BitmapClass = set_(*ROOT, *INGREDIENT, *VISIBLE, D('tiling', I(79, BOOLEAN, False)),
                   D('original-transparency', I(80, INTEGER, 0)))
LineArtClass = set_(*ROOT, *INGREDIENT, *VISIBLE, D('bordered-bounding-box', I(81, BOOLEAN, True)),
                    D('original-line-width', I(82, INTEGER, 1)), D('original-line-style', I(83, INTEGER, 1)),
                    O('original-ref-line-colour', E(84, Colour)), O('original-ref-fill-colour', E(85, Colour)))
BUTTON_HEAD = [O('button-ref-colour', E(48, Colour)), *HIGHLIGHT]
ButtonClass = set_(*ROOT, *BUTTON_HEAD, *INGREDIENT, *VISIBLE, *ENGINE_RESP)
PUSH_BUTTON = [*ROOT, O('character-set', I(38, INTEGER)), *BUTTON_HEAD, *INGREDIENT, *VISIBLE, *ENGINE_RESP,
               O('original-label', I(113, OCTETS))]
PushButtonClass = set_(*PUSH_BUTTON)
SwitchButtonClass = set_(*PUSH_BUTTON, N('button-style', I(114, ENUM)))
TextClass = set_(*ROOT, *TEXT_HEAD, *INGREDIENT, *VISIBLE, *TEXT_TAIL)
INTERACTIBLE_TEXT = [*ROOT, *TEXT_HEAD, *HIGHLIGHT, *INGREDIENT, *VISIBLE, *TEXT_TAIL, *ENGINE_RESP]
EntryFieldClass = set_(*INTERACTIBLE_TEXT, D('input-type', I(109, ENUM, 3)), O('char-list', I(110, OCTETS)),
                       D('obscured-input', I(111, BOOLEAN, False)), D('max-length', I(112, INTEGER, 0)))
HyperTextClass = set_(*INTERACTIBLE_TEXT)
SliderClass = set_(*ROOT, *HIGHLIGHT, O('slider-ref-colour', E(50, Colour)), *INGREDIENT, *VISIBLE, *ENGINE_RESP,
                   N('orientation', I(102, ENUM)), N('max-value', I(103, INTEGER)), D('min-value', I(104, INTEGER, 1)),
                   O('initial-value', I(105, INTEGER)), O('initial-portion', I(106, INTEGER)),
                   D('step-size', I(107, INTEGER, 1)), D('slider-style', I(108, ENUM, 1)))

ITEM_TYPES = [(9, 'resident-program', ProgramClass), (13, 'font', IngredientClass),
              (15, 'boolean-variable', VariableClass), (16, 'integer-variable', VariableClass),
              (17, 'octet-string-variable', VariableClass), (18, 'object-reference-variable', VariableClass),
              (19, 'content-reference-variable', VariableClass), (20, 'link', LinkClass), (21, 'stream', StreamClass),
              (22, 'bitmap', BitmapClass), (24, 'dynamic-line-art', LineArtClass), (25, 'rectangle', LineArtClass),
              (26, 'hotspot', ButtonClass), (27, 'switch-button', SwitchButtonClass), (28, 'push-button', PushButtonClass),
              (29, 'text', TextClass), (30, 'entry-field', EntryFieldClass), (31, 'hypertext', HyperTextClass),
              (32, 'slider', SliderClass), (33, 'token-group', TokenGroupClass), (34, 'list-group', ListGroupClass)]
GroupItem = choice(*[N(name, I(number, t)) for number, name, t in ITEM_TYPES])
DefaultAttribute = choice(
    N('character-set', I(38, INTEGER)), N('background-colour', E(39, Colour)), N('text-content-hook', I(40, INTEGER)),
    N('text-colour', E(41, Colour)), N('font', E(42, FontBody)), N('font-attributes', I(43, OCTETS)),
    N('interchanged-program-content-hook', I(44, INTEGER)), N('stream-content-hook', I(45, INTEGER)),
    N('bitmap-content-hook', I(46, INTEGER)), N('line-art-content-hook', I(47, INTEGER)),
    N('button-ref-colour', E(48, Colour)), N('highlight-ref-colour', E(49, Colour)),
    N('slider-ref-colour', E(50, Colour)))
NextScene = seq(N('scene-ref', OCTETS), N('scene-weight', INTEGER))
GROUP = [*ROOT, O('standard-identifier', I(2, StandardIdentifier)), O('standard-version', I(3, INTEGER)),
         O('object-information', I(4, OCTETS)), O('on-start-up', I(5, ActionClass)), O('on-close-down', I(6, ActionClass)),
         D('original-group-cache-priority', I(7, INTEGER, 127)), O('items', I(8, seq_of(GroupItem)))]
ApplicationClass = I(0, set_(*GROUP, O('on-spawn-close-down', I(35, ActionClass)), O('on-restart', I(36, ActionClass)),
                             O('default-attributes', I(37, seq_of(DefaultAttribute))),
                             O('original-desktop-colour', E(249, Colour))))
SceneClass = I(1, set_(*GROUP, N('input-event-register', I(51, INTEGER)),
                       N('scene-coordinate-system', I(52, seq(N('x-scene', INTEGER), N('y-scene', INTEGER)))),
                       O('aspect-ratio', I(53, seq(N('width', INTEGER), N('height', INTEGER)))),
                       D('moving-cursor', I(54, BOOLEAN, False)), O('next-scenes', I(55, seq_of(NextScene))),
                       O('input-mask', I(253, OCTETS))))
InterchangedObject = choice(N('application', ApplicationClass), N('scene', SceneClass))

# Components read as unsigned numbers.
UNSIGNED = {'looping', 'original-line-style'}


def decode(data):
    value, rest = decoder.decode(data, asn1Spec=InterchangedObject)
    return value


def encode(value, indefinite=False):
    return encoder.encode(value, defMode=not indefinite)


def build(schema, spec):
    """A value of `schema` from its Python literal (see `encode` above)."""
    if isinstance(schema, univ.Choice):
        name, inner = spec
        value = schema.clone()
        types = schema.componentType
        value.setComponentByName(name, build(types.getTypeByPosition(types.getPositionByName(name)), inner))
        return value
    if isinstance(schema, (univ.Sequence, univ.Set)):
        value = schema.clone()
        types = schema.componentType
        for name, inner in spec.items():
            value.setComponentByName(name, build(types.getTypeByPosition(types.getPositionByName(name)), inner))
        return value
    if isinstance(schema, univ.SequenceOf):
        value = schema.clone()
        for i, inner in enumerate(spec):
            value.setComponentByPosition(i, build(schema.componentType, inner))
        return value
    if isinstance(schema, univ.Null):
        return schema.clone('')
    return schema.clone(spec)


def present(value, position):
    component = value.getComponentByPosition(position, default=None, instantiate=False)
    return component is not None and component.isValue


def dump_value(lines, depth, label, value):
    pad = '  ' * depth
    if isinstance(value, univ.Choice):
        name = value.getName()
        selector = value.componentType.getPositionByName(name) + 1
        dump_value(lines, depth, '%s: #%d %s' % (label, selector, name), value.getComponent())
    elif isinstance(value, (univ.Sequence, univ.Set)):
        types = value.componentType.namedTypes
        optional = [i for i, t in enumerate(types) if t.isOptional]
        head = label
        if optional:
            m = 0
            for bit, i in enumerate(optional):
                if present(value, i):
                    m |= 1 << bit
            head += ' m=0x%x' % m
        lines.append(pad + head + ' {')
        for i, t in enumerate(types):
            if t.isOptional and not present(value, i):
                continue
            dump_value(lines, depth + 1, t.name, value.getComponentByPosition(i))
        lines.append(pad + '}')
    elif isinstance(value, univ.SequenceOf):
        lines.append(pad + '%s [%d] {' % (label, len(value)))
        for element in value:
            dump_value(lines, depth + 1, '-', element)
        lines.append(pad + '}')
    elif isinstance(value, univ.Boolean):
        lines.append(pad + '%s: %s' % (label, 'true' if int(value) else 'false'))
    elif isinstance(value, univ.Integer):  # INTEGER and ENUMERATED
        number = int(value)
        if label in UNSIGNED:
            number &= 0xFFFFFFFF
        lines.append(pad + '%s: %d' % (label, number))
    elif isinstance(value, univ.Null):
        lines.append(pad + '%s: null' % label)
    elif isinstance(value, univ.OctetString):
        lines.append(pad + '%s: 0x%s' % (label, bytes(value).hex()))
    else:
        raise TypeError('no canonical form for %r' % type(value))


def dump(data):
    value = decode(data)
    lines = []
    dump_value(lines, 0, value.getName(), value.getComponent())
    return '\n'.join(lines) + '\n'


def main(argv):
    if len(argv) >= 2 and argv[0] == 'dump':
        for path in argv[1:]:
            with open(path, 'rb') as f:
                sys.stdout.write(dump(f.read()))
        return 0
    if len(argv) >= 2 and argv[0] == 'encode':
        import ast
        indefinite = argv[1] == '--indefinite'
        cases = argv[2] if indefinite else argv[1]
        with open(cases) as f:
            for line in f:
                if not line.strip():
                    continue
                type_name, out, literal = line.rstrip('\n').split('\t', 2)
                value = build(globals()[type_name], ast.literal_eval(literal))
                with open(out, 'wb') as o:
                    o.write(encode(value, indefinite))
        return 0
    if len(argv) >= 3 and argv[0] == 'reencode':
        indefinite = argv[1] == '--indefinite'
        paths = argv[2:] if indefinite else argv[1:]
        if not paths or len(paths) % 2:
            return 2
        for source, target in zip(paths[0::2], paths[1::2]):
            with open(source, 'rb') as f:
                value = decode(f.read())
            with open(target, 'wb') as f:
                f.write(encode(value, indefinite))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
