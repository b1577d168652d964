#!/bin/sh
# A player's first session from the menu, then a restart on the same store:
# the gift badge and "LEVEL 1", the day-1 claim of 1000 coins, the first
# castle draw (slot 10), a hero bought, level 1 won, back in the menu with the
# coins; the next start shows the same coins, castle and heroes, and no badge
# (today is claimed). The session plays the same lines twice.
# Usage: pinpull_menu_story_test.sh <zq_pinpull> <input script>
pinpull=$1
script=$2
store=$(mktemp -d) || exit 1
trap 'rm -rf "$store" "$store.again"' EXIT
mkdir "$store.again" || exit 1
first=$("$pinpull" --fixed-step 0.02 --frames 900 --persistent "$store" --input "$script") || { echo "$first"; exit 1; }
echo "$first"
again=$("$pinpull" --fixed-step 0.02 --frames 900 --persistent "$store.again" --input "$script") || exit 1
[ "$first" = "$again" ] || { echo "a second session on a fresh store differs:"; echo "$again"; exit 1; }
for line in 'menu shows "LEVEL 1", gift badge, coins 0, castle level 0, 0 pieces, heroes 0' \
    'claim day 1, coins 1000' 'castle slot 10, coins 800' 'hero 1 bought, coins 500' 'scene MainGame' \
    'win, coins 600' 'scene MainMenu' 'menu shows "LEVEL 1", coins 600, castle level 1, 1 pieces, heroes 0 1'; do
    echo "$first" | grep -qF "pinpull: $line" || { echo "missing: pinpull: $line"; exit 1; }
done
# Each change reached the store in the frame it was made.
for coins in 1000 800 500 600; do
    echo "$first" | grep -qF "pinpull: saved, coins $coins" || { echo "no save with coins $coins"; exit 1; }
done
next=$("$pinpull" --fixed-step 0.02 --frames 5 --persistent "$store") || exit 1
echo "$next"
echo "$next" | grep -qxF '     0 pinpull: menu shows "LEVEL 1", coins 600, castle level 1, 1 pieces, heroes 0 1' ||
    { echo "the restart lost the session's progress"; exit 1; }
