-- Wires of 30,000 edges made and dropped again and again: the collector frees each with its edges.
-- rows: [object].__gc
-- ends: stopped
-- clock: 0.5
local l, b = Vector3List(), BrepTools()
for i = 0, 3e4 do l:Add(Vector3(i * 0.001, i % 2, 0)) end
for i = 1, 1e9 do local wire = b:MakePolyline(l) end
