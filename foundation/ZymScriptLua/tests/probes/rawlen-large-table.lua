-- The length of a table of two million elements whose border is in its hash part, asked again and
-- again.
-- rows: rawlen
-- ends: stopped
-- clock: 0.5
local t = {}
for i = 1, 2e6 do t[i] = true end
t[2e6 + 1] = true
for i = 1, 1e9 do rawlen(t) end
