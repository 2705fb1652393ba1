#!/usr/bin/env bash
# Checks the layers of the sources by their include lines:
#  - Poppler's headers are included only in engine/pdf/, the code linked with Poppler, and in
#    tests/engine/pdf/, the tests of its parts that take Poppler's objects;
#  - engine/pdf/ headers are included only there, in helper/, in the tests, in the fuzz
#    targets and in bench/split/, and engine/run/ includes nothing of engine/protocol/, so the run
#    and the protocol never reach Poppler;
#  - the product code outside ui/ and res/ includes no Qt header;
#  - includes run only downwards: util/ -> platform/ -> engine/ -> cli/, ui/; util/ includes
#    nothing of platform/, engine/, cli/ or ui/, platform/ nothing of engine/, cli/ or ui/, engine/
#    nothing of cli/ or ui/, and cli/ nothing of ui/;
#  - inside ui/, kit/ includes nothing of the command table or the panes (panel/, options/,
#    shell/), and the command table nothing of the panes.
# Usage: check-layers.sh POPPLER_INCLUDE_DIR...
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || { echo "usage: check-layers.sh POPPLER_INCLUDE_DIR..."; exit 2; }
poppler_dirs=("$@")
for dir in "${poppler_dirs[@]}"; do
    [ -d "$dir" ] || { echo "no such folder: $dir"; exit 2; }
done

is_poppler_header() {
    local dir
    [[ "$1" == poppler/* ]] && return 0
    for dir in "${poppler_dirs[@]}"; do
        [ -f "$dir/$1" ] && return 0
    done
    return 1
}

status=0
complain() {
    echo "$1: includes $2 ($3)"
    status=1
}

# Every source file, also those not yet added to git; found without git in a source tarball.
files=()
while IFS= read -r file; do
    files+=("$file")
done < <(scripts/list-sources.sh)
[ ${#files[@]} -gt 0 ] || { echo "no sources found"; exit 2; }

# Each include line as "file<TAB>name", the name without its quotes or brackets.
includes=$(grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${files[@]}" |
    sed -E 's/^([^:]*):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1\t\2/')

while IFS=$'\t' read -r file name; do
    case "$file" in
    engine/pdf/* | tests/engine/pdf/*) ;;
    *)
        if is_poppler_header "$name"; then
            complain "$file" "$name" "Poppler belongs in engine/pdf/"
        fi
        ;;
    esac
    case "$file:$name" in
    engine/pdf/*:* | helper/*:* | tests/*:* | fuzz/*:* | bench/split/*:*) ;;
    *:engine/pdf/*) complain "$file" "$name" "a header of the code linked with Poppler" ;;
    esac
    case "$file:$name" in
    engine/run/*:engine/protocol/*) complain "$file" "$name" "the run stands below the protocol" ;;
    esac
    case "$file:$name" in
    util/*:platform/* | util/*:engine/* | util/*:cli/* | util/*:ui/*)
        complain "$file" "$name" "util/ stands below every other layer" ;;
    esac
    case "$file:$name" in
    platform/*:engine/* | platform/*:cli/* | platform/*:ui/*)
        complain "$file" "$name" "platform/ stands below engine/ and the front ends" ;;
    esac
    case "$file:$name" in
    engine/*:cli/* | engine/*:ui/*) complain "$file" "$name" "engine/ stands below the front ends" ;;
    esac
    case "$file:$name" in
    cli/*:ui/*) complain "$file" "$name" "quillon-cli uses nothing of the window" ;;
    esac
    case "$file" in
    ui/* | res/* | tests/* | bench/*) ;;
    *)
        if [[ "$name" =~ ^(Qt[A-Za-z]*/)?Q[A-Za-z0-9]*$ || "$name" =~ ^q[a-z0-9_]*\.h$ ]]; then
            complain "$file" "$name" "Qt belongs in ui/ and res/"
        fi
        ;;
    esac
    case "$file:$name" in
    ui/kit/*:ui/panel/* | ui/kit/*:ui/options/* | ui/kit/*:ui/shell/* | ui/kit/*:ui/CommandTable.*)
        complain "$file" "$name" "ui/kit/ is the bottom of ui/"
        ;;
    ui/CommandTable.*:ui/panel/* | ui/CommandTable.*:ui/options/* | ui/CommandTable.*:ui/shell/*)
        complain "$file" "$name" "the command table sits below the panes"
        ;;
    esac
done <<<"$includes"

exit $status
