#!/usr/bin/env bash
# Settings of a Wine prefix ($WINEPREFIX) for showing Gitterpeil as on
# Windows: one virtual desktop for all windows, and Verdana, which no free
# font provides, shown as DejaVu Sans.
set -euo pipefail
reg="$(mktemp --suffix=.reg)"
cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Verdana"="DejaVu Sans"
REG
wine regedit /S "$reg" </dev/null >/dev/null 2>&1
rm -f "$reg"
