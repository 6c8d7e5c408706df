#!/bin/sh
# Installs the browser's HTML theme of a build tree into a DAVED_DIR: install-htmlui.sh <build
# folder> <DAVED_DIR>. The theme's files are replaced; thumbnails the browser made (the files of
# htmlui/thumbnails/ beside predefined/) stay. The layout's home page address is written with the
# folder it now lies in.
set -eu
build="$1"
daved_dir="$2"
[ -f "$build/htmlui/themes.ini" ] || { echo "install-htmlui.sh: no theme in $build/htmlui (build the htmlui target)" >&2; exit 1; }
mkdir -p "$daved_dir/htmlui/thumbnails"
rm -rf "$daved_dir/htmlui/default" "$daved_dir/htmlui/thumbnails/predefined"
cp "$build/htmlui/themes.ini" "$daved_dir/htmlui/themes.ini"
cp -R "$build/htmlui/default" "$daved_dir/htmlui/default"
cp -R "$build/htmlui/thumbnails/predefined" "$daved_dir/htmlui/thumbnails/predefined"
# The folder as a file: address path (no characters that need escaping in sed's replacement).
folder=$(cd "$daved_dir" && pwd -P)
case "$folder" in *'|'*|*'&'*|*'\'*) echo "install-htmlui.sh: unusable folder name $folder" >&2; exit 1 ;; esac
sed "s|@DAVED_DIR@|$folder|g" "$build/htmlui/default/layout.ini" > "$daved_dir/htmlui/default/layout.ini"
