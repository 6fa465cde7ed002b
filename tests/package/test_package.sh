#!/usr/bin/env bash
# The Debian package: built through the package target, its control fields and contents checked with
# the Debian tools, then unpacked into a throw-away root whose programs run from there as two users.
#   test_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
deb="$build/entiva_${version}_$(dpkg --print-architecture).deb"
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -f "$deb"
cmake --build "$build" --target package >"$work/package.log" 2>&1 || {
    cat "$work/package.log"
    fail "the package target failed"
}
[ -f "$deb" ] || fail "the package target made no $deb"

# Control fields: the libraries dpkg-shlibdeps found, and the SQL driver plugins it cannot see.
dpkg-deb -I "$deb"
[ "$(dpkg-deb -f "$deb" Package)" = entiva ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6sql6-psql libqt6sql6-mysql libqt6sql6-sqlite libqt6widgets6 libqt6svg6 libqscintilla2-qt6-15 \
    libpq5 libsqlite3-0; do
    grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

# Contents: everything under /usr, each program with its manual page, the desktop's files.
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
if grep -v -e '^\./usr/' -e '^\./$' <<<"$contents"; then fail "files outside /usr"; fi
expect=(./usr/bin/entiva ./usr/bin/entiva-cli ./usr/bin/schemora ./usr/share/entiva/schemora.inputs
    ./usr/share/entiva/schema/SQLITE3.ini ./usr/share/entiva/examples/shop_SQLITE3.ntm
    ./usr/share/applications/entiva.desktop ./usr/share/mime/packages/entiva.xml
    ./usr/share/metainfo/entiva.metainfo.xml ./usr/share/bash-completion/completions/entiva-cli
    ./usr/share/doc/entiva/copyright ./usr/share/doc/entiva/changelog.gz
    ./usr/share/icons/hicolor/scalable/apps/entiva.svg
    ./usr/share/entiva/help/index.html ./usr/share/entiva/help/shortcuts.html
    ./usr/share/entiva/help/pictures/main_window.png)
for size in 16 22 24 32 48 64 128 256; do
    expect+=("./usr/share/icons/hicolor/${size}x$size/apps/entiva.png"
        "./usr/share/icons/hicolor/${size}x$size/mimetypes/application-x-entiva-model.png")
done
for program in $(grep '^\./usr/bin/.' <<<"$contents"); do
    expect+=("./usr/share/man/man1/${program##*/}.1.gz")
done
for file in "${expect[@]}"; do
    grep -qxF -- "$file" <<<"$contents" || fail "the package lacks $file"
done

# lintian: no errors (warnings are shown; none is suppressed).
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log"
    fail "lintian found errors"
}
grep -v 'running with root privileges' "$work/lintian.log" || true

root="$work/root"
dpkg-deb -x "$deb" "$root"
bin="$root/usr/bin"
share="$root/usr/share"
desktop-file-validate "$share/applications/entiva.desktop" || fail "desktop entry"
# The component keeps the desktop file's name, entiva, as its identifier: the running program names
# that file for its windows, and installed associations refer to it.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$share/metainfo/entiva.metainfo.xml" ||
    fail "metainfo"
grep -q '<description>' "$share/metainfo/entiva.metainfo.xml" || fail "the metainfo lacks a description"
grep -q '<screenshot type="default">' "$share/metainfo/entiva.metainfo.xml" || fail "the metainfo lacks a screenshot"

# The file types as a desktop sees them: the model and its archive, by name and by content.
cp -r "$share/mime" "$work/mime"
update-mime-database "$work/mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -qx 'application/x-entiva-model:\*\.ntm' "$work/mime/globs" || fail "no glob for *.ntm"
grep -qx 'application/x-entiva-archive:\*\.nta' "$work/mime/globs" || fail "no glob for *.nta"
grep -q 'application/x-entiva-archive' "$work/mime/magic" || fail "no magic for the archive"

# Each user has their own home and runtime folder; nothing points at the build or source trees.
user_env() {
    mkdir -p "$work/$1" "$work/$1-run"
    chmod 700 "$work/$1-run"
    envargs=(-u ENTIVA_DATA_DIR -u ENTIVA_CONFIG_DIR -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME
        HOME="$work/$1" XDG_RUNTIME_DIR="$work/$1-run" QT_QPA_PLATFORM=offscreen)
}
as_user() {
    user_env "$1"
    shift
    env "${envargs[@]}" "$@"
}
touch "$work/stamp"

# The manual pages name every command and option that --help names.
help=$(as_user alice "$bin/entiva-cli" --help)
page=$(zcat "$share/man/man1/entiva-cli.1.gz" | sed 's/\\-/-/g')
for word in $(grep -oE '(^  [a-z][a-z-]*|--?[a-z][a-z-]*)' <<<"$help" | sed 's/^ *//' | sort -u); do
    grep -qF -- "$word" <<<"$page" || fail "entiva-cli(1) lacks $word"
done
zcat "$share/man/man1/entiva.1.gz" | grep -q 'exit\\-when\\-shown' || fail "entiva(1) lacks its options"
zcat "$share/man/man1/schemora.1.gz" | grep -q '\\-\\-resave' || fail "schemora(1) lacks its options"

# The schema editor checks and resaves the installed files without a display.
as_user alice env -u QT_QPA_PLATFORM -u DISPLAY "$bin/schemora" --check "$share/entiva/schema/SQLITE3.ini" ||
    fail "schemora --check of the installed SQLite schema"
