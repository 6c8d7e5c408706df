#!/usr/bin/python3
"""The layout converter over a table of small sources: each output must equal the records made
here independently with struct, and each refused source must name its file and line."""

import os
import struct
import subprocess
import sys
import tempfile

CONVERTER = sys.argv[1]


def t(s):
    return s.encode('ascii') + b'\0'


def h(*values):
    return struct.pack('<%dh' % len(values), *values)


def b(value):
    return struct.pack('<b', value)


def svg(body, line_break=True):
    return '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="1280" height="720">\n%s\n</svg>\n' % body


CASES = [
    ('rect with everything', '<rect id="r" x="1" y="-2" width="300" height="40" stroke-width="2" opacity="0.9" stroke="#3F3F3F" fill="#ffffff"/>',
     b'\x01' + t('r') + h(1, -2, 300, 40, 2) + b(9) + t('#3F3F3F') + t('#ffffff')),
    ('rect with defaults and no id', '<rect width="5" height="6"/>',
     b'\x01' + t('') + h(0, 0, 5, 6, 0) + b(10) + t('') + t('')),
    ('line', '<line id="l" x1="-32768" y1="32767" x2="3" y2="4" stroke-width="1" stroke="none"/>',
     b'\x00' + t('l') + h(-32768, 32767, 3, 4, 1) + b(10) + t('none')),
    ('circle', '<circle cx="10" cy="20" r="5" fill="#00FF00" opacity="0"/>',
     b'\x03' + t('') + h(10, 20, 5, 0) + b(0) + t('') + t('#00FF00')),
    ('ellipse', '<ellipse id="e" cx="10" cy="20" rx="5" ry="6" stroke="#000000" opacity="1"/>',
     b'\x04' + t('e') + h(10, 20, 5, 6, 0) + b(10) + t('#000000') + t('')),
    ('polyline', '<polyline points="0,0 10,10" stroke="#FF0000" fill="none" stroke-width="3" opacity=".6"/>',
     b'\x05' + t('') + h(3) + b(6) + t('#FF0000') + t('none') + t('0,0 10,10')),
    ('polygon', '<polygon id="p" points="0,0 10,0 5,8.5" fill="#0000FF"/>',
     b'\x06' + t('p') + h(0) + b(10) + t('') + t('#0000FF') + t('0,0 10,0 5,8.5')),
    ('path', '<path d="M0 0 C0 10 10 10 10 0 Z" fill="#123456" opacity="0.1"/>',
     b'\x07' + t('') + h(0) + b(1) + t('') + t('#123456') + t('M0 0 C0 10 10 10 10 0 Z')),
    ('image at a position', '<image id="i" x="-5" y="7" width="40" height="30" xlink:href="../png/a.png"/>',
     b'\x02' + t('i') + h(40, 30) + t('../png/a.png') + t('matrix(1 0 0 1 -5 7)')),
    ('image without position', '<image width="4" height="3" href="b.png"/>',
     b'\x02' + t('') + h(4, 3) + t('b.png') + t('matrix(1 0 0 1 0 0)')),
    ('groups nest, text makes no record', '<g id="gTopL"><g><rect width="1" height="1"/></g></g><text x="1" y="2">Title <tspan>x</tspan></text>',
     b'\x08' + t('gTopL') + b'\x08' + t('') + b'\x01' + t('') + h(0, 0, 1, 1, 0) + b(10) + t('') + t('') + b'\x09\x09'),
    ('empty layout', '', b''),
]

REFUSALS = [
    ('unknown element', '<rect width="1" height="1"/>\n<foo/>', 3),
    ('unknown attribute', '\n<rect width="1" height="1" rx="3"/>', 3),
    ('style', '<rect style="fill:red" width="1" height="1"/>', 2),
    ('a fraction', '<rect width="1.5" height="1"/>', 2),
    ('outside int16', '<line x1="32768"/>', 2),
    ('another colour form', '<rect fill="red"/>', 2),
    ('short colour', '<rect stroke="#FFF"/>', 2),
    ('opacity not in tenths', '<rect opacity="0.25"/>', 2),
    ('an arc', '<path d="M0 0 A5 5 0 0 1 10 10"/>', 2),
    ('href of 80 characters', '<image href="%s"/>' % ('x' * 80), 2),
    ('not XML', '<rect>', 3),
]


def run(source_text, folder, name):
    path = os.path.join(folder, name)
    with open(path, 'w') as f:
        f.write(source_text)
    out = os.path.join(folder, name + '.bin')
    result = subprocess.run(['/usr/bin/python3', CONVERTER, '--binary', out, path], capture_output=True, text=True)
    data = open(out, 'rb').read() if result.returncode == 0 else None
    return result, data, path


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for i, (what, body, expected) in enumerate(CASES):
            result, data, _ = run(svg(body), folder, 'case%d.svg' % i)
            if result.returncode != 0 or data != expected:
                failures += 1
                print('FAIL %s: %s\n  got      %r\n  expected %r' % (what, result.stderr.strip(), data, expected))
        longest = '<image href="%s"/>' % ('x' * 79)
        result, data, _ = run(svg(longest), folder, 'longest.svg')
        if result.returncode != 0:
            failures += 1
            print('FAIL an href of 79 characters is refused: %s' % result.stderr)
        for i, (what, body, line) in enumerate(REFUSALS):
            result, data, path = run(svg(body), folder, 'refused%d.svg' % i)
            prefix = '%s:%d: ' % (path, line)
            if result.returncode == 0 or not result.stderr.startswith(prefix):
                failures += 1
                print('FAIL refusal %s: status %d, stderr %r, expected it to start with %r' % (what, result.returncode, result.stderr, prefix))
        # The table: a name with a file gets its bytes, one without gets no data.
        layouts = os.path.join(folder, 'layouts')
        os.mkdir(layouts)
        with open(os.path.join(layouts, 'b.svg'), 'w') as f:
            f.write(svg('<g id="x"></g>'))
        with open(os.path.join(folder, 'names.txt'), 'w') as f:
            f.write('a.svg\nb.svg\n')
        table = os.path.join(folder, 'table.cpp')
        result = subprocess.run(['/usr/bin/python3', CONVERTER, '--names', os.path.join(folder, 'names.txt'), '--folder', layouts, '--output', table],
                                capture_output=True, text=True)
        text = open(table).read() if result.returncode == 0 else ''
        for needle in ('{"a.svg", nullptr, 0u}', '{"b.svg", kLayout1, 4u}', '0x08, 0x78, 0x00, 0x09', 'kRowCount = 2;'):
            if needle not in text:
                failures += 1
                print('FAIL table lacks %r: %s' % (needle, result.stderr))
    print('%d failures' % failures)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
