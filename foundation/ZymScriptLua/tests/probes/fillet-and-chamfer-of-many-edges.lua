-- The fillet of a 3,000-sided face's corners, and the chamfer of a 700-sided prism's edges.
-- rows: BrepTools:Fillet BrepTools:Chamfer
-- ends: stopped
local b = BrepTools()
local function polygon(sides)
  local l = Vector3List()
  for i = 1, sides do l:Add(Vector3(100 * math.cos(i / sides * 2 * math.pi), 100 * math.sin(i / sides * 2 * math.pi), 0)) end
  return b:MakePolygon(l)
end
b:Fillet(b:MakeFace(polygon(3000)), 0.01)
theReturn:AddShape(b:Chamfer(b:Extrude(b:MakeFace(polygon(700)), 10, Vector3(0, 0, 1)), 0.01, 0.01))
