-- An open wire through a million points.
-- rows: BrepTools:MakePolyline
-- ends: stopped
local l = Vector3List()
for i = 1, 1e6 do l:Add(Vector3(i, i % 2, 0)) end
theReturn:AddShape(BrepTools():MakePolyline(l))
