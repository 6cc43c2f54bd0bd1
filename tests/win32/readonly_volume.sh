#!/bin/sh
# Mounts a small FAT image read-only on the folder given ("mount"), or takes it away
# again ("unmount"): a folder in which nobody, not even root, can make a file, for the
# Windows tests that need one. Where the machine cannot mount it (no /dev/fuse, no
# fusefat), it says why and leaves no folder; those tests are then skipped.
set -u
action=$1
folder=$2
image=$folder.img

take_away() {
    if mountpoint -q "$folder" 2>/dev/null; then
        fusermount -u "$folder"
    fi
    rm -rf "$folder" "$image"
}

case $action in
    mount)
        take_away
        mkdir -p "$folder"
        if [ ! -w /dev/fuse ]; then
            echo "no usable /dev/fuse: no read-only volume"
        elif ! truncate -s 1M "$image" || ! mkfs.vfat "$image" >/dev/null; then
            echo "cannot make a FAT image (mkfs.vfat from dosfstools): no read-only volume"
        elif ! fusefat -o ro "$image" "$folder"; then
            echo "cannot mount a FAT image with fusefat: no read-only volume"
        else
            exit 0
        fi
        rm -rf "$folder" "$image"
        ;;
    unmount)
        take_away
        ;;
    *)
        echo "usage: $0 mount|unmount folder" >&2
        exit 2
        ;;
esac
exit 0
