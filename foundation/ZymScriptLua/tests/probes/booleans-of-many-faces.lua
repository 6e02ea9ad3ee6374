-- The union, difference and intersection of two prisms of 2,000 sides each (a minute unguarded).
-- rows: BrepTools:BooleanAdd BrepTools:BooleanCut BrepTools:BooleanCommon
-- ends: stopped
local b = BrepTools()
local function prism(r, shift)
  local l = Vector3List()
  for i = 1, 2000 do l:Add(Vector3(shift + r * math.cos(i / 2000 * 2 * math.pi), r * math.sin(i / 2000 * 2 * math.pi), 0)) end
  return b:Extrude(b:MakeFace(b:MakePolygon(l)), 10, Vector3(0, 0, 1))
end
local p, q = prism(10, 0), prism(10, 0.5)
for i = 1, 1e9 do
  b:BooleanAdd(p, q)
  b:BooleanCut(p, q)
  b:BooleanCommon(p, q)
end
