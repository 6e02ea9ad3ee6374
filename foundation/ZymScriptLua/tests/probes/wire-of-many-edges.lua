-- A wire of forty thousand edges given one by one.
-- rows: BrepTools:MakeWire
-- ends: stopped
local l, b = TopoShapeList(), BrepTools()
for i = 1, 4e4 do l:Add(b:MakeLine(Vector3(i, 0, 0), Vector3(i + 1, 0, 0))) end
theReturn:AddShape(b:MakeWire(l))
