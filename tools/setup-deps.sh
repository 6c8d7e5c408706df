#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache mold pkg-config stress-ng
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-crcmod python3-cryptography zlib1g-dev
  libdvbpsi-dev ffmpeg dtv-scan-tables
  libcurl4-openssl-dev openssl libssl-dev python3-pyftpdlib iproute2
  # The HTTP client tests compare their cookie lines with the curl program's jar.
  curl
  libpng-dev libpixman-1-dev python3-pil libjpeg62-turbo-dev libjpeg-turbo-progs
  # The media file tests read the ID3 tags of their MP3s with mutagen as well.
  python3-mutagen
  # The contact sheets of the menu layouts compare our drawing with rsvg-convert's.
  librsvg2-bin
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev sox
  # The window of a PC run (tools/run-receiver.sh --window): picture, sound and keyboard.
  libsdl2-dev
  libxml2-dev libxml2-utils
  clang libclang-rt-14-dev
  libunwind-dev
  socat lrzsz python3-pexpect python3-serial
  minidlna
  # The DLNA kit of the PC (GUPnP, GUPnP-AV, GSSDP) and the DLNA tests' peers: a python GUPnP
  # control point, gerbera and the headless gmediarender (GStreamer's good plug-ins and libav).
  libgupnp-1.6-dev libgupnp-av-1.0-dev libgssdp-1.6-dev
  python3-gi gir1.2-gupnp-1.6 gir1.2-gupnp-av-1.0 gerbera gmediarender gstreamer1.0-plugins-good gstreamer1.0-libav
  # The DNS relay's peers. dnsmasq-base is dnsmasq without the "dnsmasq" package's system service,
  # which would answer on every interface of the machine: the tests start their own, in a namespace.
  dnsmasq-base bind9-dnsutils python3-dnslib dnsperf faketime
  # Fonts: FreeType, the outline font the built-in font is rendered from, and the tests' peer.
  libfreetype-dev fonts-dejavu-core python3-freetype
  # The graphics fuzz target's seed face is DejaVu Sans cut down to a few glyphs.
  python3-fonttools
  # The MHEG built-in font "rec://font/uk1" (embedded at build time; DejaVu Sans without it).
  fonts-tiresias
  # The MHEG-5 decoders' peer: the developers' own pyasn1 module of the notation (tools/mheg5_asn1.py).
  python3-pyasn1
  # The browser engine: WPE WebKit with wpebackend-fdo's shared-memory frames over Mesa's software
  # renderer (no display or GPU), glib-networking for its TLS, and GnuTLS to read the client
  # certificates' PKCS #12 files.
  libwpewebkit-1.1-dev libwpebackend-fdo-1.0-dev libwpe-1.0-dev libgl1-mesa-dri glib-networking libgnutls28-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -q || true
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A fresh minidlna package starts a system media server sharing files on every interface. The tests
# run their own on loopback only, so a server this script installed is stopped and not started at
# boot; one that was installed before is left as its owner set it up.
# gerbera's package does the same.
for server in minidlna gerbera; do
  if [[ " ${missing[*]} " == *" $server "* ]]; then
    if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
      $sudo systemctl disable --now $server >/dev/null 2>&1 || true
    elif command -v service >/dev/null 2>&1; then
      $sudo service $server stop >/dev/null 2>&1 || true
    fi
  fi
done
