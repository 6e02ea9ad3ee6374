-- Message boxes of a caption and a text of thirty million bytes each, shown again and again.
-- rows: MessageBox
-- ends: stopped
local s = string.rep('x', 3e7)
for i = 1, 1e9 do MessageBox(s, s) end
