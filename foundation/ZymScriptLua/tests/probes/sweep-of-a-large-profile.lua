-- A 400-sided profile swept along a 400-segment path.
-- rows: BrepTools:Sweep
-- ends: stopped
local l = Vector3List()
for i = 1, 400 do l:Add(Vector3(math.cos(i / 400 * 2 * math.pi), math.sin(i / 400 * 2 * math.pi), 0)) end
local path = Vector3List()
for i = 0, 400 do path:Add(Vector3(5 - 5 * math.cos(i / 40), 0, i / 2)) end
local b = BrepTools()
theReturn:AddShape(b:Sweep(b:MakePolygon(l), b:MakePolyline(path)))
