#!/usr/bin/env bash
# A look at the program as a 1920 x 1080 laptop at 150 % shows it, with a task bar's strip at the
# bottom: opens an empty meet, the programme window, scrolls the work area with the mouse wheel
# and presses "Ordine di arrivo completo" with the mouse. Leaves its screenshots in the folder it
# names at the end (look at them). Needs Xvfb, openbox, xdotool and ImageMagick; run after a build.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mktemp -d /tmp/orvex-look.XXXXXX)"
display=":${LOOK_DISPLAY:-73}"
w="$out/w"
mkdir -p "$w/manifestazioni" "$w/modelli" "$w/anagrafe" "$out/home/.config/openbox"
cp "$top/data/Standard.dotx" "$w/modelli/"
sqlite3 "$w/manifestazioni/QX-PROVA.mdb" <"$top/data/meet.sql"
sqlite3 "$w/manifestazioni/QX-PROVA.mdb" "INSERT INTO InfGenMan (codman, nomeman, dataman, luogoman,
    numgareman, cronoman, vascaman, numcorsieman, linguaman, durata25, durata50, durata100, durata200,
    durata400, durata800, durata1500, durata4x100, durata4x200)
    VALUES ('PROVA','Meeting di prova','15/03/26','ROMA',3,'A','25',8,'100',1,1,2,2,4,8,15,4,4)"
lines=("$w/anagrafe/" "$w/manifestazioni/" "$w/modelli/" "PROVA")
for i in $(seq 5 26); do lines+=(" 0"); done
lines+=(" 1" " 1" " 2" " 2" " 4" " 8" " 15" " 4" " 4" " 0")
: >"$w/Orvex.ini"
for i in "${!lines[@]}"; do printf '%-3s%s\r\n' "$((i + 1))" "${lines[$i]}" >>"$w/Orvex.ini"; done
# The task bar: 48 points at 150 %, left out of the windows' room by the window manager.
cat >"$out/home/.config/openbox/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>72</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
sleep 1
DISPLAY="$display" HOME="$out/home" openbox >"$out/openbox.log" 2>&1 &
wm=$!
sleep 1
(cd "$w" && DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1.5 "$top/build/orvex" >"$out/orvex.log" 2>&1) &
program=$!
trap 'kill $program $wm $xvfb 2>/dev/null || true' EXIT
sleep 3
export DISPLAY="$display"
shot() { import -window root "$out/$1.png"; }
shot 1-meet-open
# The "Programma Gare" command of the menu bar (its place at 150 %).
xdotool mousemove 402 32 click 1
sleep 1.5
shot 2-programme-window
# The mouse wheel over the work area, beside the window, scrolls it to the window's bottom.
xdotool mousemove 1767 396
for _ in 1 2 3 4 5 6; do xdotool click 5; sleep 0.1; done
sleep 0.5
shot 3-scrolled
# "Ordine di arrivo completo", where the scrolled window shows it.
xdotool mousemove 1043 852 click 1
sleep 2
shot 4-pressed
xdotool search --name "Documento" getwindowgeometry %@ || true
echo "Screenshots in $out"
