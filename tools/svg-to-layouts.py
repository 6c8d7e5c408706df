#!/usr/bin/env python3
"""Converts the text SVG layouts of the menus into the binary layout records built into the
receiver, and writes the layout table (BinarySVGSupplierInterface) as C++.

    svg-to-layouts.py --names layouts.txt --folder layouts --output BinarySVGLayoutTable.cpp
    svg-to-layouts.py --binary out.bin layout.svg

The names file lists one layout name a line; its line number less one is the layout's index. A
name with a file of that name in the folder gets that file's records; a name without one gets no
data (a null pointer and a length of 0).

The accepted text SVG is small on purpose: the elements g, rect, line, circle, ellipse, polyline,
polygon, path and image (each with an optional id), text (a preview placeholder: it and whatever
it holds make no record) inside one svg root. Records follow in source order:

    0 line      id; x1 y1 x2 y2 stroke-width (int16); opacity (int8); stroke
    1 rect      id; x y width height stroke-width (int16); opacity (int8); stroke; fill
    2 image     id; width height (int16); href; transform
    3 circle    id; cx cy r stroke-width (int16); opacity (int8); stroke; fill
    4 ellipse   id; cx cy rx ry stroke-width (int16); opacity (int8); stroke; fill
    5 polyline  id; stroke-width (int16); opacity (int8); stroke; fill; points
    6 polygon   id; stroke-width (int16); opacity (int8); stroke; fill; points
    7 path      id; stroke-width (int16); opacity (int8); stroke; fill; d
    8 g         id
    9 /g        (kind byte alone)

Texts end in a NUL byte (a lone NUL: absent); int16 are little-endian. Fixed fields are whole
pixels within int16 (absent: 0); opacity is written in tenths (absent: 10); colours are #RRGGBB
or none; an image's x and y become its transform "matrix(1 0 0 1 x y)". Anything else stops the
conversion with "file:line: reason" on standard error and exit status 1.
"""

import argparse
import os
import re
import struct
import sys
import xml.parsers.expat

FIXED = {
    'line': ('x1', 'y1', 'x2', 'y2', 'stroke-width'),
    'rect': ('x', 'y', 'width', 'height', 'stroke-width'),
    'circle': ('cx', 'cy', 'r', 'stroke-width'),
    'ellipse': ('cx', 'cy', 'rx', 'ry', 'stroke-width'),
    'polyline': ('stroke-width',),
    'polygon': ('stroke-width',),
    'path': ('stroke-width',),
    'image': ('width', 'height'),
}
KINDS = {'line': 0, 'rect': 1, 'image': 2, 'circle': 3, 'ellipse': 4, 'polyline': 5, 'polygon': 6, 'path': 7}
COLOURS = {
    'line': ('stroke',),
    'rect': ('stroke', 'fill'),
    'circle': ('stroke', 'fill'),
    'ellipse': ('stroke', 'fill'),
    'polyline': ('stroke', 'fill'),
    'polygon': ('stroke', 'fill'),
    'path': ('stroke', 'fill'),
    'image': (),
}
TAIL = {'polyline': 'points', 'polygon': 'points', 'path': 'd'}
ROOT_ATTRIBUTES = {'xmlns', 'xmlns:xlink', 'width', 'height', 'viewBox', 'version'}
WHOLE = re.compile(r'^[+-]?[0-9]+$')
OPACITY = re.compile(r'^(0(\.[0-9])?|1(\.0)?|\.[0-9])$')
COLOUR = re.compile(r'^#[0-9A-Fa-f]{6}$')
MAX_HREF = 79


class Refusal(Exception):
    def __init__(self, line, reason):
        Exception.__init__(self, reason)
        self.line = line
        self.reason = reason


def text_bytes(value, line, what):
    try:
        data = value.encode('ascii')
    except UnicodeEncodeError:
        raise Refusal(line, '%s is not ASCII' % what)
    if b'\0' in data:
        raise Refusal(line, '%s holds a NUL byte' % what)
    return data + b'\0'


def whole(value, line, name):
    if value is None:
        return 0
    if not WHOLE.match(value):
        raise Refusal(line, '%s="%s" is not a whole number of pixels' % (name, value))
    number = int(value)
    if number < -32768 or number > 32767:
        raise Refusal(line, '%s="%s" is outside int16' % (name, value))
    return number


def opacity(value, line):
    if value is None:
        return 10
    if not OPACITY.match(value):
        raise Refusal(line, 'opacity="%s" is not 0 to 1 in tenths' % value)
    return int(round(float(value) * 10))


def colour(value, line, name):
    if value is None:
        return b'\0'
    if value != 'none' and not COLOUR.match(value):
        raise Refusal(line, '%s="%s" is neither #RRGGBB nor none' % (name, value))
    return text_bytes(value, line, name)


