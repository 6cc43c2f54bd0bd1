#!/bin/sh
# Installs the build into a staging folder under another prefix and checks that
# morvane-cli is there beside the window program and runs, with its manual pages in
# English and Japanese and its bash completion, which completes its commands.
#   staged_cli.sh <build folder>
set -eu
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /opt/morvane-staged >/dev/null
prefix="$stage/opt/morvane-staged"

expect() {
    if [ "$1" != "$2" ]; then
        echo "expected: $2" >&2
        echo "got:      $1" >&2
        exit 1
    fi
    echo "ok: $1"
}

test -x "$prefix/bin/morvane"
expect "$(LANG=C "$prefix/bin/morvane-cli" --version)" "$(LANG=C "$build/morvane-cli" --version)"
for page in man1/morvane-cli.1.gz ja/man1/morvane-cli.1.gz; do
    expect "$(gzip -dc "$prefix/share/man/$page" | grep -c '^\.TH MORVANE-CLI 1')" 1
done
completion="$prefix/share/bash-completion/completions/morvane-cli"
expect "$(bash -c '. "$1"; COMP_WORDS=(morvane-cli un); COMP_CWORD=1; _morvane_cli;
    echo "${COMPREPLY[*]}"' sh "$completion")" "undo"
