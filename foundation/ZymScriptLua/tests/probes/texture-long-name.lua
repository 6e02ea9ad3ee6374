-- A texture named by eight million bytes, which widening and its copies make sixteen
-- times as large.
-- rows: Texture:SetName
-- ends: stopped
local text = string.rep('x', 8e6)
Texture():SetName(text)
