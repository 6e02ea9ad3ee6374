-- A text parameter of a million bytes and its id read again and again.
-- rows: ParameterItem:AsString ParameterItem:GetId
-- ends: stopped
-- clock: 0.5
local p = theParameterSet:FindParameter('Name')
assert(p:SetString(string.rep('x', 1e6)))
for i = 1, 1e9 do p:AsString() p:GetId() end
