-- The mirror image of eight levels of compounds of ten references each to one sphere (10^8 occurrences).
-- rows: BrepTools:MakeMirror
-- ends: stopped
-- clock: 1
local b = BrepTools()
local s = b:MakeSphere(Vector3(), 1)
for level = 1, 8 do
  local l = TopoShapeList()
  for i = 1, 10 do l:Add(s) end
  s = b:MakeCompound(l)
end
local m = b:MakeMirror(s, Vector3(), Vector3(1, 0, 0))
