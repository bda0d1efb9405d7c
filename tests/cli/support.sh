# Sourced by the lx751ctl file command tests (after setting ctl): check() and finish() from
# ../check.sh, the scratch folder as $dir, and run().
source "$(dirname "${BASH_SOURCE[0]}")/../check.sh"
dir=$scratch

run() { # run ARGS... ; sets rc, out, err
    "$ctl" "$@" >"$dir/out" 2>"$dir/err"
    rc=$?
    out=$(cat "$dir/out")
    err=$(cat "$dir/err")
}
