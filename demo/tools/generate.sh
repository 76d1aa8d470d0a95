#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Teien developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerate the whole demo game folder (demo/) from the scripts in demo/tools/.
# Needs: python3, ImageMagick (convert), fonts-ipafont-gothic, fonts-dejavu-core, fonts-dejavu-extra,
# sox, espeak-ng, ffmpeg, gettext (msgfmt, for the check).
set -eu
export PYTHONDONTWRITEBYTECODE=1
TOOLS=$(cd "$(dirname "$0")" && pwd)
GAME=$(cd "$TOOLS/.." && pwd)
cd "$GAME"

# Remove what an earlier run made, so nothing stale stays behind.  The
# translations' pictures are generated too; their text (text.po) is written by hand.
rm -rf Data midi se voice avi translations/en/pictures
rm -f datafile list.dat animelist.dat Scenelist.dat state.dat cgmode.dat endlist.dat

python3 "$TOOLS/make_text.py" "$GAME"
python3 "$TOOLS/make_midi.py" "$GAME/midi"
sh "$TOOLS/make_sounds.sh" "$GAME"
python3 "$TOOLS/make_pictures.py" "$GAME"
python3 "$TOOLS/make_videos.py" "$GAME"
sh "$TOOLS/check.sh" "$GAME"
