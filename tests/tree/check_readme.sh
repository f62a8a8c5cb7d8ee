#!/usr/bin/env bash
# The README and docs/differences.md say what the tree and the program are:
# - every file and folder that the README's "Where to start" table opens is there, and every
#   folder of its layout table;
# - every option of `zubro --help` has its row in the README's table of command-line options and
#   its place among the additions of docs/differences.md;
# - every option the UCI mode declares has its row in the README's table of UCI options and is
#   named in docs/differences.md's entry for `--uci`.
# Usage: check_readme.sh SOURCE_ROOT ZUBRO
set -euo pipefail
root=$1
zubro=$2
readme=$root/README.md
differences=$root/docs/differences.md
status=0
complain() {
    echo "$*"
    status=1
}

# The lines of the table that starts after the line given (exactly), up to its end.
table_after() {
    awk -v heading="$1" '$0 == heading {on = 1; next} on && /^\|/ {print; seen = 1; next}
                         on && seen {exit}' "$readme"
}
# The backticked words of a text, one a line.
backticked() { grep -o '`[^`]*`' <<<"$1" | tr -d '`' || true; }

# "Where to start": a path with a folder names a file or folder from the root; a file name or a
# bare name (a file without its ending, as in `user_move`) after it is in the same folder. Other
# words (`GameState`, `saved = state`, `pE2-E4`) are not files.
rows=$(table_after "Where to start for a change:" | tail -n +3)
[ -n "$rows" ] || complain "README: no \"Where to start\" table"
while IFS= read -r row; do
    folder=""
    while IFS= read -r word; do
        [ -n "$word" ] || continue
        if [[ $word == */* ]]; then
            if [ -d "$root/$word" ]; then
                folder=$word
            elif [ -f "$root/$word" ]; then
                folder=$(dirname "$word")
            else
                complain "README, \"Where to start\": no $word"
                folder=$(dirname "$word")
            fi
        elif [[ $word =~ ^[a-z0-9_]+\.[a-z]+$ ]]; then
            [ -f "$root/$folder/$word" ] || complain "README, \"Where to start\": no $folder/$word"
        elif [[ $word =~ ^[a-z][a-z0-9_]*$ ]] && [ -n "$folder" ]; then
            compgen -G "$root/$folder/$word.*" >/dev/null ||
                complain "README, \"Where to start\": no $folder/$word.*"
        fi
    done < <(backticked "$(cut -d'|' -f3- <<<"$row")")
done <<<"$rows"

# The layout table: its first column is folders.
rows=$(table_after "## Layout of the source" | tail -n +3)
[ -n "$rows" ] || complain "README: no layout table"
while IFS= read -r row; do
    folder=$(backticked "$(cut -d'|' -f2 <<<"$row")")
    [ -d "$root/$folder" ] || complain "README, layout: no folder $folder"
done <<<"$rows"

# The command-line options.
options_table=$(table_after "| option | what it does |" | cut -d'|' -f2)
additions=$(awk '/^## Additions/ {on = 1; next} /^## / {on = 0} on' "$differences")
options=$("$zubro" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || complain "zubro --help names no option"
for option in $options; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$options_table" ||
        complain "README: no row for $option in the table of command-line options"
    grep -qF -- "$option" <<<"$additions" || complain "docs/differences.md: $option is not among the additions"
done

# The UCI options.
uci_table=$(table_after "| option | kind, default, range | what it does |")
uci_entry=$(awk '/^- \*\*`--uci`\*\*/ {on = 1; print; next} on && /^- / {exit} on' "$differences")
[ -n "$uci_entry" ] || complain "docs/differences.md: no entry for --uci"
names=$(printf 'uci\nquit\n' | "$zubro" --uci | sed -n 's/^option name \(.*\) type .*/\1/p')
[ -n "$names" ] || complain "the UCI mode declares no option"
while IFS= read -r name; do
    [ -n "$name" ] || continue
    grep -qF -- "| \`$name\` |" <<<"$uci_table" || complain "README: no row for the UCI option $name"
    tr '\n' ' ' <<<"$uci_entry" | grep -qF -- "$name" ||
        complain "docs/differences.md: the entry for --uci does not name the option $name"
done <<<"$names"

[ "$status" -eq 0 ] || exit 1
echo "the README's tables and docs/differences.md name what is there"
