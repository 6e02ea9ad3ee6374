-- A line of 25 MB printed: posting it widens and copies it many times over.
-- rows: print
-- ends: stopped
-- clock: 1
-- cap: 64
local line = string.rep('x', 2.5e7)
print(line)
