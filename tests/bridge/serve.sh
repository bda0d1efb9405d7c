#!/usr/bin/env bash
# Usage: serve.sh LX751CTL
# lx751ctl serve end to end, against a mosquitto broker of its own on a free loopback port and the
# simulated dimmer: online and offline, the send button sends what 'day' + 'upload' send, and the
# ways it refuses to start.
set -u
source "$(dirname "$0")/../check.sh"
ctl=$1
export LX751_SIM_LOCK=$scratch/sim-%p.lock
unset QT_LOGGING_RULES

mosquitto_passwd -c -b "$scratch/passwd" lx751 tank
broker_pid=
serve_pid=
cleanup() {
    [ -n "$serve_pid" ] && kill -9 "$serve_pid" 2>/dev/null
    [ -n "$broker_pid" ] && kill "$broker_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# A port of its own: a random one, tried again when the broker cannot listen there.
for _ in $(seq 20); do
    port=$((20000 + RANDOM % 40000))
    printf 'listener %s 127.0.0.1\nallow_anonymous false\npassword_file %s\npersistence false\nlog_dest none\n' \
        "$port" "$scratch/passwd" >"$scratch/mosquitto.conf"
    [ "$(id -u)" -eq 0 ] && echo "user root" >>"$scratch/mosquitto.conf"
    mosquitto -c "$scratch/mosquitto.conf" &
    broker_pid=$!
    for _ in $(seq 50); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break 2
        kill -0 "$broker_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$broker_pid" 2>/dev/null
    broker_pid=
done
[ -n "$broker_pid" ] || { echo "FAIL: no broker"; exit 1; }
url=mqtt://127.0.0.1:$port

# The retained payload on TOPIC (empty when there is none within a second).
retained() { mosquitto_sub -p "$port" -u lx751 -P tank -t "$1" -C 1 -W 1 2>/dev/null; }
# Waits (at most ten seconds) until the retained payload on TOPIC matches the pattern.
wait_for() {
    local i
    for i in $(seq 100); do
        retained "$1" | grep -q -- "$2" && return 0
        sleep 0.1
    done
    return 1
}

"$ctl" new "$scratch/p.lx751" >/dev/null
printf 'tank\n' >"$scratch/pw"
chmod 600 "$scratch/pw"
start_serve() {
    "$ctl" serve "$scratch/p.lx751" --simulate --mqtt "$url" --mqtt-user lx751 --mqtt-password-file "$scratch/pw" \
        --transcript "$scratch/serve.t" >"$scratch/serve.out" 2>"$scratch/serve.err" &
    serve_pid=$!
}

rm -f "$scratch/serve.t"
start_serve
wait_for lx751/status '^online$'
check "online after the start" online "$(retained lx751/status)"
wait_for lx751/program '"outcome":"done"'
check "the night's work after the start sent today's program" "$(date +%F)" \
    "$(retained lx751/program | sed -n 's/.*"date":"\([0-9-]*\)".*/\1/p')"

# The send button sends exactly what 'day' and 'upload' send for today.
"$ctl" day "$scratch/p.lx751" --date "$(date +%F)" "$scratch/day.lx751" >/dev/null
"$ctl" upload "$scratch/day.lx751" --simulate --transcript "$scratch/upload.t" >/dev/null
before=$(stat -c %s "$scratch/serve.t")
want=$(stat -c %s "$scratch/upload.t")
mosquitto_pub -p "$port" -u lx751 -P tank -t lx751/program/send -m PRESS
for _ in $(seq 100); do
    [ $(($(stat -c %s "$scratch/serve.t") - before)) -ge "$want" ] && break
    sleep 0.1
done
tail -c +$((before + 1)) "$scratch/serve.t" >"$scratch/send.t"
check "the send button sends what day + upload send" 0 "$(cmp -s "$scratch/send.t" "$scratch/upload.t"; echo $?)"
check "the password is in no output" 0 "$(cat "$scratch/serve.out" "$scratch/serve.err" | grep -c tank)"

# Killed: the broker says offline for it (its last will).
kill -9 "$serve_pid"
wait "$serve_pid" 2>/dev/null
serve_pid=
wait_for lx751/status '^offline$'
check "offline when killed" offline "$(retained lx751/status)"

# Stopped by SIGTERM: exit status 0, and offline said by itself.
start_serve
wait_for lx751/status '^online$'
kill -TERM "$serve_pid"
wait "$serve_pid"
status=$?
serve_pid=
check "SIGTERM ends it cleanly" 0 "$status"
check "offline after SIGTERM" offline "$(retained lx751/status)"

# What keeps it from starting: status and the message's start.
printf 'wrong\n' >"$scratch/wrong"
chmod 600 "$scratch/wrong"
while IFS='|' read -r name args status message; do
    # shellcheck disable=SC2086 # the arguments are words
    out=$(timeout 60 "$ctl" serve "$scratch/p.lx751" --simulate $args 2>&1 >/dev/null)
    got=$?
    check "$name: status" "$status" "$got"
    check "$name: message" 1 "$(echo "$out" | grep -c -- "$message")"
    check "$name: no password shown" 0 "$(echo "$out" | grep -c -e tank -e secret)"
done <<ROWS
wrong password|--mqtt $url --mqtt-user lx751 --mqtt-password-file $scratch/wrong|2|^lx751ctl serve: $url: the broker refused the connection
no login|--mqtt $url|2|^lx751ctl serve: $url: the broker refused the connection
password file missing|--mqtt $url --mqtt-user lx751 --mqtt-password-file $scratch/none|2|$scratch/none
TLS to a broker without TLS|--mqtt mqtts://127.0.0.1:$port --mqtt-user lx751 --mqtt-password-file $scratch/pw|2|^lx751ctl serve: mqtts://127.0.0.1:$port: the TLS handshake failed
login in the address|--mqtt mqtt://lx751:secret@127.0.0.1:$port|64|holds a login
password file without a user|--mqtt $url --mqtt-password-file $scratch/pw|64|goes with --mqtt-user
CA file without TLS|--mqtt $url --mqtt-ca $scratch/pw|64|needs an mqtts:// address
no broker given||64|--mqtt URL is required
slot not in the program|--mqtt $url --slot 3|2|slot 3
bad node id|--mqtt $url --node-id a/b|64|node id 'a/b'
ROWS
finish
