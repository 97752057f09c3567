#!/usr/bin/env bash
# A private PulseAudio server with a null sink, the sound path desktop users
# take, for the tests that play through it: no sound card needed, a runtime
# folder of its own, ended by its process id.
# usage: pulse_server.sh start|stop FOLDER   (the socket is FOLDER/native)
set -euo pipefail
folder=$2
case "$1" in
start)
    mkdir -p "$folder/home"
    chmod 700 "$folder"
    if [ -s "$folder/pid" ] && kill -0 "$(cat "$folder/pid")" 2>/dev/null; then exit 0; fi
    HOME=$folder/home XDG_RUNTIME_DIR=$folder setsid pulseaudio --daemonize=no --exit-idle-time=-1 -n \
        --use-pid-file=no --disable-shm=yes --log-target=file:"$folder/log" \
        --load="module-native-protocol-unix socket=$folder/native auth-anonymous=1" \
        --load="module-null-sink sink_name=discard" --load="module-always-sink" </dev/null >/dev/null 2>&1 &
    echo $! > "$folder/pid"
    for _ in $(seq 100); do
        PULSE_SERVER=unix:$folder/native pactl info >/dev/null 2>&1 && exit 0
        sleep 0.1
    done
    echo "the sound server did not start:"; cat "$folder/log" 2>/dev/null
    exit 1
    ;;
stop)
    if [ -s "$folder/pid" ]; then
        kill "$(cat "$folder/pid")" 2>/dev/null || true
        rm -f "$folder/pid"
    fi
    ;;
*)
    echo "usage: $0 start|stop FOLDER" >&2
    exit 2
    ;;
esac
