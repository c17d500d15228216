#!/usr/bin/env bash
# Settings of a Wine prefix ($WINEPREFIX) for showing Gitterpeil as on
# Windows: one virtual desktop of 1024 x 768 for all windows, or with
# --own-windows none (each window then is an X window of its own, for the
# user's window manager); Verdana, which no free font provides, shown as
# DejaVu Sans; no crash dialog; and Wine's own fonts (Marlett draws the
# caption buttons), which are not picked up from the system's Wine data
# folder, in the prefix's font folder: the TrueType ones and the bitmap ones
# (.fon), which Windows has too ("MS Sans Serif" is a bitmap face there).
set -euo pipefail
desktop='"Desktop"="Default"'
[ "${1:-}" = "--own-windows" ] && desktop='"Desktop"=-'
if [ -d /usr/share/wine/fonts ]; then
  cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
fi
reg="$(mktemp --suffix=.reg)"
trap 'rm -f "$reg"' EXIT
cat >"$reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
$desktop

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Verdana"="DejaVu Sans"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
# regedit wants the file's Windows path (drive Z: is /).
wine regedit /S "Z:${reg//\//\\}" </dev/null >/dev/null 2>&1
