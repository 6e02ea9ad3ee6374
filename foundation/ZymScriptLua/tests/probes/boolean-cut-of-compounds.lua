-- A box cut by eight levels of compounds of ten references each to one sphere (10^8 occurrences).
-- rows: BrepTools:BooleanCut
-- ends: stopped
-- clock: 1
local b = BrepTools()
local s = b:MakeSphere(Vector3(), 1)
for level = 1, 8 do
  local l = TopoShapeList()
  for i = 1, 10 do l:Add(s) end
  s = b:MakeCompound(l)
end
local cut = b:BooleanCut(b:MakeBox(Vector3(), Vector3(0, 0, 1), Vector3(1, 1, 1)), s)
