#!/usr/bin/env python3
# Writes data/scenes/GameScene/navigation.json, locks.json, sequences.json and move_manager.json:
# the arrows, hotspots, lock open controls, door, book, fades, music toggle, ending screens and the
# navigation manager, with the places of data/pictures/art/layout.json. Run from anywhere.
import json, os, re, shutil
ROOT=os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
R=ROOT+'/data'
L=json.load(open(R+'/pictures/art/layout.json'))
V=L['views']; SIZES=L['pictures']
code=open(ROOT+'/src/navigation/navigation_ops.cpp').read()
hot=re.findall(r'Hotspot\{\s*"(\w+)"',code)
where={}
for v,ks in V.items():
    for k,r in ks.items(): where.setdefault(k,[]).append((v,r))
def at(key):
    (v,r),=where[key]; return v,r
# hotspots that lie on a progress object: shown, and so tappable, only with it
ON_OBJECT={"AEpassopen":"T2open_Go","AAAKogi":"Hune_Go","AAATakeup2":"Take_Go"}
def ctrl(rect, op):
    return {"rect":[rect[2],rect[3]],"tap":["MoveManager."+op]}
# ---------- navigation.json ----------
objs=[]
objs.append({"name":"ControlBarWindow","parent":"Screen","clip":[720,1280],"children":[
  {"name":"LeftRightBack","pos":[0,-170],"children":[
    {"name":"TurnLeft","pos":[-60,0],"image":{"picture":"art/ui/arrow_left","size":[80,80]},"control":{"rect":[80,80],"tap":["MoveManager.PushButtonLeft"]}},
    {"name":"TurnRight","pos":[60,0],"image":{"picture":"art/ui/arrow_right","size":[80,80]},"control":{"rect":[80,80],"tap":["MoveManager.PushButtonRight"]}},
    {"name":"BackArrow","pos":[810,0],"image":{"picture":"art/ui/arrow_back","size":[80,80]},"control":{"rect":[80,80],"tap":["MoveManager.PushButtonBack"]}}]}]})
objs.append({"name":"PMoon_Go","parent":"Screen","pos":[2000,312],"image":{"picture":"art/moon","size":SIZES["art/moon"]}})
# The back arrow forgets the boat progress, so the boat's item steps follow each other in the
# close-ups, as their pictures draw the hole, the board and the nails.
BOAT={"AAAHuneup1":("HUNEUP",[0,-35,200,120]),"AAAHuneup2":("HUNEUP1",[0,-35,200,120]),"AAAHuneup3":("HUNEUP2",[0,-35,200,120])}
for k,(v,r) in BOAT.items(): where[k]=[(v,r)]
# hotspots on the place of an item use: the inventory's target control calls the hotspot and then
# the item use (tools/art/dress.py inventory), so no second control lies under it
CARRIED={"AAAHuneup","AAAkokesi","AAAIsuhakoopen","AAAHanahudaback"}
unplaced=[]
for op in hot:
    if op in CARRIED: continue
    if op not in where: unplaced.append(op); continue
    v,r=at(op)
    if op in ON_OBJECT:
        parent=ON_OBJECT[op]; pv,pr=at(parent); assert pv==v,(op,v,pv)
        pos=[r[0]-pr[0],r[1]-pr[1]]
    else:
        parent=v; pos=r[:2]
    objs.append({"name":op+"_Spot","parent":parent,"pos":pos,"control":ctrl(r,op)})
nav={"comment":"The turn and back arrows on LeftRightBack, the moon, and the hotspots, each a child of the cell of its view (or of the progress object it lies on). Places from data/pictures/art/layout.json. The turn arrows, side by side under the middle of the view, are on screen with the bar at x 0 and off it at x -500; the back arrow the other way round.","objects":objs}
json.dump(nav,open(R+'/scenes/GameScene/navigation.json','w'),indent=1)
print("unplaced",unplaced)
# ---------- sequences.json ----------
pics={}
def svg(pid,w,h,body):
    pics[pid]=f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}</svg>\n'
    return pid
locks=[]
for n in range(1,18):
    k=f"AButton_Pass_Open{n}"
    if k not in where: continue  # the candle lock opens from the candles' own controls
    v,r=at(k)
    locks.append({"name":f"PassOpen{n}","parent":v,"pos":r[:2],"control":ctrl(r,k)})
json.dump({"comment":"The lock open controls, in their puzzle views. Read before the puzzles, so a puzzle control that overlaps an open control takes the tap.","objects":locks},open(R+'/scenes/GameScene/locks.json','w'),indent=1)
objs=[]
v,r=at("DoorMove_Go"); assert at("AApushButton_Door")[1]==r
objs.append({"name":"DoorMove_Go","parent":v,"pos":r[:2],"image":{"picture":"art/door/door0","size":r[2:]},
  "control":{"rect":r[2:],"tap":["MoveManager.AButton_Move","MoveManager.AApushButton_Door"]}})
objs.append({"name":"Book1_Go","parent":"SOTODESK","pos":[0,-170],"image":{"picture":"art/book/page0","size":[320,220]},
  "children":[
    {"name":"Book1_Next","pos":[80,0],"control":{"rect":[160,220],"tap":["MoveManager.AAPush_Book1_1"]}},
    {"name":"Book1_Prev","pos":[-80,0],"control":{"rect":[160,220],"tap":["MoveManager.AAPush_Book1_2"]}}]})
for k in range(14):
    svg(f"sequences/fade2_{k}",700,600,f'  <rect width="700" height="600" fill="#f3ecd9" fill-opacity="{round(k/13,3)}"/>\n')
