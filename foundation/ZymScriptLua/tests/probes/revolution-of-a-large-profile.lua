-- The revolution of a 300,000-segment polyline.
-- rows: BrepTools:Revol
-- ends: stopped
local l = Vector3List()
for i = 0, 3e5 do l:Add(Vector3(10 + i % 2, 0, i * 0.001)) end
local b = BrepTools()
theReturn:AddShape(b:Revol(b:MakePolyline(l), Vector3(), Vector3(0, 0, 1), 2 * math.pi))
