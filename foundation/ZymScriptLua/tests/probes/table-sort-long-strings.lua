-- A sort of 20,000 entries alternating two equal strings of 40 MB: each comparison reads them whole.
-- rows: table.sort
-- ends: stopped
-- clock: 1
-- cap: 256
local a, b = string.rep('x', 4e7), string.rep('x', 4e7)
local t = {}
for i = 1, 20000 do t[i] = i % 2 == 0 and a or b end
table.sort(t)
