# Wall time per stage of the build and test scripts, sourced by them.
#   stage_begin <name>; ...; stage_begin <next name>; ...
# Each stage ends where the next begins or the script exits (one that a failure ended is marked
# so) and is appended to $ZQ_STAGE_LOG as "<start><TAB><seconds><TAB><name>". The first script that sources
# this file without ZQ_STAGE_LOG set owns the log: at its exit it prints every stage that it and
# the scripts it ran recorded, with the total, and removes the log.
zq_stage_name=""
zq_stage_from=0
zq_stage_owner=""
if [ -z "${ZQ_STAGE_LOG:-}" ]; then
    ZQ_STAGE_LOG="$(mktemp)"
    export ZQ_STAGE_LOG
    zq_stage_owner=$(date +%s)
fi

stage_end() {
    if [ -n "$zq_stage_name" ]; then
        printf '%d\t%d\t%s%s\n' "$zq_stage_from" $(($(date +%s) - zq_stage_from)) \
            "$zq_stage_name" "${1:-}" >> "$ZQ_STAGE_LOG"
    fi
    zq_stage_name=""
}

stage_begin() {
    stage_end
    zq_stage_name="$1"
    zq_stage_from=$(date +%s)
}

zq_stage_exit() {
    local rc=${1:-$?}
    if [ "$rc" -ne 0 ]; then
        stage_end " (failed)"
    else
        stage_end
    fi
    if [ -n "$zq_stage_owner" ]; then
        {
            echo "== wall time per stage =="
            # In the order the stages began, each with its start after the first began: stages
            # that ran side by side (CI's sanitizer build beside the tests) overlap.
            sort -n -s -k1,1 "$ZQ_STAGE_LOG" | while IFS=$'\t' read -r from seconds name; do
                local at=$((from - zq_stage_owner))
                printf '  %-44s %3d min %02d s  (from %d:%02d)\n' "$name" $((seconds / 60)) \
                    $((seconds % 60)) $((at / 60)) $((at % 60))
            done
            local total=$(($(date +%s) - zq_stage_owner))
            printf '  %-44s %3d min %02d s\n' "total" $((total / 60)) $((total % 60))
        } >&2
        rm -f "$ZQ_STAGE_LOG"
    fi
    return "$rc"
}
trap zq_stage_exit EXIT
