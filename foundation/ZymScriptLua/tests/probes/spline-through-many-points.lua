-- A spline through 800,000 points: one the memory left cannot hold is not begun.
-- rows: BrepTools:MakeSpline
-- ends: stopped
local l = Vector3List()
for i = 1, 8e5 do l:Add(Vector3(i, i % 2, 0)) end
theReturn:AddShape(BrepTools():MakeSpline(l))
