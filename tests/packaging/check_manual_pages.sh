#!/bin/sh
# The manual pages as man shows them, at 80 columns and wider: no troff warning, and no
# space between two Japanese characters (what a line break inside a Japanese sentence
# leaves, seen wherever the line does not break there). The gap after a paragraph's tag,
# which ends where the paragraph's text begins, is the layout's own.
set -u
status=0
for width in 80 120; do
    for page in "$@"; do
        out=$(mktemp)
        err=$(mktemp)
        if ! MANWIDTH=$width man --local-file --warnings=w "$page" >"$out" 2>"$err"; then
            echo "$page at $width columns: man failed"
            status=1
        fi
        if [ -s "$err" ]; then
            echo "$page at $width columns: troff warnings:"
            cat "$err"
            status=1
        fi
        if ! perl -CSD -ne '
            BEGIN {
                $j = qr/[\p{Han}\p{Hiragana}\p{Katakana}\x{3000}-\x{303F}\x{FF01}-\x{FF60}]/;
                $bad = 0;
            }
            if (/^ {7}(\S+)( +)\S/) {
                my ($tag, $gap) = ($1, $2);
                my $wide = () = $tag =~ /[\p{EA=W}\p{EA=F}]/g;
                substr($_, 0, 7 + length($tag) + length($gap)) = ""
                    if 7 + length($tag) + $wide + length($gap) == 14;
            }
            if (/$j +$j/) { print "$.: $_"; $bad = 1 }
            END { exit $bad }' "$out"; then
            echo "$page at $width columns: a space between Japanese characters"
            status=1
        fi
        rm -f "$out" "$err"
    done
done
exit "$status"
