#!/usr/bin/env bash
# cmake --install with DESTDIR and a prefix puts exactly the installed copy's files under
# DESTDIR/PREFIX (the Debian-only files stay out), and the programs run from there.
# Usage: install_test.sh BUILD-FOLDER
set -euo pipefail

build=$(realpath "$1")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=/opt/larkspan-test

DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
expected="bin/larkspan
bin/larkspan-gen
share/applications/org.larkspan.Larkspan.desktop
share/bash-completion/completions/larkspan-gen
share/doc/larkspan/axe-core/LICENSE
share/doc/larkspan/axe-core/LICENSE-3RD-PARTY.txt
share/doc/larkspan/copyright
share/icons/hicolor/scalable/apps/org.larkspan.Larkspan.svg
share/larkspan/guide/accessibility-panel.png
share/larkspan/guide/dropdown-360.png
share/larkspan/guide/dropdown-desktop.png
share/larkspan/guide/import-export.html
share/larkspan/guide/index.html
share/larkspan/guide/jumpmenu-360.png
share/larkspan/guide/jumpmenu-desktop.png
share/larkspan/guide/megamenu-1280.png
share/larkspan/guide/megamenu-375.png
share/larkspan/guide/navbar-360.png
share/larkspan/guide/navbar-desktop.png
share/larkspan/guide/preview-side-by-side.png
share/larkspan/guide/projects.html
share/larkspan/guide/recovery.html
share/larkspan/guide/screenshot.png
share/larkspan/guide/security.html
share/larkspan/guide/site-dialog.png
share/larkspan/guide/site.html
share/larkspan/guide/templates.html
share/larkspan/guide/window.html
share/man/man1/larkspan-gen.1.gz
share/man/man1/larkspan.1.gz
share/metainfo/org.larkspan.Larkspan.metainfo.xml"
actual=$(cd "$stage$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)
if [[ $actual != "$expected" ]]; then
    diff <(echo "$expected") <(echo "$actual") || true
    exit 1
fi
[[ $(find "$stage" -mindepth 1 -maxdepth 1) == "$stage/opt" ]] || {
    echo "files outside DESTDIR$prefix"
    exit 1
}
"$stage$prefix/bin/larkspan-gen" --version
env -u DISPLAY -u WAYLAND_DISPLAY "$stage$prefix/bin/larkspan" --version
zcat "$stage$prefix/share/man/man1/larkspan-gen.1.gz" | grep -q '^\.TH LARKSPAN-GEN "1"'
# The user guide: whole HTML pages whose links to each other all lead to installed pages.
guide=$stage$prefix/share/larkspan/guide
grep -q '<title>Larkspan user guide' "$guide/index.html"
for page in "$guide"/*.html; do
    grep -q '^<!DOCTYPE html>' "$page"
    for link in $(grep -oE 'href="[^"#:]+' "$page" | cut -d'"' -f2); do
        [[ -f $guide/$link ]] || { echo "$(basename "$page") links to missing $link"; exit 1; }
    done
    for picture in $(grep -oE 'src="[^"]+' "$page" | cut -d'"' -f2); do
        [[ -f $guide/$picture ]] || { echo "$(basename "$page") shows missing $picture"; exit 1; }
    done
done
echo "installed as expected under DESTDIR$prefix"
