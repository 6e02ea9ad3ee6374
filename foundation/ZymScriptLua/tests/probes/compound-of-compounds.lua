-- Eight levels of compounds of ten references each to one sphere: a hundred million occurrences of it.
-- rows: BrepTools:MakeCompound
-- ends: done
-- clock: 1
local b = BrepTools()
local s = b:MakeSphere(Vector3(), 1)
for level = 1, 8 do
  local l = TopoShapeList()
  for i = 1, 10 do l:Add(s) end
  s = b:MakeCompound(l)
end
theReturn:AddShape(s)
