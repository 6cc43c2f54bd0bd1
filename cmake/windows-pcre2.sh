#!/usr/bin/env bash
# Builds PCRE2 for the Windows program from Debian's own source package, as a static
# library made with MinGW-w64, into BUILD/pcre2/install (include/, lib/).
#   cmake/windows-pcre2.sh BUILD
# The source comes through apt from the deb-src twins of this system's Debian sources,
# checked against Debian's signed index (the archive keyring), and is unpacked with
# dpkg-source. apt works in a folder of its own under BUILD, so the system's apt set-up
# is left as it is. Nothing happens when the library is there already.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(mkdir -p "$1" && cd "$1" && pwd)"
WORK="$BUILD/pcre2"
PREFIX="$WORK/install"
KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg

if [ -f "$PREFIX/lib/libpcre2-8.a" ] && [ -f "$PREFIX/include/pcre2.h" ]; then
    exit 0
fi

# The system's Debian sources, one-line or deb822, as deb-src stanzas signed by Debian's
# archive key. Sources of other vendors are left out: their key is not Debian's.
debian_source_stanzas() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v keyring="$KEYRING" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && uris != "" && (signed == "" || signed == keyring))
                    printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\nSigned-By: %s\n\n",
                           uris, suites, components, keyring
                types = uris = suites = components = signed = ""
            }
            /^[ \t]*$/ { flush(); next }
            /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
            /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
            /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
            /^Components:/ { sub(/^Components:[ \t]*/, ""); components = $0 }
            /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); signed = $0 }
            END { flush() }' "$file"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        # deb [options] URI suite components...
        awk -v keyring="$KEYRING" '
            $1 == "deb" {
                i = 2
                if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
                if ($0 ~ /signed-by=/ && $0 !~ ("signed-by=" keyring)) next
                components = ""
                for (j = i + 2; j <= NF; j++) components = components " " $j
                printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\nSigned-By: %s\n\n",
                       $i, $(i + 1), components, keyring
            }' "$file"
    done
}

APT_HOME="$WORK/apt"
rm -rf "$APT_HOME" "$WORK/source" "$WORK/build" "$WORK/staging" "$WORK"/pcre2_*
mkdir -p "$APT_HOME/sources.list.d" "$APT_HOME/lists/partial" "$APT_HOME/cache/archives/partial" \
    "$APT_HOME/download"
debian_source_stanzas >"$APT_HOME/sources.list.d/debian-source.sources"
if ! grep -q '^URIs:' "$APT_HOME/sources.list.d/debian-source.sources"; then
    echo "windows-pcre2.sh: no Debian source found in /etc/apt to fetch pcre2 from" >&2
    exit 1
fi
APT_OPTIONS=(-q -o Dir::Etc::SourceList=/dev/null
             -o Dir::Etc::SourceParts="$APT_HOME/sources.list.d"
             -o Dir::State::Lists="$APT_HOME/lists" -o Dir::Cache="$APT_HOME/cache"
             -o APT::Sandbox::User="$(id -un)")

echo "== PCRE2 for Windows: Debian's pcre2 source package, built with MinGW-w64"
apt-get "${APT_OPTIONS[@]}" update
# The newest version first; a version whose files the mirror no longer holds (a security
# update's, at times) gives way to the next one the index lists.
mapfile -t versions < <(apt-cache "${APT_OPTIONS[@]}" showsrc pcre2 |
    sed -n 's/^Version: //p' | sort -u -r -V)
fetched=""
for version in "${versions[@]}"; do
    if (cd "$APT_HOME/download" && apt-get "${APT_OPTIONS[@]}" source --download-only "pcre2=$version"); then
        fetched="$version"
        break
    fi
    rm -f "$APT_HOME/download"/*
done
if [ -z "$fetched" ]; then
    echo "windows-pcre2.sh: no version of pcre2's source could be fetched" >&2
    exit 1
fi
dpkg-source -x "$APT_HOME/download/pcre2_${fetched#*:}.dsc" "$WORK/source"

cmake -S "$WORK/source" -B "$WORK/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$WORK/staging" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON \
    -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=OFF -DPCRE2_BUILD_PCRE2_32=OFF \
    -DPCRE2_SUPPORT_UNICODE=ON -DPCRE2_SUPPORT_JIT=ON \
    -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF \
    -DPCRE2_SUPPORT_LIBZ=OFF -DPCRE2_SUPPORT_LIBBZ2=OFF \
    -DPCRE2_SUPPORT_LIBEDIT=OFF -DPCRE2_SUPPORT_LIBREADLINE=OFF
cmake --build "$WORK/build"
cmake --install "$WORK/build"
# Moved into place last, so a run cut short is never taken for a built library.
rm -rf "$PREFIX"
mv "$WORK/staging" "$PREFIX"
rm -rf "$APT_HOME" "$WORK/source" "$WORK/build" "$WORK"/pcre2_*
echo "PCRE2 $fetched for Windows: $PREFIX"
