#!/bin/sh
# Builds a small tree from planted.txt, runs the layering checker over it and compares what it
# reports with what each planted line expects: every fault found, nothing else reported.
#   tests/layering/check-planted.sh CHECKER WORK_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
checker=$1
work=$2
tree=$work/tree
rm -rf "$tree"
mkdir -p "$tree"

expected=$work/expected.txt
known=
: >"$expected"
while read -r file include rule; do
    case $file in '' | '#'*) continue ;; esac
    mkdir -p "$tree/$(dirname "$file")"
    printf '#include %s\n' "$include" >>"$tree/$file"
    line=$(wc -l <"$tree/$file" | tr -d ' ')
    case $rule in
        -) ;;
        known)
            target=$(printf '%s' "$include" | tr -d '"<>')
            known="$known$file $target
"
            ;;
        *) printf '%s:%s [%s]\n' "$file" "$line" "$rule" >>"$expected" ;;
    esac
done <"$here/planted.txt"

status=0
FL_LAYERING_KNOWN=$known sh "$checker" "$tree" >"$work/report.txt" 2>&1 || status=$?
cat "$work/report.txt"
if [ "$status" -ne 1 ]; then
    echo "FAIL: the checker exited $status over planted faults, expected 1"
    exit 1
fi
sed -n 's/^\([^:]*:[0-9]*\): .* \(\[[a-z-]*\]\)$/\1 \2/p' "$work/report.txt" | LC_ALL=C sort >"$work/actual.txt"
LC_ALL=C sort -o "$expected" "$expected"
if ! diff -u "$expected" "$work/actual.txt"; then
    echo "FAIL: reported faults differ from the planted ones (- missed, + reported wrongly)"
    exit 1
fi
echo "all $(wc -l <"$expected" | tr -d ' ') planted faults reported, nothing else"
