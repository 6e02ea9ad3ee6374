-- The face of a 20,000-sided polygon, and shells and solids of a 20,000-sided prism's faces, again and
-- again.
-- rows: BrepTools:MakeFace BrepTools:MakeShell BrepTools:MakeSolid
-- ends: stopped
local l, b = Vector3List(), BrepTools()
for i = 1, 2e4 do l:Add(Vector3(math.cos(i / 2e4 * 2 * math.pi), math.sin(i / 2e4 * 2 * math.pi), 0)) end
local wire = b:MakePolygon(l)
local faces = TopoShapeList()
for i = 1, 1e9 do
  local face = b:MakeFace(wire)
  faces:Add(face)
  b:MakeShell(faces)
  b:MakeSolid(faces)
end
