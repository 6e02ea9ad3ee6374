-- A loft through 200 sections of 200 sides each.
-- rows: BrepTools:MakeLoft
-- ends: stopped
local b, sections = BrepTools(), TopoShapeList()
for k = 1, 200 do
  local l = Vector3List()
  for i = 1, 200 do l:Add(Vector3((1 + k % 2) * math.cos(i / 200 * 2 * math.pi), (1 + k % 2) * math.sin(i / 200 * 2 * math.pi), k)) end
  sections:Add(b:MakePolygon(l))
end
theReturn:AddShape(b:MakeLoft(sections, true))