class Converter:
    def __init__(self):
        self.out = bytearray()
        self.depth = 0          # open elements, the root included
        self.groups = 0         # open g elements
        self.in_text = 0        # depth inside a text placeholder
        self.leaf_open = False  # a shape element is open: nothing may nest in it
        self.parser = None

    def line(self):
        return self.parser.CurrentLineNumber

    def start(self, name, attributes):
        line = self.line()
        if self.in_text:
            self.in_text += 1
            return
        if self.depth == 0:
            if name != 'svg':
                raise Refusal(line, 'the root element is <%s>, not <svg>' % name)
            for key in attributes:
                if key not in ROOT_ATTRIBUTES:
                    raise Refusal(line, 'unknown attribute %s on <svg>' % key)
            self.depth = 1
            return
        if self.leaf_open:
            raise Refusal(line, '<%s> inside a shape element' % name)
        self.depth += 1
        if name == 'text':
            self.in_text = 1
            return
        if name == 'g':
            for key in attributes:
                if key != 'id':
                    raise Refusal(line, 'unknown attribute %s on <g>' % key)
            self.out.append(8)
            self.out += text_bytes(attributes.get('id', ''), line, 'id')
            self.groups += 1
            return
        if name not in KINDS:
            raise Refusal(line, 'unknown element <%s>' % name)
        self.leaf_open = True
        self.out += self.record(name, attributes, line)

    def record(self, name, attributes, line):
        known = set(FIXED[name]) | set(COLOURS[name]) | {'id'}
        if name != 'image':
            known.add('opacity')
        if name in TAIL:
            known.add(TAIL[name])
        if name == 'image':
            known |= {'x', 'y', 'href', 'xlink:href'}
        for key in attributes:
            if key == 'style':
                raise Refusal(line, 'style attributes are not converted; write each property as an attribute')
            if key not in known:
                raise Refusal(line, 'unknown attribute %s on <%s>' % (key, name))
        record = bytearray([KINDS[name]])
        record += text_bytes(attributes.get('id', ''), line, 'id')
        for field in FIXED[name]:
            record += struct.pack('<h', whole(attributes.get(field), line, field))
        if name == 'image':
            href = attributes.get('xlink:href', attributes.get('href', ''))
            if len(href) > MAX_HREF:
                raise Refusal(line, 'href of %d characters (at most %d)' % (len(href), MAX_HREF))
            record += text_bytes(href, line, 'href')
            x = whole(attributes.get('x'), line, 'x')
            y = whole(attributes.get('y'), line, 'y')
            record += text_bytes('matrix(1 0 0 1 %d %d)' % (x, y), line, 'transform')
            return record
        record.append(opacity(attributes.get('opacity'), line))
        for field in COLOURS[name]:
            record += colour(attributes.get(field), line, field)
        if name in TAIL:
            value = attributes.get(TAIL[name], '')
            if name == 'path' and re.search('[Aa]', value):
                raise Refusal(line, 'arc commands are not supported in path data')
            record += text_bytes(value, line, TAIL[name])
        return record

    def end(self, name):
        if self.in_text:
            self.in_text -= 1
            if self.in_text == 0:
                self.depth -= 1
            return
        self.depth -= 1
        if name == 'g':
            self.out.append(9)
            self.groups -= 1
        elif name in KINDS:
            self.leaf_open = False

    def convert(self, path):
        self.parser = xml.parsers.expat.ParserCreate()
        self.parser.StartElementHandler = self.start
        self.parser.EndElementHandler = self.end
        with open(path, 'rb') as source:
            data = source.read()
        try:
            self.parser.Parse(data, True)
        except xml.parsers.expat.ExpatError as error:
            raise Refusal(error.lineno, 'not well-formed XML: %s' % xml.parsers.expat.ErrorString(error.code))
        return bytes(self.out)


def convert_file(path):
    try:
        return Converter().convert(path)
    except Refusal as refusal:
        sys.stderr.write('%s:%d: %s\n' % (path, refusal.line, refusal.reason))
        sys.exit(1)


def c_bytes(data):
    lines = []
    for i in range(0, len(data), 16):
        lines.append('    ' + ', '.join('0x%02X' % b for b in data[i:i + 16]) + ',')
    return '\n'.join(lines)


def write_table(names_path, folder, output):
    with open(names_path) as f:
        names = [n.strip() for n in f if n.strip()]
    parts = ['// Generated by tools/svg-to-layouts.py from %s: do not edit.' % os.path.basename(names_path),
             '#include "svg_components/BinarySVGSupplierInterface.h"', '', 'namespace {']
    rows = []
    for index, name in enumerate(names):
        source = os.path.join(folder, name)
        if os.path.exists(source):
            data = convert_file(source)
            parts.append('// %d %s' % (index, name))
            parts.append('const unsigned char kLayout%d[%d] = {' % (index, max(1, len(data))))
            parts.append(c_bytes(data) if data else '    0,')
            parts.append('};')
            rows.append('    {"%s", kLayout%d, %du},' % (name, index, len(data)))
        else:
            rows.append('    {"%s", nullptr, 0u},' % name)
    parts.append('}  // namespace')
    parts.append('')
    parts.append('const BinarySVGSupplierInterface::Row BinarySVGSupplierInterface::kRows[] = {')
    parts += rows
    parts.append('};')
    parts.append('const unsigned BinarySVGSupplierInterface::kRowCount = %d;' % len(names))
    text = '\n'.join(parts) + '\n'
    if os.path.exists(output):
        with open(output) as f:
            if f.read() == text:
                return
    with open(output, 'w') as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description='Converts text SVG layouts into binary layout records.')
    parser.add_argument('--names')
    parser.add_argument('--folder')
    parser.add_argument('--output')
    parser.add_argument('--binary', nargs=2, metavar=('OUT', 'SVG'))
    arguments = parser.parse_args()
    if arguments.binary:
        data = convert_file(arguments.binary[1])
        with open(arguments.binary[0], 'wb') as f:
            f.write(data)
        return 0
    if not (arguments.names and arguments.folder and arguments.output):
        parser.error('--names, --folder and --output are needed, or --binary')
    write_table(arguments.names, arguments.folder, arguments.output)
    return 0


if __name__ == '__main__':
    sys.exit(main())
