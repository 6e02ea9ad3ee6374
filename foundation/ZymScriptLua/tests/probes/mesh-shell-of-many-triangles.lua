-- A shell of four hundred thousand triangles.
-- rows: BrepTools:MakeMeshShell
-- ends: stopped
local l, a, b, c = Vector3List(), Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)
for i = 1, 4e5 do l:Add(a) l:Add(b) l:Add(c) end
theReturn:AddShape(BrepTools():MakeMeshShell(l))
