# Sourced by the benchmarks that run the real program: ends the measured
# Tracktide once it has played its one entry (AutoPlay would start it again,
# stopping in between or, for sound, following on without a gap), as told
# passively by the media interface's PropertiesChanged and Seeked signals, so
# watching costs Tracktide nothing. Only the processes started here are ended,
# by their process ids: another Tracktide on the machine is left alone.
#
#   start_watch PIDFILE                     before the player starts
#   ... measure NAME "${with_pid_file[@]}" PIDFILE "$build/tracktide"
#   stop_watch                              after it has ended

start_watch() {
    local pid_file=$1
    rm -f "$pid_file" "$pid_file.fifo"
    mkfifo "$pid_file.fifo"
    stdbuf -oL gdbus monitor --session --dest org.mpris.MediaPlayer2.tracktide >"$pid_file.fifo" 2>/dev/null &
    watch_monitor=$!
    (
        playing=
        while read -r line; do
            [[ $line == *"'PlaybackStatus': <'Playing'>"* ]] && playing=yes
            # The end: stopped, or (a one-entry playlist followed on into
            # itself without a gap) started again from the start.
            if [ -n "$playing" ] && [[ $line == *"'PlaybackStatus': <'Stopped'>"* || $line == *".Player.Seeked"* ]]; then
                [ -s "$pid_file" ] && kill "$(cat "$pid_file")" 2>/dev/null
                break
            fi
        done <"$pid_file.fifo"
    ) &
    watch_reader=$!
}

# gdbus monitor does not notice that nobody reads it any more.
stop_watch() {
    kill "$watch_monitor" 2>/dev/null || true
    wait "$watch_reader" "$watch_monitor" 2>/dev/null || true
}

# "${with_pid_file[@]}" PIDFILE COMMAND...: COMMAND runs in the very process
# a timing wrapper started (so the wrapper measures it), after that process's
# id is written to PIDFILE.
with_pid_file=(sh -c 'echo $$ >"$0" && exec "$@"')
