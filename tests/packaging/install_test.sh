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
echo "installed as expected under DESTDIR$prefix"
