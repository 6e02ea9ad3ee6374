-- The box of eight levels of compounds of ten references each to one sphere, each placed apart.
-- rows: TopoShape:GetBBox
-- ends: stopped
-- clock: 1
local b = BrepTools()
local s = b:MakeSphere(Vector3(), 1)
for level = 1, 8 do
  local l = TopoShapeList()
  for i = 1, 10 do l:Add(b:Translate(s, Vector3(i * 3 ^ level, 0, 0))) end
  s = b:MakeCompound(l)
end
local box = s:GetBBox()
