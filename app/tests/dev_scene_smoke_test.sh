#!/bin/sh
# The preview client in the scene traversal, land test, window flow, camera
# and viewer scenes, with presses from the command line and taps and gestures
# from an input file: the console shows each GUI pass that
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
# The overlays scene comes from the package (DevScenes/overlays): the frame
# rate label and the error badge draw.
ov=$("$client" --scene overlays --frames 4 --fixed-step 0.05 --persistent "$work/persistent" 2>&1)
rc=$?
echo "$ov"
[ $rc -eq 0 ] || { echo "overlays: exit status $rc"; exit 1; }
for l in 'gui: label "FPS: " (490,0,150,150)' 'gui: window "" (0,0,120,80)' 'gui: label "0" (55,25,105,30)'; do
  echo "$ov" | grep -qF "$l" || { echo "overlays missing: $l"; exit 1; }
done
# Taps reach the UI event system: the window flow's buttons switch windows
# (the start window opens after 1 s).
printf '25 tap 540 860\n30 tap 540 960\n' > "$work/flow.txt"
flow=$("$client" --scene ui_flow --frames 40 --fixed-step 0.05 --persistent "$work/persistent" \
  --input "$work/flow.txt" 2>&1)
rc=$?
echo "$flow"
[ $rc -eq 0 ] || { echo "ui_flow: exit status $rc"; exit 1; }
for l in '点击按钮：Btn_OpenBag，类型：SwitchUI' '点击按钮：Btn_Home，类型：SwitchUI'; do
  echo "$flow" | grep -qF "$l" || { echo "ui_flow missing: $l"; exit 1; }
done
# The camera and viewer scenes take taps and the device's gestures, none
# refused, and their consoles write each reading once it has come to rest.
# scene|input|lines the console must show, separated by ";"
while IFS='|' read -r scene input lines; do
  printf '%b' "$input" > "$work/gestures.txt"
  g=$("$client" --scene "$scene" --frames 70 --fixed-step 0.05 --persistent "$work/persistent" \
    --input "$work/gestures.txt" 2>&1)
  rc=$?
  echo "$g"
  [ $rc -eq 0 ] || { echo "$scene: exit status $rc"; exit 1; }
  if echo "$g" | grep -qF 'not played'; then echo "$scene: a gesture was not played"; exit 1; fi
  echo "$lines;scene $scene;stopped after 70 frames" | tr ';' '\n' | while IFS= read -r l; do
    echo "$g" | grep -qF "$l" || { echo "$scene missing: $l"; exit 1; }
  done || exit 1
done <<'CASES'
instancing_demo|2 tap 100 40\n4 tap 100 40\n6 tap 540 40\n30 drag 540 960 540 600\n40 spread 120\n50 wheel 1\n|crowd: 0 copies;crowd: 1 copies;crowd: 2 copies;camera: at (0.0, 46.8, -37.6), distance 54.0
boss_viewer|2 tap 540 1293\n10 tap 100 40\n20 drag 540 1700 540 1500\n|boss camera: CameraAni 3, Return off;boss camera: CameraAni 0, Return on;boss camera: CameraAni 0, Return off;camera: at (0.0, 2.0, -15.0)
model_viewer|2 drag 873 1791 873 1591\n12 drag 440 960 540 960\n|drum: leading item in slot 2;crate: at (80.0, -151.9, 0.0);model: turned to 88 degrees
CASES
# A bad input file is refused with its line.
printf '3 hop 1 2\n' > "$work/bad.txt"
bad=$("$client" --scene scene_traverse --frames 2 --persistent "$work/persistent" --input "$work/bad.txt" 2>&1)
[ $? -eq 2 ] || { echo "a bad input file was not refused: $bad"; exit 1; }
echo "$bad" | grep -qF 'line 1 "3 hop 1 2": unknown action hop' || { echo "missing the bad line: $bad"; exit 1; }
echo ok
