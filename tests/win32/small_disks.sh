#!/bin/sh
# Two small real disks for the Win32 tests of saving files:
#   DIR/full      a 16 KB file system, too small for what the test saves
#   DIR/readonly  a read-only file system
# each holding a brisola.ini. Needs the right to mount file systems (root);
# without it the folders stay empty and the test that needs them is skipped.
#   small_disks.sh up DIR
#   small_disks.sh down DIR
set -u
action=$1
dir=$2
down() {
    for d in "$dir/full" "$dir/readonly"; do
        mountpoint -q "$d" 2>/dev/null && umount "$d"
    done
    return 0
}
case $action in
up)
    down
    mkdir -p "$dir/full" "$dir/readonly"
    if ! mount -t tmpfs -o size=16k velmora-full "$dir/full" 2>/dev/null; then
        echo "small disks: cannot mount here; the test that needs them is skipped"
        exit 0
    fi
    printf 'old\r\nfile\r\n' >"$dir/full/brisola.ini"
    mount -t tmpfs -o size=16k velmora-readonly "$dir/readonly" &&
        printf 'old\r\nfile\r\n' >"$dir/readonly/brisola.ini" &&
        mount -o remount,ro "$dir/readonly" || { down; exit 0; }
    ;;
down)
    down
    ;;
esac
exit 0
