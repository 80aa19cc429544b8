#!/usr/bin/env bash
# Checks a build as a player and a packager meet it: installs it into a
# temporary prefix, moves that prefix (the game must find its data relative
# to itself), plays a scenario with the installed zelgara-sim from another
# working folder, starts the installed game headless, validates the desktop
# entry and the AppStream metainfo, and builds the Debian package and checks
# what it holds.
# usage: scripts/check-install.sh BUILD_DIR [OTHER_BUILD_DIR]
# With OTHER_BUILD_DIR (a build of the same sources), its media archives must
# be byte-identical to BUILD_DIR's.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [OTHER_BUILD_DIR]}" && pwd)
other=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "check-install: FAIL: $*" >&2; failures=$((failures + 1)); }
ok() { echo "check-install: ok: $*"; }

archives="graphics preloading particles cursors sounds options"
sizes="48 64 128 256"

# --- install, then move the prefix --------------------------------------
cmake --install "$build" --prefix "$work/staging" >/dev/null
mv "$work/staging" "$work/prefix"
prefix=$work/prefix

expected=(bin/zelgara bin/zelgara-sim
          share/applications/zelgara.desktop
          share/icons/hicolor/scalable/apps/zelgara.svg
          share/man/man6/zelgara.6.gz share/man/man6/zelgara-sim.6.gz)
for a in $archives; do expected+=("share/zelgara/$a.dat"); done
for s in $sizes; do expected+=("share/icons/hicolor/${s}x${s}/apps/zelgara.png"); done
for f in "${expected[@]}"; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml 2>/dev/null | head -1)
[ -n "$metainfo" ] || fail "no AppStream metainfo installed"
[ "$failures" -eq 0 ] && ok "install layout (${#expected[@]} files and the metainfo)"

# Each PNG icon is square at its folder's size (PNG width and height are
# the big-endian words at bytes 16 and 20).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for s in $sizes; do
  got=$(png_size "$prefix/share/icons/hicolor/${s}x${s}/apps/zelgara.png")
  [ "$got" = "${s}x${s}" ] || fail "icon ${s}x${s} is $got"
done
grep -q '@[a-z]' "$prefix/share/icons/hicolor/scalable/apps/zelgara.svg" &&
  fail "the scalable icon still names palette colours"

# --- the installed programs, away from the build tree --------------------
mkdir -p "$work/elsewhere"
if (cd "$work/elsewhere" && env -u ZELGARA_DATA SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      "$prefix/bin/zelgara-sim" --seed 1 "$here/tests/scenarios/farm.sim" >"$work/sim.log" 2>&1); then
  ok "installed zelgara-sim plays tests/scenarios/farm.sim"
else
  cat "$work/sim.log" >&2
  fail "installed zelgara-sim failed the farm scenario"
fi
[ -e "$work/elsewhere/save" ] || [ -n "$(ls -A "$work/elsewhere")" ] ||
  fail "zelgara-sim left no player files in its working folder"

"$prefix/bin/zelgara" --version | grep -q '^zelgara ' || fail "zelgara --version"
"$prefix/bin/zelgara" --bogus >/dev/null 2>&1 && fail "zelgara accepted an unknown option"

# The game itself: it makes $XDG_DATA_HOME/zelgara, finds the installed data
# and keeps running (a missing archive ends it at once with status 1).
status=0
(cd / && env -u ZELGARA_DATA XDG_DATA_HOME="$work/xdg" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
   timeout 8 "$prefix/bin/zelgara" >"$work/game.log" 2>&1) || status=$?
if [ "$status" -eq 124 ] && [ -d "$work/xdg/zelgara" ]; then
  ok "installed zelgara starts in \$XDG_DATA_HOME/zelgara"
else
  cat "$work/game.log" >&2
  fail "installed zelgara did not keep running (status $status) or made no player folder"
fi
# --home wins over XDG_DATA_HOME.
status=0
(env XDG_DATA_HOME="$work/xdg2" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
   timeout 3 "$prefix/bin/zelgara" --home "$work/chosen" >/dev/null 2>&1) || status=$?
[ "$status" -eq 124 ] && [ -d "$work/chosen" ] && [ ! -e "$work/xdg2/zelgara" ] ||
  fail "zelgara --home DIR (status $status)"

# --- desktop validators ---------------------------------------------------
desktop-file-validate "$prefix/share/applications/zelgara.desktop" &&
  ok "desktop-file-validate" || fail "desktop-file-validate"
[ -n "$metainfo" ] && appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 &&
  ok "appstreamcli validate --no-net" || { cat "$work/as.log" >&2; fail "appstreamcli validate"; }
grep -q '<screenshot' "$metainfo" || fail "the metainfo has no screenshot"

# --- the Debian package ---------------------------------------------------
(cd "$build" && cpack -G DEB -B "$build/package" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(ls -t "$build"/package/zelgara_*.deb 2>/dev/null | head -1)
if [ -n "$deb" ]; then
  dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||' >"$work/deb.list"
  for f in "${expected[@]}"; do
    grep -qx "usr/$f" "$work/deb.list" || fail "the package lacks /usr/$f"
  done
  grep -q '^usr/share/metainfo/.*\.metainfo\.xml$' "$work/deb.list" || fail "the package lacks the metainfo"
  depends=$(dpkg-deb -f "$deb" Depends)
  case "$depends" in
    *libsdl2-2.0-0*libsdl2-mixer* | *libsdl2-mixer*libsdl2-2.0-0*) ;;
    *) fail "package dependencies lack SDL2: $depends" ;;
  esac
  [ "$failures" -eq 0 ] && ok "$(basename "$deb"): $(wc -l <"$work/deb.list") entries, Depends: $depends"
else
  fail "no .deb made"
fi

# --- reproducible media ---------------------------------------------------
if [ -n "$other" ]; then
  for a in $archives; do
    cmp -s "$build/data/$a.dat" "$other/data/$a.dat" || fail "$a.dat differs between $build and $other"
  done
  ok "media archives byte-identical to $other"
fi

if [ "$failures" -ne 0 ]; then
  echo "check-install: $failures check(s) failed" >&2
  exit 1
fi
echo "check-install: all checks passed"
