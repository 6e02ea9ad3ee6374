-- A texture's names of a million bytes read again and again.
-- rows: Texture:GetName Texture:GetFileName
-- ends: stopped
-- clock: 0.5
local t = Texture()
t:SetName(string.rep('x', 1e6))
t:SetFileName(string.rep('y', 1e6))
for i = 1, 1e9 do t:GetName() t:GetFileName() end
