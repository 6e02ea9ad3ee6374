-- A material named by eight million bytes, which widening and its copies make sixteen
-- times as large.
-- rows: Material()
-- ends: stopped
local text = string.rep('x', 8e6)
Material(text)
