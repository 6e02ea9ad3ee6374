-- A million references to one text of a hundred bytes joined: beyond the memory cap.
-- rows: table.concat
-- ends: stopped
local s, t = string.rep('a', 100), {}
for i = 1, 1e6 do t[i] = s end
table.concat(t)
