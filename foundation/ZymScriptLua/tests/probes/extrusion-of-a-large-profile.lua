-- The extrusion of a 300,000-segment polyline, which the memory left cannot hold.
-- rows: BrepTools:Extrude
-- ends: stopped
local l = Vector3List()
for i = 0, 3e5 do l:Add(Vector3(i * 0.001, i % 2, 0)) end
local b = BrepTools()
theReturn:AddShape(b:Extrude(b:MakePolyline(l), 10, Vector3(0, 0, 1)))
