#!/bin/sh
# Installs the build into a temporary root with DESTDIR, publishes the sample project with
# the installed program (no display), validates the desktop files with their own tools and
# builds the Debian package. Usage: install-test.sh BUILD_DIR SOURCE_DIR
set -u
BUILD="$1"
SOURCE="$2"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check_file() { [ -f "$1" ] || fail "missing $1"; }

# Runs a command and fails on a non-zero exit or a signal.
run() {
  "$@"
  status=$?
  [ "$status" -eq 0 ] || fail "'$*' ended with status $status"
  return "$status"
}

# --- install into a temporary root -------------------------------------------------------
ROOT="$WORK/root"
run env DESTDIR="$ROOT" cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" || cat "$WORK/install.log" >&2
APP=org.vistacraft.Vistacraft
for f in usr/bin/vistacraft \
         usr/share/vistacraft/Skin/Classic.skin/Classic.form \
         usr/share/vistacraft/Resource/swfObject.js \
         usr/share/vistacraft/Resource/vctPlayer.swf \
         usr/share/vistacraft/help/Vistacraft_help.htm \
         usr/share/applications/$APP.desktop \
         usr/share/metainfo/$APP.metainfo.xml \
         usr/share/mime/packages/$APP.xml \
         usr/share/icons/hicolor/scalable/apps/$APP.svg \
         usr/share/icons/hicolor/48x48/apps/$APP.png \
         usr/share/icons/hicolor/256x256/apps/$APP.png \
         usr/share/man/man1/vistacraft.1 \
         usr/share/locale/de/LC_MESSAGES/vistacraft.mo; do
  check_file "$ROOT/$f"
done
# The installed player is the real one, not the placeholder the resources folder holds.
cmp -s "$ROOT/usr/share/vistacraft/Resource/vctPlayer.swf" "$SOURCE/resources/Resource/vctPlayer.swf" &&
  fail "the installed player is the placeholder"
[ -e "$ROOT/usr/share/vistacraft/vctConfig.xml" ] && fail "a configuration file was installed into share/"

# --- the installed program publishes from any folder, with no display --------------------
run "$BUILD/bin/vct_sampleproject" "$WORK/sample" >/dev/null
mkdir -p "$WORK/elsewhere" "$WORK/home/config"
(
  cd "$WORK/elsewhere" &&
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/config" \
    "$ROOT/usr/bin/vistacraft" --publish "$WORK/sample/Sample.vct" --output "$WORK/out" --name Tour \
    >"$WORK/publish.log" 2>&1
)
status=$?
[ "$status" -eq 0 ] || { fail "installed --publish ended with status $status"; cat "$WORK/publish.log" >&2; }
for f in Tour/Tour.html Tour/config.bin Tour/images.bin Tour/swfObject.js Tour/vctPlayer.swf; do
  check_file "$WORK/out/$f"
done
# Nothing of the program's own files lands in share/.
[ -z "$(find "$ROOT/usr/share/vistacraft" -name '*.log' -o -name vctConfig.xml)" ] ||
  fail "the installed program wrote into share/vistacraft"

# --- desktop files, validated by their own tools -----------------------------------------
run desktop-file-validate "$ROOT/usr/share/applications/$APP.desktop"
run appstreamcli validate --no-net --pedantic "$ROOT/usr/share/metainfo/$APP.metainfo.xml" >"$WORK/as.log" 2>&1 ||
  cat "$WORK/as.log" >&2
run xmllint --noout "$ROOT/usr/share/mime/packages/$APP.xml"
mkdir -p "$WORK/mime/packages"
cp "$ROOT/usr/share/mime/packages/$APP.xml" "$WORK/mime/packages/"
run env XDG_DATA_DIRS="$WORK" update-mime-database "$WORK/mime" >"$WORK/mime.log" 2>&1
[ -s "$WORK/mime.log" ] && { fail "update-mime-database complained"; cat "$WORK/mime.log" >&2; }
check_file "$WORK/mime/application/x-vistacraft-project.xml"
grep -q "application/x-vistacraft-project" "$WORK/mime/magic" 2>/dev/null ||
  fail "no magic rule for the project file type"
groff -man -Tutf8 -ww -z "$ROOT/usr/share/man/man1/vistacraft.1" 2>"$WORK/man.log" || fail "the manual page does not format"
[ -s "$WORK/man.log" ] && { fail "the manual page has warnings"; cat "$WORK/man.log" >&2; }

# --- the Debian package ------------------------------------------------------------------
(cd "$BUILD" && cpack -G DEB -B "$WORK/package" >"$WORK/cpack.log" 2>&1) ||
  { fail "cpack failed"; cat "$WORK/cpack.log" >&2; }
DEB=$(ls "$WORK"/package/vistacraft_*.deb 2>/dev/null | head -n 1)
if [ -z "$DEB" ]; then
  fail "no package was made"
else
  dpkg-deb --info "$DEB" >"$WORK/info.txt" || fail "dpkg-deb --info failed"
  dpkg-deb --contents "$DEB" >"$WORK/contents.txt" || fail "dpkg-deb --contents failed"
  grep -q "^ Depends:.*libwxgtk3.2" "$WORK/info.txt" || fail "dependencies were not computed"
  grep -q "^ Depends:.*libavcodec" "$WORK/info.txt" || fail "the video libraries are not dependencies"
  for f in ./usr/bin/vistacraft ./usr/share/vistacraft/Skin/Gallery.skin/Gallery.form \
           ./usr/share/applications/$APP.desktop ./usr/share/mime/packages/$APP.xml \
           ./usr/share/locale/de/LC_MESSAGES/vistacraft.mo; do
    grep -q " $f\$" "$WORK/contents.txt" || fail "the package lacks $f"
  done
fi

[ "$failures" -eq 0 ] && echo "install test passed"
exit "$failures"
