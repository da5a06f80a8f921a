#!/bin/sh
# A data folder held by another process is refused: exit 1, naming the holder's pid. The holder
# here is this shell, through flock(1) on the same lock file the game uses.
set -u
fieldline=$1
dir=$2
rm -rf "$dir" && mkdir -p "$dir" || exit 1
exec 9>>"$dir/.fieldline.lock"
flock -n 9 || { echo "cannot take the lock for the test"; exit 1; }
echo $$ >"$dir/.fieldline.lock"
for command in info "play --levels 1 --quiet"; do
    # shellcheck disable=SC2086
    err=$("$fieldline" --data-dir "$dir" $command 2>&1 >/dev/null 9>&-)
    rc=$?
    [ "$rc" -eq 1 ] || { echo "$command: exit $rc, expected 1: $err"; exit 1; }
    case "$err" in
    *"data folder $dir is in use by process $$"*) ;;
    *) echo "$command: unexpected message: $err"; exit 1 ;;
    esac
done
# Released: the next run gets the folder.
exec 9>&-
"$fieldline" --data-dir "$dir" info >/dev/null || { echo "info after release failed"; exit 1; }
echo "ok"
