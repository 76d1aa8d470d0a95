#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Teien developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the Debian package at $1: the one TEIEN_DEB names (CI has just built it), or a new one
# from scripts/package, without its tests.
set -euo pipefail
mkdir -p "$(dirname "$1")"
rm -f "$1"
if [ -n "${TEIEN_DEB:-}" ]; then
  cp "$TEIEN_DEB" "$1"
  exit 0
fi
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
deb="$(BUILD_DIR="$work" DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" "$root/scripts/package" \
  2>"$work/log" | tail -n 1)" || { tail -n 40 "$work/log" >&2; exit 1; }
cp "$deb" "$1"
