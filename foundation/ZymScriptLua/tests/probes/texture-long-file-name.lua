-- A texture's file named by eight million bytes, which widening and its copies make sixteen
-- times as large.
-- rows: Texture:SetFileName
-- ends: stopped
local text = string.rep('x', 8e6)
Texture():SetFileName(text)
