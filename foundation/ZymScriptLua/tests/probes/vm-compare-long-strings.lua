-- Two equal texts of 60 MB ordered by '<' and '<=' in a loop of nothing else.
-- rows: vm:< vm:<=
-- ends: stopped
-- clock: 0.5
-- cap: 256
local a, b = string.rep('x', 6e7), string.rep('x', 6e7)
while a <= b and not (a < b) do end
