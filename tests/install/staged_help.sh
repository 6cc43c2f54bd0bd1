#!/bin/sh
# Installs the build into a staging folder under another prefix, starts the staged
# program offscreen with the help probe, and checks that it finds its help in
# ../share/morvane, and that it says so when the help is not there.
#   staged_help.sh <build folder> <probe plugin folder>
set -eu
build="$1"
probe="$2"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /opt/morvane-staged >/dev/null
prefix="$stage/opt/morvane-staged"

press_help() {
    QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$probe" QT_QPA_GENERIC_PLUGINS=morvaneprobe \
        HOME="$stage/home" XDG_CONFIG_HOME="$stage/home/.config" \
        timeout 60 "$prefix/bin/morvane"
}

expect() {
    if [ "$1" != "$2" ]; then
        echo "expected: $2" >&2
        echo "got:      $1" >&2
        exit 1
    fi
    echo "ok: $1"
}

expect "$(press_help)" "window: Morvane ヘルプ"
mv "$prefix/share/morvane" "$prefix/share/morvane-moved"
expect "$(press_help)" \
    "box: ヘルプファイル[Morvane.cnt]が見つかりません。  ※Morvane.exeと同じフォルダにコピーしてください"
