#!/bin/sh
# The preview client in the scene traversal, land test and gesture scenes, with presses from the
# command line and from an input file: the console shows each GUI pass that
# changed, and the presses step the scenes and the quality. The tool's quality
# service renders High at 0.85 of the 1080 x 1920 screen: 918 x 1632 pixels.
# usage: dev_scene_smoke_test.sh ZQ_PREVIEW WORK_DIR
set -u
client=$1 work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
cat > "$work/input.txt" <<'IN'
# frame action
6 press 上一个场景
8 tap 459 1557
IN
out=$("$client" --scene scene_traverse --frames 12 --fixed-step 0.05 --persistent "$work/persistent" \
  --press 下一个场景 --input "$work/input.txt" 2>&1)
rc=$?
echo "$out"
[ $rc -eq 0 ] || { echo "exit status $rc"; exit 1; }
for l in 'scene scene_traverse' \
         'gui: text field "scene_campaign_txzq" (259,50,400,50)' \
         'gui: button "上一个场景" (50,1532,200,50)' \
         'gui: button "下一个场景" (668,1532,200,50)' \
         'gui: button "画质：中" (359,1532,200,50)' \
         'gui: text field "scene_campaign_emyd" (259,50,400,50)' \
         'gui: button "画质：低" (305,1340,200,50)' \
         'stopped after 12 frames'; do
  echo "$out" | grep -qF "$l" || { echo "missing: $l"; exit 1; }
done
# "上一个场景" at frame 6 goes back from the second scene to the first.
echo "$out" | grep -F 'gui: text field' | tail -1 | grep -qF '"scene_campaign_txzq"' ||
  { echo "missing: the first scene again after the previous button"; exit 1; }
# The land test's switch board: the fog switch reaches its render feature,
# the tree layer's label flips.
land=$("$client" --scene land_test --frames 6 --fixed-step 0.05 --persistent "$work/persistent" \
  --press 关闭迷雾 --press 隐藏树木 2>&1)
rc=$?
echo "$land"
[ $rc -eq 0 ] || { echo "land_test: exit status $rc"; exit 1; }
for l in 'gui: button "渲染分辨率: 1" (0,0,200,50)' 'gui: button "关闭迷雾" (0,350,200,50)' \
         'render: feature FogOfWar on' 'render: feature ProjectorShadow on' 'render: feature FogOfWar off' \
         'gui: button "开启迷雾" (0,350,200,50)' 'gui: button "显示树木" (0,200,200,50)' \
         'gui: text field "Camera Zoom: 50" (0,500,200,50)'; do
  echo "$land" | grep -qF "$l" || { echo "land_test missing: $l"; exit 1; }
done
# The instancing demo and the boss viewer take the device's gestures: a drag,
# a spread and the wheel are played, none refused.
cat > "$work/gestures.txt" <<'IN'
2 drag 540 960 540 600
9 spread 120
9 wheel 1
IN
for scene in instancing_demo boss_viewer; do
  g=$("$client" --scene $scene --frames 16 --fixed-step 0.05 --persistent "$work/persistent" \
    --input "$work/gestures.txt" 2>&1)
  rc=$?
  echo "$g"
  [ $rc -eq 0 ] || { echo "$scene: exit status $rc"; exit 1; }
  for l in "scene $scene" 'stopped after 16 frames'; do
    echo "$g" | grep -qF "$l" || { echo "$scene missing: $l"; exit 1; }
  done
  if echo "$g" | grep -qF 'not played'; then echo "$scene: a gesture was not played"; exit 1; fi
done
# A bad input file is refused with its line.
printf '3 hop 1 2\n' > "$work/bad.txt"
bad=$("$client" --scene scene_traverse --frames 2 --persistent "$work/persistent" --input "$work/bad.txt" 2>&1)
[ $? -eq 2 ] || { echo "a bad input file was not refused: $bad"; exit 1; }
echo "$bad" | grep -qF 'line 1 "3 hop 1 2": unknown action hop' || { echo "missing the bad line: $bad"; exit 1; }
echo ok
