-- A 30,000-edge wire mirrored, moved, scaled and rotated again and again.
-- rows: BrepTools:MakeMirror BrepTools:Translate BrepTools:Scale BrepTools:Rotation
-- ends: stopped
-- clock: 0.5
local l, b = Vector3List(), BrepTools()
for i = 0, 3e4 do l:Add(Vector3(i * 0.001, i % 2, 0)) end
local wire = b:MakePolyline(l)
for i = 1, 1e9 do
  b:MakeMirror(wire, Vector3(), Vector3(1, 0, 0))
  b:Translate(wire, Vector3(1, 0, 0))
  b:Scale(wire, Vector3(), 2)
  b:Rotation(wire, Vector3(0, 0, 1), 30)
end
