-- Two equal texts of 96 MiB, distinct objects, compared by '==' in a loop of nothing else: the thousand
-- instructions between two counts of the budget make some three hundred comparisons, which read
-- 60 GB.
-- rows: vm:==
-- ends: stopped
-- clock: 0.5
-- cap: 256
local a = ('x'):rep(2 ^ 20):rep(96)
local b = a:sub(1)
while a == b do end
