-- Two equal texts of 60 MB, distinct objects, compared by '==' in a loop of nothing else.
-- rows: vm:==
-- ends: stopped
-- clock: 0.5
-- cap: 256
local a, b = string.rep('x', 6e7), string.rep('x', 6e7)
while a == b do end
