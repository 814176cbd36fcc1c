#!/bin/sh
# tuner_demo started again and again on one X server, each run to end cleanly: exit code 0, its
# picture written, nothing on standard error. The runs go in lanes side by side, so that a loaded
# machine still gets through them within the test's time limit; once the time budget is spent no
# lane starts another run, and the count that ran is told at the end.
# Usage: ends-cleanly.sh <tuner_demo> <folder> <runs> <lanes> <budget in seconds>
demo=$1
folder=$2
runs=$3
lanes=$4
budget=$5
begun=$(date +%s)
rm -rf "$folder"
mkdir -p "$folder"

# Runs lane, lane + lanes, lane + 2 * lanes ... up to the count, while the budget lasts.
lane() {
    run=$1
    while [ "$run" -le "$runs" ] && [ $(($(date +%s) - begun)) -lt "$budget" ]; do
        shots="$folder/run$run"
        timeout 120 "$demo" --shots "$shots" >/dev/null 2>"$shots.err"
        code=$?
        if [ $code -ne 0 ] || [ ! -s "$shots/tuner_demo.png" ] || [ -s "$shots.err" ]; then
            echo "run $run: exit code $code"
            cat "$shots.err"
            return 1
        fi
        : >"$shots.ended"
        run=$((run + lanes))
    done
}

pids=
next=1
while [ "$next" -le "$lanes" ]; do
    lane "$next" &
    pids="$pids $!"
    next=$((next + 1))
done
failed=0
for pid in $pids; do
    wait "$pid" || failed=1
done
echo "$(find "$folder" -name '*.ended' | wc -l) of $runs runs ended cleanly in $(($(date +%s) - begun)) s"
exit $failed
