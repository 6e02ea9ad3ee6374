-- The largest key of a table of two million elements, asked again and again.
-- rows: table.maxn
-- ends: stopped
-- clock: 0.5
local t = {}
for i = 1, 2e6 do t[i] = true end
for i = 1, 1e9 do table.maxn(t) end