as_user alice env -u QT_QPA_PLATFORM -u DISPLAY "$bin/schemora" --resave "$share/entiva/schema/SQLITE3.ini" \
    -o "$work/SQLITE3.ini" || fail "schemora --resave"

# The command-line tool runs from the unpacked tree with the tree's data.
schemas=$(as_user alice "$bin/entiva-cli" schemas)
for id in SQLITE3 POSTGRESQL9 MYSQL5 FIREBIRD2; do
    grep -q "^$id	" <<<"$schemas" || fail "entiva-cli schemas lacks $id"
done
as_user alice "$bin/entiva-cli" generate "$share/entiva/examples/shop_SQLITE3.ntm" -o "$work/create.sql" \
    --drop "$work/drop.sql" || fail "entiva-cli generate"
sqlite3 "$work/shop.db" <"$work/create.sql" || fail "the generated script does not run"
tables=$(sqlite3 "$work/shop.db" "SELECT count(*) FROM sqlite_master WHERE type = 'table'")
[ "$tables" -gt 10 ] || fail "the generated script made $tables tables"
sqlite3 "$work/shop.db" <"$work/drop.sql" || fail "the drop script does not run"

# The design program: alice's keeps running; bob's start opens its own window instead of handing his
# file to hers, while a second start of alice's hands it over and ends.
user_env alice
env "${envargs[@]}" "$bin/entiva" >"$work/alice.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -S "$work/alice-run/entiva-6.socket" ] && break
    sleep 0.3
done
[ -S "$work/alice-run/entiva-6.socket" ] || fail "alice's program does not listen: $(cat "$work/alice.log")"
model="$share/entiva/examples/shop_SQLITE3.ntm"
title=$(as_user bob timeout 60 "$bin/entiva" --exit-when-shown "$model") || fail "bob's program failed"
grep -q shop_SQLITE3 <<<"$title" || fail "bob's program did not show his model: '$title'"
handed=$(as_user alice timeout 60 "$bin/entiva" --exit-when-shown "$model") || fail "alice's second start failed"
[ -z "$handed" ] || fail "alice's second start opened a window of its own: '$handed'"
kill -0 "${pids[0]}" || fail "alice's program ended: $(cat "$work/alice.log")"
# SIGTERM (the session ending) closes the window as File > Exit does, and the settings are written.
kill -TERM "${pids[0]}"
for _ in $(seq 100); do
    kill -0 "${pids[0]}" 2>/dev/null || break
    sleep 0.3
done
kill -0 "${pids[0]}" 2>/dev/null && fail "alice's program did not end on SIGTERM"
status=0
wait "${pids[0]}" || status=$?
pids=()
[ "$status" -eq 0 ] || fail "alice's program ended with $status on SIGTERM: $(cat "$work/alice.log")"

# Nothing was written into the installed tree; each user's files are in their own configuration folder.
changed=$(find "$root" -newer "$work/stamp")
[ -z "$changed" ] || fail "written into the installed tree: $changed"
[ -f "$work/alice/.config/entiva/Config.ini" ] || fail "alice's settings were not written"
outside=$(cd "$work" && find alice bob -type f -not -path 'alice/.config/entiva/*')
[ -z "$outside" ] || fail "written outside the configuration folder: $outside"

# The data is the tree's own: a schema taken out of the tree is gone from the list.
mv "$share/entiva/schema/FIREBIRD2.ini" "$work/"
if as_user alice "$bin/entiva-cli" schemas | grep -q '^FIREBIRD2	'; then
    fail "entiva-cli reads schemas from outside the unpacked tree"
fi

# Tab completion: commands and options from --help, schema identifiers, files by extension.
[ -f /usr/share/bash-completion/bash_completion ] || fail "bash-completion is not installed"
mkdir "$work/files"
touch "$work/files/a.ntm" "$work/files/b.sql" "$work/files/c.png" "$work/files/d.txt"
completions=$(
    cd "$work/files"
    PATH="$bin:$PATH" bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        complete_line() {
            COMP_WORDS=("$@")
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
            COMP_LINE="$*"
            COMP_POINT=${#COMP_LINE}
            COMPREPLY=()
            _entiva_cli
            echo "$*: ${COMPREPLY[*]}"
        }
        complete_line entiva-cli ge
        complete_line entiva-cli generate ""
        complete_line entiva-cli generate a.ntm -o ""
        complete_line entiva-cli export-image a.ntm -o ""
        complete_line entiva-cli translate a.ntm --to POSTGRESQL
        complete_line entiva-cli compare a.ntm --alter-script x.sql --no
        complete_line entiva-cli archive a.ntm r
    ' _ "$share/bash-completion/completions/entiva-cli"
)
echo "$completions"
expected="entiva-cli ge: generate
entiva-cli generate : a.ntm
entiva-cli generate a.ntm -o : b.sql
entiva-cli export-image a.ntm -o : c.png
entiva-cli translate a.ntm --to POSTGRESQL: POSTGRESQL12 POSTGRESQL7 POSTGRESQL8 POSTGRESQL9
entiva-cli compare a.ntm --alter-script x.sql --no: --no-scratch
entiva-cli archive a.ntm r: restore"
[ "$completions" = "$expected" ] || fail "completions differ from: $expected"
echo "package test passed: $deb"
