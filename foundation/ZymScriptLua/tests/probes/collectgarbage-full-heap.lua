-- A heap of half a million small tables, collected again and again.
-- rows: collectgarbage
-- ends: stopped
-- clock: 0.5
local keep = {}
for i = 1, 5e5 do keep[i] = {} end
for i = 1, 1e9 do collectgarbage('collect') collectgarbage('step') end
