-- A closed wire through half a million points.
-- rows: BrepTools:MakePolygon
-- ends: stopped
local l = Vector3List()
for i = 1, 5e5 do l:Add(Vector3(i, i % 2, 0)) end
theReturn:AddShape(BrepTools():MakePolygon(l))