objs.append({"name":"Fade_Go","parent":"Screen","pos":[0,150],"image":{"picture":"art/fade/fade0","size":[700,600]}})
objs.append({"name":"Fade2_Go","parent":"Screen","pos":[0,150],"image":{"picture":"sequences/fade2_0","size":[700,600]}})
objs.append({"name":"BGM","parent":"Screen","pos":[-300,500],"music":"bgm1","image":{"picture":"art/ui/music_on","size":[90,90]}})
# BGM_In 1 is music off: BGM2 only shows the crossed-out note and plays nothing.
objs.append({"name":"BGM2","parent":"Screen","pos":[-300,500],"shown":False,"image":{"picture":"art/ui/music_off","size":[90,90]}})
objs.append({"name":"BgmOnOff","parent":"Screen","pos":[-300,500],"control":{"rect":[90,90],"tap":["MoveManager.AABgmOnOff"]}})
# The ending's two walls fade as the title's do: the fade-out darkens the game over 4 s, before the
# clearing picture slides in at 4.5 s; the fade-in, shown with it, lifts the dark off it in 3 s.
objs.append({"name":"Clear_fadeout","parent":"Screen","shown":False,
  "image":{"picture":"art/title/fade_black","size":[720,1280],"color":[1,1,1,0]},"control":{"rect":[720,1280]},
  "behaviours":[{"type":"fadeout","fields":{"fadetime":4}}]})
objs.append({"name":"ClearStage","parent":"Screen","pos":[-500,0],"children":[
  {"name":"Title_Clear","pos":[1500,0],"image":{"picture":"art/ending/clear","size":[720,1280]}}]})
objs.append({"name":"Clear_fadein","parent":"Screen","shown":False,
  "image":{"picture":"art/title/fade_black","size":[720,1280]},
  "behaviours":[{"type":"fadein","fields":{"fadetime":3}}]})
objs.append({"name":"Congratulation","parent":"Screen","pos":[0,260],"shown":False,
  "image":{"picture":"art/ending/congratulation","size":[720,500]}})
objs.append({"name":"OPENURL_Gamen","parent":"Screen","shown":False,
  "image":{"picture":"art/ending/closing","size":[720,1280]},"control":{"rect":[720,1280]},
  "children":[
    {"name":"Another_Button","pos":[0,-180],"image":{"picture":"art/ending/another","size":[360,110]},"control":{"rect":[360,110],"tap":["MoveManager.AAPush_Another"]}},
    {"name":"Review_Button","pos":[0,-330],"image":{"picture":"art/ending/review","size":[360,110]},"control":{"rect":[360,110],"tap":["MoveManager.AAPush_Review","ReviewManager.PushButtonReview_0"]}}]})
seq={"comment":"The exit door, the book, the fade overlays, the music toggle and the ending screens, in drawing order.","objects":objs}
json.dump(seq,open(R+'/scenes/GameScene/sequences.json','w'),indent=1)
shutil.rmtree(R+'/pictures/navigation',ignore_errors=True)
shutil.rmtree(R+'/pictures/sequences',ignore_errors=True)
for pid,s in pics.items():
    p=R+'/pictures/'+pid+'.svg'; os.makedirs(os.path.dirname(p),exist_ok=True); open(p,'w').write(s)
# ---------- move_manager.json ----------
def obj_at(name, **extra):
    v,r=at(name)
    o={"name":name,"parent":v,"pos":r[:2],"shown":False,"image":{"picture":L['objects'][name],"size":r[2:]}}
    o.update(extra); return o
fields={
 "move":"move","LeftRightBack":"LeftRightBack","conect":"SikakeManager","BGM":"BGM","BGM2":"BGM2",
 "No_Back":"No_Back","T2open_Go":"T2open_Go","Hune_Go":"Hune_Go","T15open_Go":"T15open_Go",
 "T15open2_Go":"T15open2_Go","PMoon_Go":"PMoon_Go",
 "Clear_fadeout":"Clear_fadeout","Clear_fadein":"Clear_fadein","Title_Clear":"Title_Clear",
 "OPENURL_Gamen":"OPENURL_Gamen","Congratulation":"Congratulation","DoorMove_Go":"DoorMove_Go",
 "Fade_Go":"Fade_Go","Fade2_Go":"Fade2_Go","Book1_Go":"Book1_Go",
 "DoorMove_Sp":[f"art/door/door{k}" for k in range(6)],"Fade_Sp":[f"art/fade/fade{k}" for k in range(14)],
 "Fade2_Sp":[f"sequences/fade2_{k}" for k in range(14)],"Book1_Sp":[f"art/book/page{k}" for k in range(10)],
 "unlock":"unlock","open":"open","get":"get","push1":"push1","push2":"push2",
 "book_Oto":"book","Gi_Oto":"gi","hanmo_Oto":"hanmo","kogu_Oto":"kogu","husuma_Oto":"husuma"}
objs=[{"name":"MoveManager","behaviours":[{"type":"MoveManager","fields":fields}]},
  obj_at("T2open_Go"), obj_at("Hune_Go"), obj_at("T15open_Go"), obj_at("T15open2_Go"),
  {"name":"No_Back","parent":"Screen","pos":[0,150],"shown":False,"image":{"picture":"art/ui/noback","size":[700,600]},
   "control":{"rect":[0,-150,720,1280]}}]
mm={"comment":"The navigation manager, its field values, the progress objects it shows from the flags and the blocker No_Back, which takes every tap while a fade runs.","objects":objs}
json.dump(mm,open(R+'/scenes/GameScene/move_manager.json','w'),indent=1)
