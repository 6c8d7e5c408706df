#!/usr/bin/env python3
"""The link checker (tools/check-doc-links.py) on small trees of Markdown files."""

import importlib.util
import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

_TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-doc-links.py")
_spec = importlib.util.spec_from_file_location("check_doc_links", _TOOL)
checker = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(checker)


class CheckDocLinksTest(unittest.TestCase):
    def run_on(self, files):
        """Writes `files` (relative path -> text) into a fresh tree and runs the checker on it."""
        with tempfile.TemporaryDirectory() as root:
            for name, text in files.items():
                path = os.path.join(root, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as stream:
                    stream.write(text)
            out = io.StringIO()
            with redirect_stdout(out):
                status = checker.main(["check-doc-links.py", root])
            return status, out.getvalue()

    def test_links_that_resolve_pass(self):
        status, out = self.run_on({
            "README.md": "See [the layout](docs/layout.md#folders-and-layers), [tools](tools/) and "
                         "[a file](tools/run.sh \"title\"), [web](https://example.org/x.md), [top](#quolt).\n"
                         "# Quolt\n[ref]: docs/layout.md\n",
            "docs/layout.md": "# Layout\n## Folders and `layers`\n[back](../README.md#quolt)\n",
            "tools/run.sh": "",
        })
        self.assertEqual(status, 0, out)
        self.assertIn("7 links in 2 files, 0 broken", out)

    def test_broken_links_are_named_with_file_and_line(self):
        cases = [
            ("[gone](docs/gone.md)", "README.md:1: docs/gone.md: no such file"),
            ("[a](docs/a.md#nowhere)", "README.md:1: docs/a.md#nowhere: no heading for #nowhere in docs/a.md"),
            ("[self](#missing)", "README.md:1: #missing: no heading for #missing in README.md"),
            ("[abs](/etc/passwd)", "README.md:1: /etc/passwd: absolute path"),
            ("[out](../outside.md)", "README.md:1: ../outside.md: points outside the tree"),
            ("[ref]: docs/none.md", "README.md:1: docs/none.md: no such file"),
        ]
        for link, expected in cases:
            with self.subTest(link=link):
                status, out = self.run_on({"README.md": link + "\n", "docs/a.md": "# A\n"})
                self.assertEqual(status, 1, out)
                self.assertIn(expected, out)

    def test_repeated_headings_take_numbered_anchors(self):
        text = "## Notes\n## Notes\n[one](#notes) [two](#notes-1) [three](#notes-2)\n"
        status, out = self.run_on({"README.md": text})
        self.assertEqual(status, 1, out)
        self.assertIn("#notes-2: no heading", out)
        self.assertNotIn("#notes-1: no heading", out)

    def test_code_is_not_read_for_links(self):
        text = "```\n[in a block](gone.md)\n## Not a heading\n```\n`[in a span](gone.md)`\n[real](#not-a-heading)\n"
        status, out = self.run_on({"README.md": text})
        self.assertEqual(status, 1, out)
        self.assertNotIn("gone.md", out)
        self.assertIn("#not-a-heading: no heading", out)

    def test_build_and_hidden_folders_are_left_out(self):
        status, out = self.run_on({
            "README.md": "fine\n",
            "build/release/x.md": "[gone](gone.md)\n",
            ".git/y.md": "[gone](gone.md)\n",
            "tests/fuzz/README.md": "[gone](gone.md)\n",
        })
        self.assertEqual(status, 1, out)
        self.assertIn("tests/fuzz/README.md:1: gone.md: no such file", out)
        self.assertIn("1 broken", out)


if __name__ == "__main__":
    unittest.main()
